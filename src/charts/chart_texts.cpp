/*
 * Formats the numbers for the chart's axes, legend and measured points, and cuts a text at its
 * first blank.
 */
#include "charts/chart_texts.h"

wxString LeftAxisLabel(double value, int tickExponent) {
    value += 0.0; // no "-0" for a tick at -0.0
    return tickExponent >= 1 ? wxString::Format("%.f", value) : wxString::Format("%.1f", value);
}

wxString RightAxisLabel(double value) { return wxString::Format("%.1f", value + 0.0); }

// The unrounded value picks the format: 29.996 shows as 30.00, but 30 as 30.
wxString LegendValueText(double value) {
    return value < 30 ? wxString::Format(" %.2f ", value) : wxString::Format(" %.0f ", value);
}

wxString PrimaryMeasuredText(double x, double y) { return wxString::Format("%f %f", x, y); }

wxString SecondaryMeasuredText(double y) { return wxString::Format("%f ", y); }

wxString FirstWord(const wxString& text) { return text.BeforeFirst(' '); }
