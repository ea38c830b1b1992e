#pragma once
#include <cstdint>

#include <wx/string.h>

// What the status read-outs show for one status reply: free log memory in
// bytes, battery reading and sample-rate code as the meter sends them.

constexpr int kStatusGaugeRange = 700;
constexpr std::uint32_t kLogMemoryBytes = 0x1FFFF;

// Whole seconds of logging the free memory still holds at the current rate.
long RemainingLoggingSeconds(std::uint32_t freeMemory, std::uint16_t sampleRateCode);

// "2 Days, 03:15 Dostupne minute memorije zapisivanja" and the like; " " when
// there is no reply.
wxString MemoryText(std::uint32_t freeMemory, std::uint16_t sampleRateCode);
extern const wxString kNoStatusMemoryText;

// Used share of the log memory on the gauge, within 0 and range.
int MemoryGaugeValue(std::uint32_t freeMemory, int range = kStatusGaugeRange);

// Three times the battery reading, within 0 and range.
int BatteryGaugeValue(std::uint16_t battery, int range = kStatusGaugeRange);

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RgbColour&) const = default;
};
constexpr RgbColour kBatteryGaugeBackground{236, 233, 216};
constexpr RgbColour kBatteryGreen{0, 255, 0};
constexpr RgbColour kBatteryOrange{240, 160, 0};
constexpr RgbColour kBatteryRed{255, 0, 0};

// Green above 350 (three times the reading), orange down to 176, red below.
RgbColour BatteryBarColour(std::uint16_t battery);

// The live LCDs: flow by flow unit (0 whole litres per minute, the others two
// decimals), pressure with one decimal.
wxString LiveFlowText(float flow, int flowUnit);
wxString LivePressureText(float pressure);
