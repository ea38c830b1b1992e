/*
 * Turns the meter's settings and clock registers into editable values, checks what the user typed,
 * and writes the result back over USB. A read gives a SettingsBlock and clock bytes, from which
 * EditFromBlock builds the editing state. On upload, DialogRequest reduces that state to what
 * should be sent, PlanSettings resolves it against the meter's block without touching the device,
 * and WriteSettings sends it and reports through the message sink. Delays are typed in seconds but
 * stored in samples, so their meaning depends on the sampling interval throughout.
 */
#include "device/settings_edit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "device/device_conversions.h"
#include "device/device_replies.h"
#include "device/pelk_usb.h"

const char* const kTextReenterValue = "Ponovni unos vrijednosti";
const char* const kTextHighThresholds = "Upozorenje vrlo visoke vrijednosti pragova";
const char* const kTextOnBelowOff = "Automatska ON razina mora biti više od OFF razine!";
const char* const kTextLowerSampleRate =
    "Stopa uzorkovanja mora biti snižena kako bi se postiglo ovo podešavanje odgode";
const char* const kTextHighDelays = "Upozorenje vrlo visoke vrijednosti pragova kašnjenja";
const char* const kTextDownloadFailed = "Neuspješne postavke preuzimanja: iskopčajte USB i ponovno ukopčajte";
const char* const kTextClockFailed = "Neuspješna promjena vremena na satu";
const char* const kTextThresholdFailed = "Promjena praga protoka nije uspjela";
const char* const kTextAutoLoggingFailed = "Auto Logging funkcija nije uspjela";
const char* const kMessageTitle = "Message";

