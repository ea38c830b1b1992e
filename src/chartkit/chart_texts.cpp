/*
 * Formats numbers as the strings for axes, legend and measuring events; both axis labels take
 * their decimals from TickDecimals and pass through Fixed, which drops the minus sign of a rounded
 * zero.
 */
#include "chartkit/chart_texts.h"

#include <algorithm>

const char* const kSmoothedMark = "(izglađeno)";

namespace {
wxString Fixed(double value, int decimals) {
    value += 0.0; // no "-0" for a tick at -0.0
    const wxString text = wxString::Format("%.*f", decimals, value);
    // A tick a hair below zero would read "-0.00".
    const wxString zero = wxString::Format("%.*f", decimals, 0.0);
    return text == "-" + zero ? zero : text;
}
} // namespace

// The cap bounds the label's length: exponent -25 still gives 20 decimals.
int TickDecimals(int tickExponent) { return tickExponent >= 0 ? 0 : std::min(-tickExponent, 20); }

wxString LeftAxisLabel(double value, int tickExponent) {
    return Fixed(value, tickExponent >= 1 ? 0 : std::max(1, TickDecimals(tickExponent)));
}

wxString RightAxisLabel(double value, int tickExponent) {
    return Fixed(value, std::max(1, TickDecimals(tickExponent)));
}

wxString LegendValueText(double value) {
    // Negative values are below 30 too, so -1234.5 keeps two decimals.
    return value < 30 ? wxString::Format(" %.2f ", value) : wxString::Format(" %.0f ", value);
}

wxString PrimaryMeasuredText(double x, double y) { return wxString::Format("%f %f", x, y); }

wxString SecondaryMeasuredText(double y) { return wxString::Format("%f ", y); }

wxString FirstWord(const wxString& text) { return text.BeforeFirst(' '); }

wxString CroatianNumber(wxString label, bool comma) {
    if (comma) label.Replace(".", ",");
    return label;
}
