/*
 * Checks the editing side of the meter settings: validating typed thresholds and delays, stepping
 * and showing BCD clock registers, converting sample intervals, and the transfers that read or
 * upload an edit. The first tests call plain functions on tables of values. The upload tests run a
 * PelkUSB against a simulated meter, collect messages through a sink and compare the control
 * transfers. An edit starts from a block and clock bytes, its change flags decide which optional
 * writes follow the rate and pressure unit, and the upload clears or keeps those flags according
 * to the outcome.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "device/device_conversions.h"
#include "device/pelk_usb.h"
#include "device/settings_edit.h"
#include "standin_fixture.h"

namespace {
SettingsMessage Warn(const char* text) { return {SettingsMessageKind::Warning, text, kMessageTitle}; }
// A refused number shows the rejected entry itself as the title, hence the parameter; other
// refusals use the common title.
SettingsMessage Refuse(const char* text, const char* title = kMessageTitle) {
    return {SettingsMessageKind::Refusal, text, title};
}
} // namespace

TEST(AutoLoggingCheck, TableOfEntries) {
    struct Case {
        const char* name;
        int tenths;
        AutoLoggingEntries entries; // flow-on, delay-on, flow-off, delay-off
        std::vector<SettingsMessage> messages;
        bool accepted;
        // Refused rows leave these at zero because the loop skips them. A delay is cut to whole
        // samples and then turned back into seconds: 11 s at a 3 s interval gives 3 samples, which
        // is 9 s.
        int onSamples = 0, offSamples = 0, onSeconds = 0, offSeconds = 0;
    };
    // Thresholds warn from 2001 and delays from 4001, and neither warning blocks acceptance. In
    // the last row 65535 samples of 0.1 s are 6553.5 s, reported as 6553.
    const Case cases[] = {
        {"1 s interval refuses a 0 s delay",
         10,
         {"100", "0", "50", "5"},
         {Refuse(kTextLowerSampleRate)},
         false},
        {"0.5 s interval takes a 0 s delay", 5, {"100", "0", "50", "0"}, {}, true, 0, 0, 0, 0},
        {"3 s interval, 9 s stays 9", 30, {"100", "9", "50", "9"}, {}, true, 3, 3, 9, 9},
        {"3 s interval, 10 s and 11 s become 9", 30, {"100", "10", "50", "11"}, {}, true, 3, 3, 9, 9},
        {"equal ON and OFF", 10, {"70", "5", "70", "5"}, {}, true, 5, 5, 5, 5},
        {"OFF above ON", 10, {"70", "5", "71", "5"}, {Refuse(kTextOnBelowOff)}, false},
        {"flow-on not a number", 10, {"abc", "5", "x", "5"}, {Refuse(kTextReenterValue, "abc")}, false},
        // Flow-off is parsed before the delays.
        {"flow-off not a number", 10, {"10", "y", "1.5", "5"}, {Refuse(kTextReenterValue, "1.5")}, false},
        {"delay-off empty", 10, {"10", "5", "1", ""}, {Refuse(kTextReenterValue, "")}, false},
        {"signs and spaces", 10, {" +12 ", "5", "-0", "5 "}, {}, true, 5, 5, 5, 5},
        // 16-bit fields: a value that would wrap is refused, not sent changed.
        {"negative threshold", 10, {"100", "5", "-5", "5"}, {Refuse(kTextReenterValue, "-5")}, false},
        {"threshold past 16 bits", 10, {"70000", "5", "5", "5"}, {Refuse(kTextReenterValue, "70000")}, false},
        {"two high thresholds warn twice",
         10,
         {"2500", "5", "2001", "5"},
         {Warn(kTextHighThresholds), Warn(kTextHighThresholds)},
         true,
         5,
         5,
         5,
         5},
        {"2000 is not high", 10, {"2000", "5", "2000", "5"}, {}, true, 5, 5, 5, 5},
        {"warning, then refusal",
         10,
         {"2500", "5", "2600", "5"},
         {Warn(kTextHighThresholds), Warn(kTextHighThresholds), Refuse(kTextOnBelowOff)},
         false},
        {"long delays warn per delay",
         10,
         {"100", "4001", "50", "4000"},
         {Warn(kTextHighDelays)},
         true,
         4001,
         4000,
         4001,
         4000},
        // 65535 s at 0.1 s is 655350 samples: cut to what 16 bits hold.
        {"delay past 16 bits of samples",
         1,
         {"100", "65535", "50", "1"},
         {Warn(kTextHighDelays)},
         true,
         65535,
         10,
         6553,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AutoLoggingCheck check = CheckAutoLogging(c.entries, c.tenths);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.messages, c.messages);
        if (!c.accepted) continue;
        EXPECT_EQ(check.delayOnSamples, c.onSamples);
        EXPECT_EQ(check.delayOffSamples, c.offSamples);
        EXPECT_EQ(check.delayOnSeconds, c.onSeconds);
        EXPECT_EQ(check.delayOffSeconds, c.offSeconds);
    }
}

TEST(ClockEditing, SpinButtonsWrapAndTextsShowBcd) {
    struct Step {
        std::uint8_t displayed;
        int largest;
        bool up;
        std::optional<std::uint8_t> stored;
    };
    // The values are BCD, so a step up from 0x09 gives 0x10 and not 0x0A, and 0x59 wraps to 0x00.
    const Step steps[] = {
        {0x59, 59, true, 0x00},  {0x00, 59, false, 0x59},        {0x09, 59, true, 0x10},
        {0x10, 59, false, 0x09}, {0x23, 23, true, 0x00},         {0x00, 23, false, 0x23},
        {0x22, 23, true, 0x23},  {0x60, 59, true, std::nullopt}, // past the largest: nothing stored
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.displayed);
        EXPECT_EQ(StepClockField(s.displayed, s.largest, s.up), s.stored);
    }
    ClockBytes clock{0x85, 0x07, 0xC9, 0x23, 0x14, 0x05, 0x24, 0};
    EXPECT_EQ(ClockSecondsText(clock), "5"); // oscillator bit dropped, no leading zero
    EXPECT_EQ(ClockMinutesText(clock), "07");
    EXPECT_EQ(ClockHoursText(clock), "9");
    clock[kClockMinutes] = 0x59;
    EXPECT_EQ(ClockMinutesText(clock), "59");
}

TEST(ClockEditing, DatesOfTheRegisters) {
    ClockBytes clock{0, 0, 0, 0, 0x29, 0x02, 0x24, 0};
    EXPECT_EQ(ClockDate(clock), (CalendarDate{2024, 2, 29}));
    clock[kClockYear] = 0x23; // not a leap year
    EXPECT_EQ(ClockDate(clock), std::nullopt);
    clock = {0, 0, 0, 0, 0x00, 0x01, 0x24, 0};
    EXPECT_EQ(ClockDate(clock), std::nullopt);
    clock = {0, 0, 0, 0, 0x1A, 0x01, 0x24, 0};
    EXPECT_EQ(ClockDate(clock), std::nullopt);
    SetClockDate(clock, {2009, 12, 31});
    EXPECT_EQ(clock[kClockDay], 0x31);
    EXPECT_EQ(clock[kClockMonth], 0x12);
    EXPECT_EQ(clock[kClockYear], 0x09);
    SetClockTime(clock, 23, 5, 59);
    EXPECT_EQ(ClockHoursText(clock) + ":" + ClockMinutesText(clock) + ":" + ClockSecondsText(clock),
              "23:05:59");
}

TEST(SampleInterval, SpinSliderAndText) {
    // Intervals run from 1 to 159 tenths. A step stops at either end, and a value already outside,
    // such as 0 or 160, comes back unchanged.
    const std::pair<int, int> up[] = {{1, 2}, {158, 159}, {159, 159}, {0, 0}};
    for (auto [from, to] : up) EXPECT_EQ(StepIntervalTenths(from, true), to) << from;
    const std::pair<int, int> down[] = {{2, 1}, {1, 1}, {159, 158}, {160, 160}};
    for (auto [from, to] : down) EXPECT_EQ(StepIntervalTenths(from, false), to) << from;
    EXPECT_EQ(IntervalText(5), "0.5");
    EXPECT_EQ(IntervalText(100), "10.0");
    EXPECT_EQ(IntervalText(159), "15.9");

    SettingsEdit edit;
    edit.SetIntervalTenths(5);
    // The code falls by 4096 for each second below 0x10000: 0.5 s takes off 0x0800 and gives
    // 0xF800, 3 s gives the 0xD000 used further down.
    EXPECT_EQ(edit.sampleRateCode, 0xF800);
    // Delays go to the meter as sample counts, so a new interval makes the stored counts wrong and
    // they have to be sent again.
    EXPECT_TRUE(edit.autoLoggingChanged);

    // At most one decimal is taken, since the result is whole tenths; a bare point, a minus sign
    // or a number too large for an int is refused.
    const std::pair<const char*, std::optional<int>> texts[] = {
        {"1", 10},
        {"0.5", 5},
        {"15.9", 159},
        {"0.1", 1},
        {"0", std::nullopt},
        {"16", std::nullopt},
        {"1.25", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"1.", std::nullopt},
        {"999999999999", std::nullopt},
    };
    for (auto [text, tenths] : texts) EXPECT_EQ(ParseIntervalSeconds(text), tenths) << text;
}

namespace {
// Only the vendor transfers of a trace (no opens, closes or configuration).
std::string Transfers(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, out;
    // Request type 00 marks the standard requests such as SET_CONFIGURATION; dropping them leaves
    // vendor writes (40) and reads (c0), with the leading word cut off.
    while (std::getline(in, line))
        if (line.rfind("ctrl ", 0) == 0 && line.rfind("ctrl 00 ", 0) != 0) out += line.substr(5) + "\n";
    return out;
}

class Upload : public StandInTest {
protected:
    // What the dialog holds after reading a meter at 3 s and bar.
    static SettingsEdit Edit(std::uint16_t rateCode = 0xD000) {
        SettingsBlock block;
        block.sampleRateCode = rateCode;
        block.pressureUnit = 'b';
        // The seconds are BCD 15 plus the oscillator bit. The uploads send the byte back as it is,
        // which is the 95 in their traces.
        return EditFromBlock(block, {0x80 | 0x15, 0x07, 0x09, 0x23, 0x14, 0x05, 0x24, 0});
    }
    std::vector<SettingsMessage> messages;
    SettingsMessageSink sink = [this](const SettingsMessage& m) { messages.push_back(m); };
};
} // namespace

TEST_F(Upload, SendsRateAndUnitThenChangedClockThenThresholds) {
    AddMeter(1);
    PelkUSB usb;
    SettingsEdit edit = Edit();

    // Reading the trace also empties it, so this call drops the transfers of the setup.
    Trace();
    auto out = UploadSettings(usb, edit, true, {}, sink);
    EXPECT_TRUE(out.SettingsSent());
    EXPECT_EQ(Transfers(Trace()), "40 4 d000 0000 1 500 -> 1\n40 12 0062 0000 1 500 -> 1\n");

    edit.timeChanged = edit.dateChanged = edit.autoLoggingChanged = true;
    out = UploadSettings(usb, edit, true, {"100", "10", "50", "11"}, sink);
    // Each clock transfer packs four registers, the later of a pair in the high byte: 0795 is
    // minutes, then seconds. For the delays, 10 s and 11 s at 3 s are both 3 samples, and the
    // thresholds 100 and 50 appear as 0064 and 0032. Request 3 goes last, after both thresholds.
    EXPECT_EQ(Transfers(Trace()), "40 4 d000 0000 1 500 -> 1\n40 12 0062 0000 1 500 -> 1\n"
                                  "40 27 0795 2309 4 500 -> 4\n40 28 0514 0024 4 500 -> 4\n"
                                  "40 30 0064 0003 4 500 -> 4\n40 31 0032 0003 4 500 -> 4\n"
                                  "40 3 0002 0000 1 500 -> 1\n");
    ASSERT_TRUE(out.check);
    EXPECT_EQ(out.check->delayOffSeconds, 9);
    EXPECT_FALSE(edit.timeChanged || edit.dateChanged || edit.autoLoggingChanged);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Upload, RefusalKeepsTheFlagAndSendsNoThresholds) {
    AddMeter(1);
    PelkUSB usb;
    SettingsEdit edit = Edit();
    edit.timeChanged = edit.autoLoggingChanged = true;
    Trace();
    const auto out = UploadSettings(usb, edit, false, {"abc", "10", "1", "10"}, sink);
    // Rate, unit and the changed clock went out before the check.
    EXPECT_EQ(Transfers(Trace()), "40 4 d000 0000 1 500 -> 1\n40 12 0062 0000 1 500 -> 1\n"
                                  "40 27 0795 2309 4 500 -> 4\n");
    EXPECT_EQ(messages, std::vector<SettingsMessage>{Refuse(kTextReenterValue, "abc")});
    // The flag survives a refusal so that corrected entries are sent on the next upload, while the
    // clock, already written, is not sent again.
    EXPECT_TRUE(edit.autoLoggingChanged);
    EXPECT_FALSE(edit.timeChanged);
    EXPECT_FALSE(out.writeFailed);
}

TEST_F(Upload, EveryFailedWriteHasItsNoticeAndTheRestGoesOn) {
    SimulatedMeter& meter = AddMeter(1);
    // Both tries of each write fail (the transaction repeats once).
    Faults(meter, "on 4 times 2 stall\non 27 stall\non 28 stall\non 30 times 2 stall\n"
                  "on 31 times 2 stall\non 3 times 2 stall\n");
    PelkUSB usb;
    SettingsEdit edit = Edit();
    edit.timeChanged = edit.dateChanged = edit.autoLoggingChanged = true;
    const auto out = UploadSettings(usb, edit, true, {"100", "9", "50", "9"}, sink);
    EXPECT_FALSE(out.SettingsSent());
    EXPECT_TRUE(out.writeFailed);
    std::vector<std::string> texts;
    for (const SettingsMessage& m : messages) {
        EXPECT_EQ(m.kind, SettingsMessageKind::ErrorNotice);
        texts.push_back(m.text);
    }
    // One notice per failed write, in sending order: rate, time, date, ON threshold, OFF
    // threshold, automatic logging. The pressure unit has no fault and so no notice. The
    // thresholds are tried although the rate failed, as this edit still has the rate it was read
    // with.
    EXPECT_EQ(texts,
              (std::vector<std::string>{kTextDownloadFailed, kTextClockFailed, kTextClockFailed,
                                        kTextThresholdFailed, kTextThresholdFailed, kTextAutoLoggingFailed}));
    EXPECT_FALSE(edit.autoLoggingChanged);
}

TEST_F(Upload, AnUnchangedIntervalSendsTheMetersOwnRateCode) {
    AddMeter(1);
    PelkUSB usb;
    // A code that no interval of the slider gives.
    SettingsEdit edit = Edit(0xF123);
    // Setting the interval to the value it already has must not encode it again: the tenths are
    // rounded, so 0xF123 would be replaced by a nearby code.
    edit.SetIntervalTenths(edit.intervalTenths); // the dialog shows it on the slider
    edit.autoLoggingChanged = false;
    Trace();
    UploadSettings(usb, edit, true, {}, sink);
    EXPECT_EQ(Transfers(Trace()), "40 4 f123 0000 1 500 -> 1\n40 12 0062 0000 1 500 -> 1\n");
}

TEST_F(Upload, ThresholdsForARateTheMeterRefusedAreHeldBack) {
    SimulatedMeter& meter = AddMeter(1);
    Faults(meter, "on 4 times 2 stall\n");
    PelkUSB usb;
    SettingsEdit edit = Edit();
    // At 1.9 s the 10 s delay is 5 samples. A meter left at 3 s by the failed rate write would
    // wait 15 s for them, so the thresholds must not go out.
    edit.SetIntervalTenths(19);
    Trace();
    const auto out = UploadSettings(usb, edit, true, {"100", "3", "50", "10"}, sink);
    const std::string sent = Transfers(Trace());
    EXPECT_EQ(sent.find("40 30 "), std::string::npos) << sent;
    EXPECT_EQ(sent.find("40 31 "), std::string::npos) << sent;
    EXPECT_TRUE(out.thresholdsHeldBack);
    EXPECT_TRUE(out.writeFailed);
    EXPECT_TRUE(edit.autoLoggingChanged); // the next press tries again
}

TEST_F(Upload, ReadingTheMeterForEditing) {
    AddMeter(1);
    PelkUSB usb;
    AppSettings settings;
    Trace();
    const MeterSettingsRead read = ReadMeterSettings(usb, settings, true);
    ASSERT_TRUE(read.block);
    ASSERT_TRUE(read.clock);
    EXPECT_EQ(settings.firmwareVersion, 0x0403);
    // The firmware word comes first because it decides the block length. The high byte of the
    // index carries the byte count: 0x2900 asks for 0x29, which is 41.
    EXPECT_EQ(Transfers(Trace()), "c0 41 0000 0000 2 500 -> 2\nc0 23 0000 2900 41 1000 -> 41\n"
                                  "c0 26 0000 0000 8 500 -> 8\n40 29 ab00 0000 2 100 -> 2\n");
    const SettingsEdit edit = EditFromBlock(*read.block, *read.clock);
    EXPECT_EQ(edit.intervalTenths, SampleRateCodeToTenths(read.block->sampleRateCode));
    EXPECT_FALSE(edit.autoLoggingChanged);

    standin::Bus::Get().Reset(); // no meter
    PelkUSB none;
    // A value other than zero, so that the check below shows the failed read resetting it.
    settings.firmwareVersion = 7;
    const MeterSettingsRead nothing = ReadMeterSettings(none, settings, true);
    EXPECT_FALSE(nothing.block);
    EXPECT_EQ(settings.firmwareVersion, 0);
}