namespace {
// The buffer holds seven characters and the terminator; callers here pass a masked byte, which
// needs two digits at most.
std::string Hex(unsigned value, const char* format = "%x") {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// month must be 1 to 12, since it indexes the table directly; ClockDate tests it before calling.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// A valid BCD byte from lowest to highest; -1 otherwise.
int StrictBcd(std::uint8_t bcd, int lowest, int highest) {
    // Both digits are tested before the conversion, because 0x1A would otherwise pass as 1 * 10 +
    // 10 = 20.
    if ((bcd & 0x0F) > 9 || (bcd >> 4) > 9) return -1;
    const int value = (bcd >> 4) * 10 + (bcd & 0x0F);
    return value < lowest || value > highest ? -1 : value;
}

// A signed decimal whole number that a 16-bit field can hold. Values the
// field cannot hold would reach the meter as a different number, so they are
// refused like any other bad entry.
std::optional<std::uint16_t> ParseField(const std::string& text) {
    std::size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Reached for empty text, blanks alone and a lone sign.
    if (i == end) return std::nullopt;
    long value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps value at 655359 or less, so a long digit string cannot
        // overflow it.
        if (value > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    }
    // "-0" is accepted as 0, while "-5" is refused.
    if (negative && value != 0) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::uint16_t DelaySamples(int tenths, int seconds) {
    // The meter counts delays in 16 bits: a longer delay is cut to the
    // longest it can hold, and the text then shows what that gives.
    const int samples = DelaySecondsToSamples(tenths, seconds);
    // The limit is applied to the int before the cast; a bare cast would turn 70000 samples into
    // 4464.
    return static_cast<std::uint16_t>(
        std::min(samples, static_cast<int>(std::numeric_limits<std::uint16_t>::max())));
}

SettingsMessage Warning(const char* text) { return {SettingsMessageKind::Warning, text, kMessageTitle}; }
SettingsMessage Refusal(const char* text, const std::string& title = kMessageTitle) {
    return {SettingsMessageKind::Refusal, text, title};
}
SettingsMessage Notice(const char* text) { return {SettingsMessageKind::ErrorNotice, text, std::string()}; }
} // namespace

// The register is BCD, so printing it in hexadecimal gives its decimal digits: 0x45 becomes "45".
// The mask drops the top bit, which is not part of the number.
std::string ClockSecondsText(const ClockBytes& clock) { return Hex(clock[kClockSeconds] & 0x7F); }

std::string ClockMinutesText(const ClockBytes& clock) {
    const unsigned minutes = clock[kClockMinutes] & 0x7F;
    // Minutes below ten get a leading zero, 0x05 giving "05"; seconds and hours are printed
    // without one.
    return Hex(minutes, minutes < 0x10 ? "0%x" : "%x");
}

std::string ClockHoursText(const ClockBytes& clock) { return Hex(clock[kClockHours] & 0x3F); }

// Takes and returns BCD, but steps in binary so that 0x09 goes up to 0x10. It wraps at both ends:
// with largest 59, 0x59 steps up to 0x00 and 0x00 steps down to 0x59. A displayed value above
// largest gives none.
std::optional<std::uint8_t> StepClockField(std::uint8_t displayed, int largest, bool up) {
    const int m = BcdToBinary(displayed);
    if (m > largest) return std::nullopt;
    int next = up ? m + 1 : m - 1;
    if (next > largest) next = 0;
    if (next < 0) next = largest;
    return BinaryToBcd(next);
}

std::optional<CalendarDate> ClockDate(const ClockBytes& clock) {
    const int year = StrictBcd(clock[kClockYear], 0, 99);
    const int month = StrictBcd(clock[kClockMonth], 1, 12);
    const int day = StrictBcd(clock[kClockDay], 1, 31);
    // The tests for -1 must come first, as DaysInMonth would index outside its table with a failed
    // month. 29 February passes for year 0x24 (2024) and fails for 0x23.
    if (year < 0 || month < 0 || day < 0 || day > DaysInMonth(2000 + year, month)) return std::nullopt;
    return CalendarDate{2000 + year, month, day};
}

// Expects a year from 2000 to 2099, the range ClockDate returns, because only two digits are
// stored.
void SetClockDate(ClockBytes& clock, const CalendarDate& date) {
    clock[kClockDay] = BinaryToBcd(date.day);
    clock[kClockMonth] = BinaryToBcd(date.month);
    clock[kClockYear] = BinaryToBcd(date.year - 2000);
}

// The fourth register is left as it was read; WriteSettings sends it back together with the time.
void SetClockTime(ClockBytes& clock, int hours, int minutes, int seconds) {
    clock[kClockSeconds] = BinaryToBcd(seconds);
    clock[kClockMinutes] = BinaryToBcd(minutes);
    clock[kClockHours] = BinaryToBcd(hours);
}

// Stops at 1 going down and at kMaxIntervalTenths going up. A value outside that range comes back
// unchanged.
int StepIntervalTenths(int tenths, bool up) {
    if (up) return tenths > 0 && tenths < kMaxIntervalTenths ? tenths + 1 : tenths;
    return tenths > 1 && tenths < kMaxIntervalTenths + 1 ? tenths - 1 : tenths;
}

std::string IntervalText(int tenths) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

// The text is in seconds but the result is in tenths: "12.5" gives 125 and "3" gives 30.
std::optional<int> ParseIntervalSeconds(const std::string& text) {
    int whole = 0, tenth = 0;
    std::size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        whole = whole * 10 + (text[i] - '0');
        // Ends long digit strings before whole can overflow; the real range test follows on the
        // tenths.
        if (whole > 100) return std::nullopt;
    }
    if (i == 0) return std::nullopt;
    if (i < text.size()) {
        // A point must be followed by exactly one digit, so "2." and "2.50" are refused. The
        // length is tested before text[i + 1] is read.
        if (text[i] != '.' || i + 2 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 1])))
            return std::nullopt;
        tenth = text[i + 1] - '0';
    }
    const int tenths = whole * 10 + tenth;
    if (tenths < kMinIntervalTenths || tenths > kMaxIntervalTenths) return std::nullopt;
    return tenths;
}

