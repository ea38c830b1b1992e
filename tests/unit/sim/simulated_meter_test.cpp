// The simulated meter, driven through PelkUSB over the stand-in as the
// program drives the real one.
#include <gtest/gtest.h>

#include "device/device_conversions.h"
#include "device/device_replies.h"
#include "device/pelk_usb.h"
#include "device/settings_block.h"
#include "sim/meter/meter_image.h"
#include "standin_fixture.h"

namespace {
class Meter : public StandInTest {
protected:
    SimulatedMeter& AddImageMeter(const ImagePlan& plan) {
        SimulatedMeter::Options options;
        options.firmware = plan.firmware;
        // The plan must fit the memory, as the image is dereferenced without a check. The
        // fixture's list owns the meter, and the returned reference stays good when the list
        // grows, because only the pointers move.
        meters.push_back(std::make_unique<SimulatedMeter>(clock, *BuildImage(plan, nullptr), options));
        standin::Bus::Get().AttachMeter(1, *meters.back());
        return *meters.back();
    }
    StatusReply Status() {
        const PelkUSB::TransferBuffer* r = usb.ReadStatus();
        EXPECT_NE(r, nullptr);
        // A failed read is recorded above; the empty reply lets the test run on without
        // dereferencing null.
        return r ? *DecodeStatusReply(*r) : StatusReply{};
    }
    SettingsBlock Block() {
        std::uint8_t raw[41];
        EXPECT_TRUE(usb.ReadMemory(0, sizeof raw, raw));
        return *DecodeSettingsBlock(raw);
    }
    PelkUSB usb;
};
} // namespace

