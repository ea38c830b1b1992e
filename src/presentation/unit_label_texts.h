#pragma once
#include <wx/string.h>

// Texts of the read-outs beside the LCDs.

// The flow unit label: 0 "l/min", 1 "l/s ", 2 "M³/h ", 3 "GPM ", others "l/min".
wxString FlowUnitLabelText(int flowUnit);

// The pressure unit label for a pressure code: 98 "Bar", 112 "PSI", 8 "MtrH",
// 16 "KPa"; any other code keeps the current text.
wxString PressureUnitLabelText(int pressureUnit, const wxString& current);

// "%H:%M:%S" of that many whole seconds after midnight (hours modulo 24).
wxString ClockText(long seconds);