// Messages gather in order, and a refusal ends the check with accepted still false, possibly after
// warnings. The other results count only when accepted is true.
AutoLoggingCheck CheckAutoLogging(const AutoLoggingEntries& entries, int tenths) {
    AutoLoggingCheck c;
    std::uint16_t values[4];
    // Both levels come before both delays here, unlike the order in which PlanSettings fills
    // AutoLoggingEntries. values follows this order, and it decides which bad entry is reported.
    const std::string* texts[4] = {&entries.flowOn, &entries.flowOff, &entries.delayOn, &entries.delayOff};
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::uint16_t> v = ParseField(*texts[i]);
        if (!v) {
            // The rejected text itself becomes the title, which shows the user which entry is
            // meant.
            c.messages.push_back(Refusal(kTextReenterValue, *texts[i]));
            return c;
        }
        values[i] = *v;
    }
    c.flowOn = values[0];
    c.flowOff = values[1];
    const int delayOn = values[2], delayOff = values[3];
    // Warnings do not stop the check, and two high levels give the same warning twice.
    if (c.flowOn > 2000) c.messages.push_back(Warning(kTextHighThresholds));
    if (c.flowOff > 2000) c.messages.push_back(Warning(kTextHighThresholds));
    // Equal levels pass; only an off level above the on level is refused.
    if (c.flowOff > c.flowOn) {
        c.messages.push_back(Refusal(kTextOnBelowOff));
        return c;
    }
    // The interval is cut to whole seconds: at 25 tenths a delay of 2 passes and 1 is refused.
    // Below 10 tenths even a delay of 0 passes.
    if (delayOn < tenths / 10 || delayOff < tenths / 10) {
        c.messages.push_back(Refusal(kTextLowerSampleRate));
        return c;
    }
    c.delayOnSamples = DelaySamples(tenths, delayOn);
    c.delayOffSamples = DelaySamples(tenths, delayOff);
    if (c.delayOnSamples > 4000) c.messages.push_back(Warning(kTextHighDelays));
    if (c.delayOffSamples > 4000) c.messages.push_back(Warning(kTextHighDelays));
    // Computed back from the samples, so a delay that was cut shows the seconds the meter will
    // really use.
    c.delayOnSeconds = DelaySamplesToSeconds(tenths, c.delayOnSamples);
    c.delayOffSeconds = DelaySamplesToSeconds(tenths, c.delayOffSamples);
    c.accepted = true;
    return c;
}

// The delay sample counts stay as they are, so the seconds given by DelayOnSeconds and
// DelayOffSeconds follow the new interval. The flag makes the next upload send the thresholds too.
void SettingsEdit::SetIntervalTenths(int tenths) {
    intervalTenths = tenths;
    sampleRateCode = SampleRateCodeFromTenths(tenths);
    autoLoggingChanged = true;
}

int SettingsEdit::DelayOnSeconds() const { return DelaySamplesToSeconds(intervalTenths, delayOnSamples); }
int SettingsEdit::DelayOffSeconds() const { return DelaySamplesToSeconds(intervalTenths, delayOffSamples); }

// The firmware word is read first because it selects the block length; a failed version read gives
// 0 and so the short block. If the memory read fails, block stays empty, but settings already has
// the new firmware word.
MeterSettingsRead ReadMeterSettings(PelkUSB& usb, AppSettings& settings, bool readClock) {
    MeterSettingsRead read;
    if (const PelkUSB::TransferBuffer* version = usb.ReadFirmwareVersion()) {
        read.firmware = DecodeFirmwareVersion(*version).value_or(0);
        read.firmwareRead = true;
    }
    settings.firmwareVersion = read.firmware;
    std::vector<std::uint8_t> raw(SettingsBlockLength(read.firmware));
    if (!usb.ReadMemory(0, raw.size(), raw.data())) return read;
    // raw has 21 or 41 bytes, so decoding gives a block and the dereference below has a value.
    read.block = DecodeSettingsBlock(raw);
    settings = ApplySettingsBlock(settings, read.firmware, *read.block);
    if (readClock) {
        if (const PelkUSB::TransferBuffer* reply = usb.ReadClock()) {
            ClockBytes clock;
            // Copied out because the reply is the shared transfer buffer, which a later read fills
            // again.
            std::copy_n(reply->begin(), clock.size(), clock.begin());
            read.clock = clock;
        }
        // Sent even when the clock read failed.
        usb.ConfigureClock(0, 0xAB); // its outcome does not matter
    }
    return read;
}

// Unlike ReadMeterSettings, this gives up when the version read fails instead of falling back to
// the short block. A short block has no serial number field, so its result is the default 0 and
// not none.
std::optional<int> ReadMeterSerialNumber(PelkUSB& usb) {
    const PelkUSB::TransferBuffer* version = usb.ReadFirmwareVersion();
    if (!version) return std::nullopt;
    const std::uint16_t firmware = DecodeFirmwareVersion(*version).value_or(0);
    std::vector<std::uint8_t> raw(SettingsBlockLength(firmware));
    if (!usb.ReadMemory(0, raw.size(), raw.data())) return std::nullopt;
    const std::optional<SettingsBlock> block = DecodeSettingsBlock(raw);
    if (!block) return std::nullopt;
    return block->serialNumber;
}