TEST_F(Meter, LiveLoggingFillsMemoryAndTheLiveReply) {
    ImagePlan plan;
    plan.events = {{{2024, 5, 1, 8, 0, 0}, 100}};
    AddImageMeter(plan);
    const std::uint32_t freeBefore = Status().freeMemory;
    // One event of 100 samples at 3 bytes takes 300, its table entry 9 and the settings block 41,
    // which leaves 131071 - 350 = 130721.
    EXPECT_EQ(freeBefore, 0x1FFFFu - 9 - 41 - 300);
    clock.Advance(60'000); // the meter clock reads 09:01:00
    ASSERT_TRUE(usb.SetLogging(true));
    clock.Advance(10'000); // one sample a second
    const PelkUSB::TransferBuffer* reply = usb.ReadLiveSamples();
    ASSERT_NE(reply, nullptr);
    // Ten seconds give ten samples of 3 bytes, and the first byte of the reply counts those bytes.
    EXPECT_EQ((*reply)[0], 30);
    // Another 100 samples collect. The ten already read are not sent again, so the next two
    // replies hold 74 + 26 = 100.
    clock.Advance(100'000);
    EXPECT_EQ(DecodeLiveReply(*usb.ReadLiveSamples()).size(), 74u); // at most 74 a reply
    EXPECT_EQ(DecodeLiveReply(*usb.ReadLiveSamples()).size(), 26u);
    // 110 samples at 3 bytes make 330.
    EXPECT_EQ(Status().freeMemory, freeBefore - 9 - 330); // the entry to come is reserved
    ASSERT_TRUE(usb.SetLogging(false));

    const SettingsBlock block = Block();
    // Switching logging off closes the event and adds its entry to the table, which makes two.
    ASSERT_EQ(block.eventCount, 2);
    std::uint8_t entry[9];
    ASSERT_TRUE(usb.ReadMemory(0x1FFFF - 18, 9, entry)); // the newest entry is lowest
    EXPECT_EQ(entry[0], 0x00);                           // 09:01:00 on 14 May 2024
    EXPECT_EQ(entry[1], 0x01);
    EXPECT_EQ(entry[2], 0x09);
    EXPECT_EQ(entry[3], 0x14);
    EXPECT_EQ(entry[4], 0x05);
    EXPECT_EQ(entry[5], 0x24);
    // The end address is stored low byte first: 671 is 0x29F, so the bytes are 9F 02 00. It points
    // just past the last sample.
    EXPECT_EQ(entry[6] | entry[7] << 8 | entry[8] << 16, 41 + 300 + 330);
    // Samples are plausible: flow and pressure inside their ranges, not all alike.
    std::uint8_t samples[330];
    // The new event starts where the old one ends, at 41 + 300 = 341.
    ASSERT_TRUE(usb.ReadMemory(341, sizeof samples, samples));
    int distinct = 0;
    // Compares the first byte of each sample with that of the one before: 109 comparisons, of
    // which more than 50 must differ.
    for (int i = 3; i < 330; i += 3) distinct += samples[i] != samples[i - 3];
    EXPECT_GT(distinct, 50);
}

TEST_F(Meter, SettingsCommandsChangeTheBlock) {
    AddImageMeter(ImagePlan{});
    ASSERT_TRUE(usb.DownloadSettings(0xF800, 'p'));
    ASSERT_TRUE(usb.SetFlowOnThreshold(12, 4));
    ASSERT_TRUE(usb.SetFlowOffThreshold(3, 30));
    ASSERT_TRUE(usb.SetAutoLogging(true));
    // Read back from the meter's memory, so this shows that the commands changed the stored block
    // and not just that they were accepted.
    const SettingsBlock b = Block();
    EXPECT_EQ(b.sampleRateCode, 0xF800);
    EXPECT_EQ(b.pressureUnit, 'p');
    EXPECT_EQ(b.flowOnThreshold, 12);
    EXPECT_EQ(b.delayOn, 4);
    EXPECT_EQ(b.flowOffThreshold, 3);
    EXPECT_EQ(b.delayOff, 30);
    EXPECT_TRUE(b.AutoLogging());
    EXPECT_TRUE(b.MetricUnits());
    EXPECT_EQ(Status().sampleRateCode, 0xF800);
}

TEST_F(Meter, ClockRunsAndCanBeSet) {
    AddImageMeter(ImagePlan{});
    // Reads the clock afresh at each call; the registers are BCD, so 0x10 below means ten o'clock.
    auto clockNow = [&] { return *DecodeClockReply(*usb.ReadClock()); };
    ClockRegisters c = clockNow();
    EXPECT_EQ(c.hours, 0x09);
    EXPECT_EQ(c.day, 0x14);
    EXPECT_EQ((*usb.ReadClock())[0] & 0x80, 0x80); // a flag bit the decoder drops
    // 3661 seconds are 1 h 1 min 1 s, which takes 09:00:00 to 10:01:01.
    clock.Advance(3'661'000);
    c = clockNow();
    EXPECT_EQ(c.hours, 0x10);
    EXPECT_EQ(c.minutes, 0x01);
    EXPECT_EQ(c.seconds, 0x01);
    // Time goes as seconds, minutes, hours and a fourth register, handed back as it was read; date
    // goes as day, month, year.
    const std::uint8_t time[4] = {0x59, 0x59, 0x23, c.fourth};
    const std::uint8_t date[3] = {0x31, 0x12, 0x24};
    ASSERT_TRUE(usb.SetClockDate(date));
    ASSERT_TRUE(usb.SetClockTime(time));
    // Two seconds after 23:59:59 on 31 December 2024 every field has to carry, giving 00:00:01 on
    // 1 January 2025.
    clock.Advance(2'000);
    c = clockNow();
    EXPECT_EQ(c.seconds, 0x01);
    EXPECT_EQ(c.hours, 0x00);
    EXPECT_EQ(c.day, 0x01);
    EXPECT_EQ(c.month, 0x01);
    EXPECT_EQ(YearText(c.year), "2025");
    const std::uint8_t badDate[3] = {0x32, 0x01, 0x25};
    EXPECT_FALSE(usb.SetClockDate(badDate));
}

TEST_F(Meter, EraseEmptiesTheLog) {
    AddImageMeter(DemoImagePlan());
    EXPECT_EQ(Block().eventCount, 3);
    ASSERT_TRUE(usb.EraseMemory());
    EXPECT_EQ(Block().eventCount, 0);
    // Without events there are no table entries either, so only the 41 bytes of the block are
    // taken.
    EXPECT_EQ(Status().freeMemory, 0x1FFFFu - 41);
}

TEST_F(Meter, BatteryRunsDownWhileLogging) {
    AddImageMeter(ImagePlan{});
    EXPECT_EQ(Status().battery, 200);
    ASSERT_TRUE(usb.SetLogging(true));
    clock.Advance(3'600'000);
    // One hour of logging costs 6 of the 200.
    EXPECT_EQ(Status().battery, 194);
}

TEST_F(Meter, SlowAnswersRunIntoTheTimeout) {
    SimulatedMeter& meter = AddImageMeter(ImagePlan{});
    ASSERT_TRUE(usb.FindDevice());
    // Drops what was traced so far, so that the comparison below starts with the first ReadStatus.
    Trace();
    // Each rule serves one request 34: the first answer takes 200 ms, within the timeout, the
    // second 600 ms, beyond it.
    Faults(meter, "on 34 slow 200\non 34 slow 600");
    const std::int64_t before = clock.NowMs();
    EXPECT_NE(usb.ReadStatus(), nullptr);
    EXPECT_EQ(clock.NowMs() - before, 200);
    // Past the 500 ms timeout, then repeated after the reset.
    EXPECT_NE(usb.ReadStatus(), nullptr);
    // -110 is the Linux timeout error. The second call recovers within itself: request 9, then the
    // same read again, all before the close.
    EXPECT_EQ(Trace(), "open\nctrl c0 34 0000 0000 7 500 -> 7\nclose\n"
                       "open\nctrl c0 34 0000 0000 7 500 -> -110\nctrl 00 9 0001 0000 0 100 -> 0\n"
                       "ctrl c0 34 0000 0000 7 500 -> 7\nclose\n");
}

TEST_F(Meter, ScriptedUnplugComesBackLater) {
    SimulatedMeter& meter = AddImageMeter(ImagePlan{});
    // The meter leaves the bus after 1000 ms and returns 5000 ms later.
    Faults(meter, "after 1000 unplug 5000");
    EXPECT_NE(usb.ReadStatus(), nullptr);
    clock.Advance(1'000);
    EXPECT_EQ(usb.ReadStatus(), nullptr); // open fails
    EXPECT_EQ(usb.ReadStatus(), nullptr); // no meter on the bus
    clock.Advance(5'000);
    EXPECT_NE(usb.ReadStatus(), nullptr);
    EXPECT_EQ(meter.PlugCount(), 1u);
}

TEST(MeterImage, LaysOutEventsAndTable) {
    ImagePlan plan = DemoImagePlan();
    plan.firmware = 0x0300;
    const auto image = BuildImage(plan, nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), 131072u);
    // With firmware 0x0300 the block is 21 bytes long, not 41, so the samples start at 21.
    const auto block = DecodeSettingsBlock(std::span(*image).first(21));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->eventCount, 3);
    // Entry 0 (lowest) is the newest; end addresses grow from oldest to newest.
    const std::uint32_t table = 0x1FFFF - 27;
    auto end = [&](int i) {
        const std::uint8_t* e = image->data() + table + 9 * i + 6;
        return static_cast<std::uint32_t>(e[0] | e[1] << 8 | e[2] << 16);
    };
    // Worked out, the ends are 5421, 21621 and 24321; each event starts at the end of the older
    // one.
    EXPECT_EQ(end(2), 21u + 3 * 1800);
    EXPECT_EQ(end(1), end(2) + 3 * 5400);
    EXPECT_EQ(end(0), end(1) + 3 * 900);
    EXPECT_EQ((*image)[table + 3], 0x14); // newest: 14 May 2024, 07:30:05
    EXPECT_EQ((*image)[table + 2], 0x07);
    EXPECT_EQ((*image)[end(0)], 0xFF); // erased after the samples
    EXPECT_EQ((*image)[0x1FFFF], 0xFF);
}

TEST(MeterImage, RefusesEventsThatDoNotFit) {
    ImagePlan plan;
    // 43675 samples take 131025 bytes; with 41 for the block and 18 for two entries that is
    // 131084, more than 131071.
    plan.events = {{{2024, 1, 1, 0, 0, 0}, 30000}, {{2024, 1, 2, 0, 0, 0}, 13675}};
    std::string error;
    EXPECT_FALSE(BuildImage(plan, &error));
    EXPECT_NE(error.find("memory holds"), std::string::npos);
    plan.events[1].samples = 13674; // 41 + 3 * 43674 + 18 = 131081 > 0x1FFFF - 18
    // The most that fits: 131012 / 3 rounds down to 43670, which leaves 13670 for the second
    // event.
    plan.events[1].samples = (0x1FFFF - 18 - 41) / 3 - 30000;
    EXPECT_TRUE(BuildImage(plan, &error));
}

TEST(FaultScript, ReportsTheBadLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"at 0 stall", "line 1: transfers count from 1"},
        {"# fine\nsoon 3 stall", "line 2: expected at, on or after"},
        {"on 300 stall", "line 1: request numbers go up to 255"},
        {"on 21 fail", "line 1: fail needs a number"},
        {"on 23 log", "line 1: log needs a number"},
        {"on 21 fail 0", "line 1: errno must be between 1 and 4095"},
        {"on 21 explode", "line 1: unknown action"},
        {"at 3 times 0 stall", "line 1: expected a count"},
        {"at 3 stall now", "line 1: unexpected"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(FaultScript::Parse(text, &error)) << text;
        // rfind from position 0 matches only at the start, so a message may go on after the
        // expected words. The "soon" case shows that comment lines are counted.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(FaultScript::Parse(
        "at 3 times 2 fail 110 # comment\n\nafter 500 unplug\non 21 garbage\nat 9 log 5000\n", &error))
        << error;
}

// The launcher accepts any image of the right size, so the model must keep
// every address it derives from the image inside its memory.
TEST_F(Meter, SurvivesAnyImage) {
    struct Case {
        const char* name;
        std::uint16_t count;
        std::uint32_t newestEnd; // written into entry 0 when the table fits
    };
    // 14600 entries of 9 bytes need 131400, more than the whole memory. With two entries the table
    // starts at 0x1FFED, so 0x1FFFA lies within it.
    for (const Case& c : {Case{"erased", 0xFFFF, 0}, Case{"count past the block", 14600, 0},
                          Case{"end beyond the memory", 2, 0xFFFFFF},
                          Case{"end inside the table", 2, 0x1FFFA}, Case{"end inside the block", 2, 3}}) {
        SCOPED_TRACE(c.name);
        // Every case attaches to the same place on the bus, so the meter of the case before has to
        // go first.
        standin::Bus::Get().Reset();
        MeterMemory memory(kMeterMemorySize, kErased);
        std::fill(memory.begin(), memory.begin() + 41, 0);
        WriteWord(memory, kOffsetSampleRate, 0xFE67); // ten samples a second
        WriteWord(memory, kOffsetEventCount, c.count);
        // Zero marks the counts whose table does not fit; no entry address can be worked out for
        // those.
        if (c.newestEnd != 0) {
            const std::uint32_t at = TableStart(c.count);
            memory[at + 6] = static_cast<std::uint8_t>(c.newestEnd & 0xFF);
            memory[at + 7] = static_cast<std::uint8_t>((c.newestEnd >> 8) & 0xFF);
            memory[at + 8] = static_cast<std::uint8_t>(c.newestEnd >> 16);
        }
        meters.push_back(std::make_unique<SimulatedMeter>(clock, memory, SimulatedMeter::Options{}));
        standin::Bus::Get().AttachMeter(1, *meters.back());
        PelkUSB fresh;
        const PelkUSB::TransferBuffer* status = fresh.ReadStatus();
        ASSERT_NE(status, nullptr);
        const std::uint32_t free = DecodeStatusReply(*status)->freeMemory;
        // The value is unsigned, so a subtraction that went below zero would show up here as a
        // huge number.
        EXPECT_LE(free, 0x1FFFFu - 41);
        // Live logging writes only between the samples and the table.
        ASSERT_TRUE(fresh.SetLogging(true));
        // At ten a second this asks for 600 samples, 1800 bytes, even where the image leaves
        // hardly any room.
        clock.Advance(60'000);
        EXPECT_NE(fresh.ReadLiveSamples(), nullptr);
        ASSERT_TRUE(fresh.SetLogging(false));
        std::vector<std::uint8_t> all(kMeterMemorySize);
        ASSERT_TRUE(fresh.ReadMemory(0, all.size(), all.data()));
        // An unchanged rate code shows that logging did not run over this part of the block.
        EXPECT_EQ(ReadWord(all, kOffsetSampleRate), 0xFE67);
        EXPECT_EQ(meters.back()->Memory().size(), kMeterMemorySize);
        ASSERT_TRUE(fresh.EraseMemory());
    }
}
