/*
 * Maps unit codes to label texts and formats seconds as a clock time.
 */
#include "presentation/unit_label_texts.h"

#include <cmath>

wxString FlowUnitLabelText(int flowUnit) {
    switch (flowUnit) {
    case 1:
        return "l/s ";
    case 2:
        return L"M³/h ";
    case 3:
        return "GPM ";
    default:
        return "l/min";
    }
}

wxString PressureUnitLabelText(int pressureUnit, const wxString& current) {
    switch (pressureUnit) {
    case 98:
        return "Bar";
    case 112:
        return "PSI";
    case 8:
        return "MtrH";
    case 16:
        return "KPa";
    // An unknown code returns the caller's text unchanged.
    default:
        return current;
    }
}

wxString ClockText(long seconds) {
    long inDay = seconds % 86400;
    // The remainder of a negative number is negative in C++: -1 becomes 86399, "23:59:59".
    if (inDay < 0) inDay += 86400;
    return wxString::Format("%02ld:%02ld:%02ld", inDay / 3600, inDay / 60 % 60, inDay % 60);
}
