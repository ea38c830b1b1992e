#include "charts/display_units.h"

FlowVolumeUnits FlowVolumeUnitsFor(int metricUnits, int flowUnit) {
    if (metricUnits == 0) return {"Protok (galon/min)", "GPM", "Galon", "Galon"};
    switch (flowUnit) {
    case 1: return {"Flow (Litre/sec)", "l/s ", "Litre", "Litre"};
    case 2: return {L"Flow (M³/h)", L"M³/h ", L"Meters³", L"Meters³"};
    case 3: return {"Protok (galon/min)", "GPM ", "Galon", "Galon"};
    default: return {"Protok (litra/min)", "l/min", "Litre", "Litre"};
    }
}

PressureUnits PressureUnitsFor(int pressureUnit) {
    switch (pressureUnit) {
    case 112: return {true, "Tlak (psi)", "PSI"};
    case 98: return {true, "Tlak (bar)", "Bar"};
    case 8: return {true, "Tlak (MtrH)", "MtrH"};
    case 16: return {true, "Tlak (KPa)", "KPa"};
    default: return {};
    }
}

wxString FormatFlowReadout(double value, int flowUnit) {
    return flowUnit == 0 ? wxString::Format("%.0f", value) : wxString::Format("%.2f", value);
}

wxString FormatPressureReadout(double value) { return wxString::Format("%.2f", value); }
