/*
 * Defines the shared settings object and builds first-run values as a separate copy, leaving the
 * shared object untouched.
 */
#include "settings/app_settings.h"

AppSettings gAppSettings{};

AppSettings DefaultAppSettings() {
    AppSettings s;
    s.metricUnits = 1;
    s.pressureUnit = kPressureBar;
    s.firmwareVersion = 0;
    s.serialNumber = 0;
    s.showTipsAtStartup = true;
    s.flowUnit = kFlowLitresPerMinute;
    s.rinquetModel = false;
    s.absoluteTime = false;
    return s;
}
