#pragma once
#include <wx/string.h>

#include "records/storage.h"

// A record's samples are in its own flow unit (GetFlowUnit): 0 L/min, 1 L/s,
// 2 m³/h, 3 GPM. Units 0, 1 and 3 accumulate volumes in litres, unit 2 in
// cubic metres. Whatever shows a record in another unit converts it here.

constexpr double kLitresPerUsGallon = 3.785411784;

// A value in flow unit from given in flow unit to (both 0..3).
double FlowInUnit(double value, int from, int to);
// A running volume of a record in flow unit from as a record in unit to holds it.
double VolumeInUnit(double value, int from, int to);

// Whether showing record in flowUnit changes its numbers: false for its own
// unit, for an unknown unit and for a record of a US meter (its texts always
// name gallons).
bool ShownInOtherFlowUnit(const Storage& record, int flowUnit);

// The flow text of the chart's measuring tool: "%.0f" for L/min, "%.2f" otherwise.
wxString FlowValueText(double value, int flowUnit);

// The record as it reads in flowUnit: flows and volumes (the unfiltered
// copies too), the flow target and the measured flow text converted, and
// flowUnit set. An unchanged copy when ShownInOtherFlowUnit is false.
Storage RecordInFlowUnit(const Storage& record, int flowUnit);

// Statistics, CSV and the report give a record converted into GPM with its
// volumes in US gallons; a record kept in its own unit keeps its litres.
bool OutputVolumesInGallons(const Storage& record, int flowUnit);

// RecordInFlowUnit, with the volumes (the unfiltered copies too) in US
// gallons where OutputVolumesInGallons.
Storage RecordForOutput(const Storage& record, int flowUnit);
