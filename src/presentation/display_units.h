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

// The text of a measured point: for the primary series "x y", for the
// secondary series "y " (then x holds y). Missing numbers read as 0.
struct MeasuredText {
    double x = 0;
    double y = 0;
};
MeasuredText ParseMeasuredText(const wxString& text);

// Whole seconds for the time read-out: false (and nothing to show) for a
// time that is not a finite number or is too large for the clock.
bool ClockSeconds(double seconds, long& whole);

// A number typed by the user; a decimal comma is accepted too. False when
// the text is not a finite number ("inf" and "nan" are refused).
bool ParseNumber(const wxString& text, double& value);

// The volumes a chart shows for a record: litres of a metric record are
// shown in gallons when the flow unit is GPM (its axis says "Galon").
#include <vector>
class Storage;
bool VolumesShownInGallons(const Storage& record, int flowUnit);
std::vector<float> DisplayedVolumes(const Storage& record, int flowUnit);

// Status-bar text for sample index of a record: time from the start,
// flow and pressure in the record's units, e.g.
// "Vrijeme 00:01:05   Protok 50 l/min   Tlak 1.90 Bar". A value that is not
// a finite number reads "-". Empty for an index outside the record.
// With clockTime the time is the clock time of the sample ("14:31:05"), as
// the time axis shows it in absolute mode; with volume the second item is the
// volume ("Volumen 50 Litre"), as the volume chart shows it.
struct PointerReadoutMode {
    bool clockTime = false;
    bool volume = false;
};
wxString PointerReadout(const Storage& record, int index, int flowUnit, PointerReadoutMode mode = {});
