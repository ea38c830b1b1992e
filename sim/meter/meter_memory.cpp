/*
 * Encodes and decodes the raw memory layout: little-endian words, BCD dates and the event table.
 * ErasedMemory creates the settings block, AppendEvent adds entries at the low end of the table,
 * and ReadTableEntry and SampleAreaEnd find their way back from the stored event count. That count
 * is the only record of the table's length, so it and the entries must change together.
 */
#include "sim/meter/meter_memory.h"

#include <algorithm>

std::uint32_t BlockLengthFor(std::uint16_t firmwareWord) { return firmwareWord == 0x0403 ? 41 : 21; }

// Keeps the last two decimal digits: 59 becomes 0x59.
std::uint8_t ToBcd(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }
int FromBcd(std::uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }

std::uint16_t ReadWord(const MeterMemory& m, std::uint32_t at) {
    return static_cast<std::uint16_t>(m[at] | (m[at + 1] << 8));
}

void WriteWord(MeterMemory& m, std::uint32_t at, std::uint16_t value) {
    m[at] = static_cast<std::uint8_t>(value & 0xFF);
    m[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

MeterMemory ErasedMemory(const MeterSettings& s, std::uint16_t firmwareWord) {
    MeterMemory m(kMeterMemorySize, kErased);
    const std::uint32_t length = BlockLengthFor(firmwareWord);
    // Zeroed first, so block bytes without a setting read 0 and not as erased.
    std::fill(m.begin(), m.begin() + length, 0);
    WriteWord(m, kOffsetSampleRate, s.sampleRateCode);
    WriteWord(m, kOffsetEventCount, 0);
    m[kOffsetState] = static_cast<std::uint8_t>((s.litres ? 1 : 0) | (s.autoLogging ? 2 : 0));
    WriteWord(m, kOffsetFlowOn, s.flowOnThreshold);
    WriteWord(m, kOffsetDelayOn, s.delayOn);
    WriteWord(m, kOffsetFlowOff, s.flowOffThreshold);
    WriteWord(m, kOffsetDelayOff, s.delayOff);
    m[kOffsetPressureScale] = s.pressureScale;
    m[kOffsetPressureZero] = s.pressureZero;
    m[kOffsetPressureFine] = s.pressureFineScale;
    m[16] = s.filterMedian;
    m[17] = s.flowClamp;
    m[18] = s.displayAlternation;
    m[kOffsetPressureUnit] = s.pressureUnit;
    m[20] = s.volumeRange;
    if (length == 41) {
        WriteWord(m, 21, s.serialNumber);
        std::copy(s.manufactureDate.begin(), s.manufactureDate.end(), m.begin() + 23);
        std::copy(s.calibrationDate.begin(), s.calibrationDate.end(), m.begin() + 29);
        m[32] = s.calibrationMonths;
        m[33] = s.modelCode;
        m[34] = s.flowUnitCode;
    }
    return m;
}

std::uint16_t EventCount(const MeterMemory& m) { return ReadWord(m, kOffsetEventCount); }

TableEntry ReadTableEntry(const MeterMemory& m, std::uint32_t index) {
    // Computed in 64 bits so that a large index cannot wrap back into the table.
    const std::uint64_t at =
        std::uint64_t{TableStart(EventCount(m))} + std::uint64_t{kTableEntrySize} * index;
    TableEntry e;
    // With no events the table starts at kTableTop, so even entry 0 ends beyond it and the default
    // entry, with end address 0, is returned.
    if (at + kTableEntrySize > kTableTop || at + kTableEntrySize > m.size()) return e;
    e.start.second = FromBcd(m[at]);
    e.start.minute = FromBcd(m[at + 1]);
    e.start.hour = FromBcd(m[at + 2]);
    e.start.day = FromBcd(m[at + 3]);
    e.start.month = FromBcd(m[at + 4]);
    e.start.year = 2000 + FromBcd(m[at + 5]);
    e.endAddress = static_cast<std::uint32_t>(m[at + 6] | (m[at + 7] << 8) | (m[at + 8] << 16));
    return e;
}

std::uint32_t SampleAreaEnd(const MeterMemory& m, std::uint32_t blockLength) {
    const std::uint16_t n = EventCount(m);
    const std::uint32_t top = TableStart(n);
    // std::clamp needs its lower bound not above its upper one, so a table reaching into the block
    // is handled before the clamp.
    if (n == 0 || top < blockLength) return blockLength;
    return std::clamp(ReadTableEntry(m, 0).endAddress, blockLength, top);
}

bool AppendEvent(MeterMemory& m, const TableEntry& e) {
    // Held in 32 bits so that 65535 + 1 is seen as too many and does not wrap to 0.
    const std::uint32_t count = EventCount(m) + 1u;
    // Older entries stay where they are; the new one goes 9 bytes below them. The first event
    // lands at 0x1FFFF - 9 = 0x1FFF6.
    const std::uint32_t at = TableStart(count);
    if (count > 0xFFFF || at < e.endAddress || at + kTableEntrySize > m.size()) return false;
    const std::uint16_t n = static_cast<std::uint16_t>(count);
    WriteWord(m, kOffsetEventCount, n);
    m[at] = ToBcd(e.start.second);
    m[at + 1] = ToBcd(e.start.minute);
    m[at + 2] = ToBcd(e.start.hour);
    m[at + 3] = ToBcd(e.start.day);
    m[at + 4] = ToBcd(e.start.month);
    m[at + 5] = ToBcd(e.start.year % 100);
    m[at + 6] = static_cast<std::uint8_t>(e.endAddress & 0xFF);
    m[at + 7] = static_cast<std::uint8_t>((e.endAddress >> 8) & 0xFF);
    m[at + 8] = static_cast<std::uint8_t>((e.endAddress >> 16) & 0xFF);
    return true;
}
