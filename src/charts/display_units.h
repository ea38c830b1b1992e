#pragma once
#include <wx/string.h>

// The units a chart and its read-outs name for a record.
struct FlowVolumeUnits {
    wxString flowAxisTitle;
    wxString flowUnitText;
    wxString volumeAxisTitle;
    wxString volumeUnitText;
};

// Titles and unit texts for a unit system (metricUnits 1 metric, 0 US) and
// a flow unit code; US records always name gallons.
FlowVolumeUnits FlowVolumeUnitsFor(int metricUnits, int flowUnit);

struct PressureUnits {
    bool known = false; // false for a code not in the table: texts stay as they were
    wxString axisTitle;
    wxString unitText;
};

PressureUnits PressureUnitsFor(int pressureUnit);

// Read-out texts: flow and volume "%.0f" for l/min, "%.2f" otherwise
// (GPM included); pressure always "%.2f".
wxString FormatFlowReadout(double value, int flowUnit);
wxString FormatPressureReadout(double value);
