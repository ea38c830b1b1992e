/*
 * Translates the meter's configuration header between raw little-endian bytes and SettingsBlock,
 * and carries what a decoded block says about the meter into the application's settings. The
 * firmware word picks how many bytes to read, and from then on the byte count alone decides
 * whether the long fields are decoded. Decoding and encoding use the same fixed offsets, so a
 * change to one side needs the same change on the other.
 */
#include "device/settings_block.h"

namespace {
// Low byte first: 0x34 0x12 gives 0x1234. There is no bounds check, so the caller must have tested
// the size for at + 1.
std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void PutWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
BcdDate Date(std::span<const std::uint8_t> b, std::size_t at) { return {b[at], b[at + 1], b[at + 2]}; }
void PutDate(std::vector<std::uint8_t>& b, std::size_t at, const BcdDate& d) {
    b[at] = d.day;
    b[at + 1] = d.month;
    b[at + 2] = d.year;
}
} // namespace

std::size_t SettingsBlockLength(std::uint16_t firmwareWord) {
    return firmwareWord == kLongSettingsFirmware ? kLongSettingsBlockLength : kShortSettingsBlockLength;
}

std::optional<SettingsBlock> DecodeSettingsBlock(std::span<const std::uint8_t> b) {
    if (b.size() < kShortSettingsBlockLength) return std::nullopt;
    SettingsBlock s;
    s.sampleRateCode = Word(b, 0);
    s.eventCount = Word(b, 2);
    s.state = b[4];
    s.flowOnThreshold = Word(b, 5);
    s.delayOn = Word(b, 7);
    s.flowOffThreshold = Word(b, 9);
    s.delayOff = Word(b, 11);
    s.pressureScale = b[13];
    s.pressureZero = b[14];
    s.pressureFineScale = b[15];
    s.filterMedian = b[16];
    s.flowClamp = b[17];
    s.displayAlternation = b[18];
    s.pressureUnit = b[19];
    s.volumeRange = b[20];
    // An input of 22 to 40 bytes counts as the short block and its extra bytes are ignored.
    // Offsets 26 to 28 and 35 to 40 are not kept, so encoding a decoded long block writes zeros
    // there.
    if (b.size() >= kLongSettingsBlockLength) {
        s.isLong = true;
        s.serialNumber = Word(b, 21);
        s.manufactureDate = Date(b, 23);
        s.calibrationDate = Date(b, 29);
        s.calibrationMonths = b[32];
        s.modelCode = b[33];
        s.flowUnitCode = b[34];
    }
    return s;
}

std::vector<std::uint8_t> EncodeSettingsBlock(const SettingsBlock& s) {
    std::vector<std::uint8_t> b(s.isLong ? kLongSettingsBlockLength : kShortSettingsBlockLength, 0);
    PutWord(b, 0, s.sampleRateCode);
    PutWord(b, 2, s.eventCount);
    b[4] = s.state;
    PutWord(b, 5, s.flowOnThreshold);
    PutWord(b, 7, s.delayOn);
    PutWord(b, 9, s.flowOffThreshold);
    PutWord(b, 11, s.delayOff);
    b[13] = s.pressureScale;
    b[14] = s.pressureZero;
    b[15] = s.pressureFineScale;
    b[16] = s.filterMedian;
    b[17] = s.flowClamp;
    b[18] = s.displayAlternation;
    b[19] = s.pressureUnit;
    b[20] = s.volumeRange;
    if (s.isLong) {
        PutWord(b, 21, s.serialNumber);
        PutDate(b, 23, s.manufactureDate);
        PutDate(b, 29, s.calibrationDate);
        b[32] = s.calibrationMonths;
        b[33] = s.modelCode;
        b[34] = s.flowUnitCode;
    }
    return b;
}

AppSettings ApplySettingsBlock(AppSettings settings, std::uint16_t firmwareWord, const SettingsBlock& block) {
    settings.firmwareVersion = firmwareWord;
    settings.metricUnits = block.MetricUnits() ? 1 : 0;
    settings.pressureUnit = block.pressureUnit;
    // With another model the flow unit keeps its earlier value and only the model flag is cleared.
    if (block.isLong && block.modelCode == kRinquetModelCode) {
        settings.rinquetModel = true;
        switch (block.flowUnitCode) {
        case 1:
            settings.flowUnit = kFlowLitresPerMinute;
            break;
        case 2:
            settings.flowUnit = kFlowLitresPerSecond;
            break;
        case 4:
            settings.flowUnit = kFlowCubicMetresPerHour;
            break;
        case 8:
            settings.flowUnit = kFlowGallonsPerMinute;
            break;
        default:
            break; // unknown code: the selection stays
        }
    } else {
        settings.rinquetModel = false;
    }
    // The short block carries no serial number, so the one already in settings stays.
    if (block.isLong) settings.serialNumber = block.serialNumber;
    return settings;
}