SettingsEdit EditFromBlock(const SettingsBlock& block, const ClockBytes& clock) {
    SettingsEdit edit;
    edit.meterBlock = block;
    // Must run before the lines below, since it also recalculates the rate code and sets
    // autoLoggingChanged, and both are put back afterwards.
    edit.SetIntervalTenths(SampleRateCodeToTenths(block.sampleRateCode));
    // Sent back as the meter has it until the interval is changed.
    edit.sampleRateCode = block.sampleRateCode;
    edit.pressureUnit = block.pressureUnit;
    edit.clock = clock;
    edit.flowOn = block.flowOnThreshold;
    edit.delayOnSamples = block.delayOn;
    edit.flowOff = block.flowOffThreshold;
    edit.delayOffSamples = block.delayOff;
    edit.autoLoggingChanged = false;
    return edit;
}

SettingsPlan PlanSettings(const SettingsBlock& block, const ConfigureRequest& request) {
    SettingsPlan plan;
    plan.request = request;
    plan.eventCount = block.eventCount;
    const int oldTenths = SampleRateCodeToTenths(block.sampleRateCode);
    const int tenths = request.intervalTenths.value_or(oldTenths);
    const bool intervalChanges = tenths != oldTenths;
    plan.intervalChanges = intervalChanges;
    plan.intervalTenths = tenths;
    // An unchanged interval keeps the meter's own code, so nothing depends on the conversion to
    // tenths and back being exact.
    plan.sampleRateCode = intervalChanges ? SampleRateCodeFromTenths(tenths) : block.sampleRateCode;
    plan.pressureUnit = request.pressureUnit.value_or(block.pressureUnit);

    const bool thresholdsGiven = request.flowOn || request.delayOn || request.flowOff || request.delayOff;
    // check stays empty here, which makes WriteSettings leave the thresholds alone.
    if (!thresholdsGiven && !intervalChanges) return plan;
    // A delay not given keeps its seconds when the interval changes and its
    // sample count otherwise; only a given one is checked as typed.
    auto delayEntry = [&](const std::optional<std::string>& given, std::uint16_t samples) {
        if (given) return *given;
        // The stored samples were counted at the old interval, so oldTenths converts them;
        // CheckAutoLogging then turns the seconds into samples of the new one.
        if (intervalChanges) return std::to_string(DelaySamplesToSeconds(oldTenths, samples));
        // Raised to the interval's whole seconds so that CheckAutoLogging does not refuse a delay
        // the user never entered. The real sample count is put back after the check.
        return std::to_string(std::max(DelaySamplesToSeconds(tenths, samples), tenths / 10));
    };
    const AutoLoggingEntries entries{request.flowOn.value_or(std::to_string(block.flowOnThreshold)),
                                     delayEntry(request.delayOn, block.delayOn),
                                     request.flowOff.value_or(std::to_string(block.flowOffThreshold)),
                                     delayEntry(request.delayOff, block.delayOff)};
    AutoLoggingCheck check = CheckAutoLogging(entries, tenths);
    if (check.accepted && !intervalChanges && !request.delayOn) {
        check.delayOnSamples = block.delayOn;
        check.delayOnSeconds = DelaySamplesToSeconds(tenths, block.delayOn);
    }
    if (check.accepted && !intervalChanges && !request.delayOff) {
        check.delayOffSamples = block.delayOff;
        check.delayOffSeconds = DelaySamplesToSeconds(tenths, block.delayOff);
    }
    plan.check = check;
    return plan;
}

