#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/meter/calendar.h"

// The meter's 128 KiB memory as the meter keeps it: settings block at 0,
// samples of all events back to back after it, a table of contents of
// 9-byte entries growing down from 0x1FFFF (newest entry lowest), erased
// bytes 0xFF. Written independently of the program's decoders on purpose.
constexpr std::size_t kMeterMemorySize = 0x20000;
constexpr std::uint32_t kTableTop = 0x1FFFF; // the table ends just below this byte
constexpr std::uint32_t kTableEntrySize = 9;
constexpr std::uint8_t kErased = 0xFF;

using MeterMemory = std::vector<std::uint8_t>;

// Settings a meter leaves the factory with (and what the generator writes).
struct MeterSettings {
    std::uint16_t sampleRateCode = 0xF000; // one sample a second
    bool litres = true;
    bool autoLogging = false;
    std::uint16_t flowOnThreshold = 5;
    std::uint16_t delayOn = 3;
    std::uint16_t flowOffThreshold = 2;
    std::uint16_t delayOff = 10;
    std::uint8_t pressureScale = 17;
    std::uint8_t pressureZero = 25;
    std::uint8_t pressureFineScale = 50;
    std::uint8_t filterMedian = 3;
    std::uint8_t flowClamp = 0;
    std::uint8_t displayAlternation = 1;
    std::uint8_t pressureUnit = 'b';
    std::uint8_t volumeRange = 0;
    // Long block only.
    std::uint16_t serialNumber = 1001;
    std::array<std::uint8_t, 3> manufactureDate{0x05, 0x06, 0x11}; // BCD day, month, year
    std::array<std::uint8_t, 3> calibrationDate{0x20, 0x06, 0x11};
    std::uint8_t calibrationMonths = 12;
    std::uint8_t modelCode = 5;
    std::uint8_t flowUnitCode = 1;
};

// Settings block length for a firmware word.
std::uint32_t BlockLengthFor(std::uint16_t firmwareWord);

// An erased memory with the settings block written and no events.
MeterMemory ErasedMemory(const MeterSettings& settings, std::uint16_t firmwareWord);

// Field access (offsets of the block).
std::uint16_t ReadWord(const MeterMemory& m, std::uint32_t at);
void WriteWord(MeterMemory& m, std::uint32_t at, std::uint16_t value);
constexpr std::uint32_t kOffsetSampleRate = 0;
constexpr std::uint32_t kOffsetEventCount = 2;
constexpr std::uint32_t kOffsetState = 4;
constexpr std::uint32_t kOffsetFlowOn = 5;
constexpr std::uint32_t kOffsetDelayOn = 7;
constexpr std::uint32_t kOffsetFlowOff = 9;
constexpr std::uint32_t kOffsetDelayOff = 11;
constexpr std::uint32_t kOffsetPressureScale = 13;
constexpr std::uint32_t kOffsetPressureZero = 14;
constexpr std::uint32_t kOffsetPressureFine = 15;
constexpr std::uint32_t kOffsetPressureUnit = 19;

struct TableEntry {
    CivilTime start;
    std::uint32_t endAddress = 0; // just past the event's last sample byte
};

std::uint16_t EventCount(const MeterMemory& m);
// Entry 0 is the newest event; an entry outside the memory reads as empty.
TableEntry ReadTableEntry(const MeterMemory& m, std::uint32_t index);
// The address just past the newest event's samples (the block length when
// there is none), kept between the block and the table.
std::uint32_t SampleAreaEnd(const MeterMemory& m, std::uint32_t blockLength);
// Adds a newest event whose samples end at endAddress; false (nothing
// written) when its entry would not fit above the samples or the count is full.
bool AppendEvent(MeterMemory& m, const TableEntry& entry);
// Lowest address of the table once it holds `events` entries; 0 when a table
// that long would not fit in the memory at all. Any image may hold any count,
// so every address is bounded here rather than trusted.
constexpr std::uint32_t TableStart(std::uint64_t events) {
    const std::uint64_t length = std::uint64_t{kTableEntrySize} * events;
    return length > kTableTop ? 0 : static_cast<std::uint32_t>(kTableTop - length);
}

std::uint8_t ToBcd(int value);
int FromBcd(std::uint8_t bcd);
