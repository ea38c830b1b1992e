#pragma once
#include <cstdint>

// Process-wide preferences and the values last learnt from the meter. One
// instance, gAppSettings; seven members persist in the preferences file.
struct AppSettings {
    std::uint8_t metricUnits = 0;     // 1 litres / cubic metres, 0 US gallons
    std::uint8_t pressureUnit = 0;    // 98 bar, 112 PSI, 8 MtrH, 16 KPa
    std::int32_t firmwareVersion = 0; // 0x0403 selects the 41-byte settings block
    std::int32_t serialNumber = 0;    // never persisted
    bool showTipsAtStartup = false;
    std::uint8_t flowUnit = 0; // 0 l/min, 1 l/s, 2 m3/h, 3 GPM
    bool rinquetModel = false;
    bool absoluteTime = false;
};

// The values a first run starts with (no preferences file).
AppSettings DefaultAppSettings();

// Zero-filled until the main frame loads the preferences file.
extern AppSettings gAppSettings;

// Flow unit codes.
enum FlowUnitCode : int {
    kFlowLitresPerMinute = 0,
    kFlowLitresPerSecond = 1,
    kFlowCubicMetresPerHour = 2,
    kFlowGallonsPerMinute = 3
};

// Pressure unit codes as the meter sends them.
enum PressureUnitCode : int {
    kPressureBar = 98,
    kPressurePsi = 112,
    kPressureMetresOfWater = 8,
    kPressureKiloPascal = 16
};