// The rate goes out before the thresholds because their delays are counted in samples of that
// rate. A failed write is reported and later steps still run, apart from those that depend on it.
ConfigureOutcome WriteSettings(PelkUSB& usb, const SettingsPlan& plan, const SettingsMessageSink& sink) {
    const ConfigureRequest& request = plan.request;
    ConfigureOutcome out;
    out.intervalTenths = plan.intervalTenths;
    out.sampleRateCode = plan.sampleRateCode;
    out.pressureUnit = plan.pressureUnit;
    auto notice = [&](const char* text) {
        out.writeFailed = true;
        sink(Notice(text));
    };
    // Asking for either value sends both; the plan fills in the meter's own value for the one not
    // given. The unit is tried only after the rate was taken, and one notice covers both.
    if (request.intervalTenths || request.pressureUnit) {
        out.rateSent = usb.SetSampleRate(out.sampleRateCode);
        out.unitSent = out.rateSent && usb.SetPressureUnit(out.pressureUnit);
        if (!out.unitSent) notice(kTextDownloadFailed);
    }
    if (request.clock) {
        const ClockBytes& c = *request.clock;
        bool sent = true;
        if (request.setTime) {
            const std::uint8_t time[4] = {c[kClockSeconds], c[kClockMinutes], c[kClockHours],
                                          c[kClockFourth]};
            if (!usb.SetClockTime(time)) {
                sent = false;
                notice(kTextClockFailed);
            }
        }
        // Tried even if the time failed; clockSent is true only when no requested clock write
        // failed.
        if (request.setDate) {
            const std::uint8_t date[3] = {c[kClockDay], c[kClockMonth], c[kClockYear]};
            if (!usb.SetClockDate(date)) {
                sent = false;
                notice(kTextClockFailed);
            }
        }
        out.clockSent = sent;
    }
    if (plan.check) {
        out.check = plan.check;
        for (const SettingsMessage& m : plan.check->messages) sink(m);
        // By now the rate, unit and clock may already be on the meter. Returning here also skips
        // the automatic logging switch.
        if (!plan.check->accepted) {
            out.refused = true;
            return out;
        }
        // A changed interval comes from the request, so the failed rate has already raised a
        // notice above and none is added here.
        if (plan.intervalChanges && !out.rateSent) {
            // Converted for a rate the meter does not have.
            out.thresholdsHeldBack = true;
            out.writeFailed = true;
        } else {
            out.flowOnSent = usb.SetFlowOnThreshold(plan.check->flowOn, plan.check->delayOnSamples);
            if (!out.flowOnSent) notice(kTextThresholdFailed);
            // The off threshold is tried even when the on threshold failed, so two notices can
            // follow.
            out.flowOffSent = usb.SetFlowOffThreshold(plan.check->flowOff, plan.check->delayOffSamples);
            if (!out.flowOffSent) notice(kTextThresholdFailed);
        }
    }
    if (request.autoLogging) {
        out.autoLoggingSent = usb.SetAutoLogging(*request.autoLogging);
        if (!out.autoLoggingSent) notice(kTextAutoLoggingFailed);
    }
    return out;
}

ConfigureRequest DialogRequest(const SettingsEdit& edit, bool autoLoggingOn,
                               const AutoLoggingEntries& entries) {
    ConfigureRequest request;
    // Interval and unit are filled in unconditionally, so an upload sends them even if the user
    // changed neither.
    request.intervalTenths = edit.intervalTenths;
    request.pressureUnit = edit.pressureUnit;
    if (edit.timeChanged || edit.dateChanged) {
        request.clock = edit.clock;
        request.setTime = edit.timeChanged;
        request.setDate = edit.dateChanged;
    }
    if (edit.autoLoggingChanged) {
        request.flowOn = entries.flowOn;
        request.delayOn = entries.delayOn;
        request.flowOff = entries.flowOff;
        request.delayOff = entries.delayOff;
        // The logging switch shares the thresholds' flag: without autoLoggingChanged, a new
        // autoLoggingOn is not sent.
        request.autoLogging = autoLoggingOn;
    }
    return request;
}

ConfigureOutcome UploadSettings(PelkUSB& usb, SettingsEdit& edit, bool autoLoggingOn,
                                const AutoLoggingEntries& entries, const SettingsMessageSink& sink) {
    const SettingsPlan plan = PlanSettings(edit.meterBlock, DialogRequest(edit, autoLoggingOn, entries));
    const ConfigureOutcome out = WriteSettings(usb, plan, sink);
    // Cleared whatever the outcome, so a later upload sends the clock only after another edit to
    // it.
    edit.timeChanged = edit.dateChanged = false;
    // After a refusal or held-back thresholds the edit keeps its old values and its flag, so the
    // next upload includes the thresholds again.
    if (out.check && out.check->accepted && !out.thresholdsHeldBack) {
        edit.flowOn = out.check->flowOn;
        edit.flowOff = out.check->flowOff;
        edit.delayOnSamples = out.check->delayOnSamples;
        edit.delayOffSamples = out.check->delayOffSamples;
        edit.autoLoggingChanged = false;
    }
    return out;
}
