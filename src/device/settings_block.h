#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "settings/app_settings.h"

// The meter's configuration header at memory address 0: 21 bytes, or 41 with
// firmware 0x0403 (serial number, dates, model and flow unit added).
constexpr std::size_t kShortSettingsBlockLength = 21;
constexpr std::size_t kLongSettingsBlockLength = 41;
constexpr std::uint16_t kLongSettingsFirmware = 0x0403;
constexpr std::uint8_t kRinquetModelCode = 5;

// The block length a firmware word selects (a failed version read is 0).
std::size_t SettingsBlockLength(std::uint16_t firmwareWord);

// A BCD date as the meter stores it (day, month, two-digit year).
struct BcdDate {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
    bool operator==(const BcdDate&) const = default;
};

struct SettingsBlock {
    std::uint16_t sampleRateCode = 0;
    std::uint16_t eventCount = 0;
    std::uint8_t state = 0; // bit 0 litres, bit 1 automatic logging
    std::uint16_t flowOnThreshold = 0;
    std::uint16_t delayOn = 0; // samples
    std::uint16_t flowOffThreshold = 0;
    std::uint16_t delayOff = 0; // samples
    std::uint8_t pressureScale = 0;
    std::uint8_t pressureZero = 0;
    std::uint8_t pressureFineScale = 0;
    std::uint8_t filterMedian = 0;
    std::uint8_t flowClamp = 0;
    std::uint8_t displayAlternation = 0;
    std::uint8_t pressureUnit = 0; // 'p' PSI, 'b' bar
    std::uint8_t volumeRange = 0;

    // Only in the 41-byte block.
    bool isLong = false;
    std::uint16_t serialNumber = 0;
    BcdDate manufactureDate;
    BcdDate calibrationDate;
    std::uint8_t calibrationMonths = 0;
    std::uint8_t modelCode = 0;
    std::uint8_t flowUnitCode = 0; // 1, 2, 4 or 8

    bool MetricUnits() const { return (state & 0x01) != 0; }
    bool AutoLogging() const { return (state & 0x02) != 0; }
    bool operator==(const SettingsBlock&) const = default;
};

// Decodes 21 bytes, or 41 and more as the long block; shorter input gives none.
std::optional<SettingsBlock> DecodeSettingsBlock(std::span<const std::uint8_t> bytes);
// The block's bytes (21 or 41, after isLong); offsets the program does not
// interpret are written as 0.
std::vector<std::uint8_t> EncodeSettingsBlock(const SettingsBlock& block);

// What a freshly read block tells the application about the meter.
AppSettings ApplySettingsBlock(AppSettings settings, std::uint16_t firmwareWord, const SettingsBlock& block);
