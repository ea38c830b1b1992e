// The download without a window, against the simulated meter on the stand-in.
#include <gtest/gtest.h>

#include "crafted_image.h"
#include "meter/meter_download.h"
#include "sim/meter/meter_image.h"
#include "standin_fixture.h"

namespace {

class Download : public StandInTest {
protected:
    SimulatedMeter& AddImage(std::vector<std::uint8_t> image, std::uint16_t firmware) {
        SimulatedMeter::Options options;
        options.firmware = firmware;
        meters.push_back(std::make_unique<SimulatedMeter>(clock, std::move(image), options));
        standin::Bus::Get().AttachMeter(1, *meters.back());
        return *meters.back();
    }
    MeterDownload Run() {
        read.clear();
        startedWith = -1;
        DownloadProgress progress{
            [this](unsigned n) { startedWith = static_cast<int>(n); },
            [this](std::size_t bytes, std::size_t total) { read.emplace_back(bytes, total); }};
        return DownloadMeterMemory(usb, settings, progress);
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    PelkUSB usb;
    AppSettings settings;
    std::vector<std::pair<std::size_t, std::size_t>> read; // bytes read, of total
    int startedWith = -1;
};

TEST_F(Download, ReadsBlockTableAndSampleAreaOnly) {
    ImagePlan plan = DemoImagePlan();
    plan.settings.flowUnitCode = 4; // m3/h
    const std::vector<std::uint8_t> image = *BuildImage(plan, nullptr);
    AddImage(image, 0x0403);
    const MeterDownload d = Run();
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    EXPECT_EQ(settings.firmwareVersion, 0x0403);
    EXPECT_EQ(settings.flowUnit, 2);
    EXPECT_EQ(settings.serialNumber, 1001);
    EXPECT_EQ(startedWith, 3);
    // Progress by the chunk, up to every byte read of the table and the samples.
    ASSERT_FALSE(read.empty());
    for (std::size_t i = 1; i < read.size(); ++i) EXPECT_GT(read[i].first, read[i - 1].first);
    EXPECT_EQ(read.back().first, read.back().second);
    std::size_t samples = 0;
    for (const Storage& record : d.decoded.records) samples += static_cast<std::size_t>(record.SampleCount());
    EXPECT_EQ(read.back().second, 41 + 3 * 9 + 3 * samples) << "block, table, samples";

    const MemoryDecodeResult expected = DecodeMemoryImage(image, 0x0403, 2);
    ASSERT_EQ(d.decoded.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.decoded.records[i].GetTitle(), expected.records[i].GetTitle());
        EXPECT_EQ(d.decoded.records[i].GetFlows(), expected.records[i].GetFlows());
        EXPECT_EQ(d.decoded.records[i].GetFlowUnit(), 2);
    }
    EXPECT_EQ(d.decoded.records[0].SampleCount(), 900);
    EXPECT_EQ(d.decoded.records[2].SampleCount(), 1800);

    const std::string t = Trace();
    EXPECT_NE(t.find("ctrl c0 41 0000 0000 2 500 -> 2\n"), std::string::npos) << t;
    EXPECT_NE(t.find("ctrl c0 23 0000 2900 41 1000 -> 41\n"), std::string::npos) << t;
    // Table of three entries at 0x1FFE4, 27 bytes.
    EXPECT_NE(t.find("ctrl c0 23 ffe4 1b01 27 1000 -> 27\n"), std::string::npos) << t;
    // Samples from 41 up to the newest end: 8,100 samples, 24,300 bytes.
    const int sampleBytes = 3 * (1800 + 5400 + 900);
    EXPECT_EQ(Count(t, "ctrl c0 23 "), 2 + (sampleBytes + 127) / 128) << t;
    EXPECT_NE(t.find("ctrl c0 23 0029 8000 128 1000 -> 128\n"), std::string::npos);
}

TEST_F(Download, NoEventsReadsNoTable) {
    CraftedImage image(false);
    AddImage(image.bytes, 0x0300);
    const MeterDownload d = Run();
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    EXPECT_TRUE(d.decoded.records.empty());
    // The block, and one chunk of the sample area that shows it erased.
    const std::string t = Trace();
    EXPECT_EQ(Count(t, "ctrl c0 23 "), 2) << t;
    EXPECT_NE(t.find("ctrl c0 23 0015 8000 128 1000 -> 128\n"), std::string::npos) << t;
}

TEST_F(Download, FailedReadsSayWhichAndKeepTheSettings) {
    struct Case {
        const char* faults;
        DownloadStatus status;
    };
    // Transfers: 1 SET_CONFIGURATION of the search, 2 firmware, 3 block,
    // 4 table, 5.. samples (190 chunks for the demo image).
    for (const Case& c : {Case{"at 3 unplug", DownloadStatus::SettingsReadFailed},
                          Case{"at 4 unplug", DownloadStatus::TableReadFailed},
                          Case{"at 100 unplug", DownloadStatus::SamplesReadFailed},
                          Case{"at 194 stall", DownloadStatus::SamplesReadFailed},
                          Case{"at 5 short 100", DownloadStatus::SamplesReadFailed}}) {
        SCOPED_TRACE(c.faults);
        standin::Bus::Get().Reset();
        meters.clear();
        settings = AppSettings{};
        SimulatedMeter& meter = AddImage(*BuildImage(DemoImagePlan(), nullptr), 0x0403);
        Faults(meter, c.faults);
        PelkUSB fresh;
        DownloadProgress none;
        const MeterDownload d = DownloadMeterMemory(fresh, settings, none);
        EXPECT_EQ(d.status, c.status);
        EXPECT_TRUE(d.ReadFailed());
        EXPECT_TRUE(d.decoded.records.empty());
        EXPECT_EQ(settings.firmwareVersion, 0x0403);
        EXPECT_EQ(settings.serialNumber, c.status == DownloadStatus::SettingsReadFailed ? 0 : 1001);
    }
}

TEST_F(Download, DamagedTablesBoundEveryRead) {
    // An event count whose table cannot fit: nothing past the block is read.
    CraftedImage count;
    count.Count(0xFFFF);
    AddImage(count.bytes, 0x0403);
    MeterDownload d = Run();
    EXPECT_EQ(d.status, DownloadStatus::TableUnusable);
    EXPECT_FALSE(d.ReadFailed());
    EXPECT_TRUE(d.decoded.tableNotFound);
    EXPECT_EQ(Count(Trace(), "ctrl c0 23 "), 1);

    // A newest end beyond the memory: the sample area ends at the older event.
    standin::Bus::Get().Reset();
    meters.clear();
    CraftedImage ends;
    ends.Events({0xFFFFFF, 41 + 300});
    ends.FillSamples(41 + 300);
    AddImage(ends.bytes, 0x0403);
    PelkUSB fresh;
    d = DownloadMeterMemory(fresh, settings);
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    ASSERT_EQ(d.decoded.records.size(), 1u);
    EXPECT_EQ(d.decoded.records[0].SampleCount(), 100);
    EXPECT_EQ(d.decoded.problems.size(), 1u);
    const std::string t = Trace();
    EXPECT_NE(t.find("ctrl c0 23 0129 2c00 44 1000 -> 44\nclose\n"), std::string::npos) << t;
}

TEST_F(Download, ShortFirmwareReplyIsRepeatedAndAnUnreadWordFailsTheDownload) {
    // Transfer 2 is the firmware word. Taken for "no reply", it would select
    // the 21-byte layout on a 41-byte meter.
    AddImage(*BuildImage(DemoImagePlan(), nullptr), 0x0403);
    Faults(*meters.back(), "at 2 short 1");
    MeterDownload d = Run();
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    EXPECT_EQ(settings.firmwareVersion, 0x0403);
    EXPECT_FALSE(d.decoded.Damaged());
    const MemoryDecodeResult expected = DecodeMemoryImage(*BuildImage(DemoImagePlan(), nullptr), 0x0403, 0);
    ASSERT_EQ(d.decoded.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.decoded.records[i].GetSerialNumber(), 1001);
        EXPECT_EQ(d.decoded.records[i].GetVolumes(), expected.records[i].GetVolumes());
    }

    // Short on the repeat too: the word is unknown, so nothing else is read.
    standin::Bus::Get().Reset();
    meters.clear();
    settings = AppSettings{};
    AddImage(*BuildImage(DemoImagePlan(), nullptr), 0x0403);
    Faults(*meters.back(), "on 41 times 2 short 1");
    PelkUSB fresh;
    d = DownloadMeterMemory(fresh, settings);
    EXPECT_EQ(d.status, DownloadStatus::FirmwareReadFailed);
    EXPECT_TRUE(d.ReadFailed());
    EXPECT_TRUE(d.decoded.records.empty());
    EXPECT_EQ(Count(Trace(), "ctrl c0 23 "), 0);
}

TEST_F(Download, OldestEndOffTheSampleGridMarksTheTableDamaged) {
    // A 41-byte layout behind a firmware word that selects 21 bytes: the
    // events decode, but with a wrong start, so nothing may be erased.
    AddImage(*BuildImage(DemoImagePlan(), nullptr), 0x0300);
    MeterDownload d = Run();
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    EXPECT_TRUE(d.decoded.misaligned);
    EXPECT_TRUE(d.decoded.Damaged());
    EXPECT_EQ(d.decoded.records.size(), 3u);
    Trace();
    EXPECT_EQ(EraseAfterDownload(usb, d), EraseAfterDownloadStatus::Damaged);
    EXPECT_EQ(Trace().find("ctrl 40 13 "), std::string::npos);
    EXPECT_FALSE(meters[0]->Memory()[2] == 0 && meters[0]->Memory()[3] == 0);
}

TEST_F(Download, EraseOnlyWhenTheMeterStillHoldsWhatWasDownloaded) {
    SimulatedMeter& meter = AddImage(*BuildImage(DemoImagePlan(), nullptr), 0x0403);
    MeterDownload d = Run();
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    // Logging started and stopped while the user thought: a fourth event.
    ASSERT_TRUE(usb.SetLogging(true));
    clock.Advance(5000);
    ASSERT_TRUE(usb.SetLogging(false));
    Trace();
    EXPECT_EQ(EraseAfterDownload(usb, d), EraseAfterDownloadStatus::MeterChanged);
    EXPECT_EQ(Trace().find("ctrl 40 13 "), std::string::npos);
    EXPECT_EQ(meter.Memory()[2], 4);

    // The same count with a different newest entry is a change too.
    MeterDownload stale = Run();
    ASSERT_EQ(stale.status, DownloadStatus::Ok);
    stale.newestEntry[0] ^= 1;
    EXPECT_EQ(EraseAfterDownload(usb, stale), EraseAfterDownloadStatus::MeterChanged);

    // A check that cannot read erases nothing.
    d = Run();
    meter.Unplug();
    EXPECT_EQ(EraseAfterDownload(usb, d), EraseAfterDownloadStatus::CheckFailed);
    EXPECT_EQ(Trace().find("ctrl 40 13 "), std::string::npos);
    meter.Replug();

    d = Run();
    Trace();
    EXPECT_EQ(EraseAfterDownload(usb, d), EraseAfterDownloadStatus::Erased);
    const std::string t = Trace();
    EXPECT_NE(t.find("ctrl c0 23 0000 2900 41 1000 -> 41\nclose\nopen\nctrl c0 23 ffdb 0901 9 1000 -> 9\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("ctrl 40 13 "), std::string::npos) << t;
    EXPECT_EQ(meter.Memory()[2], 0);
}

} // namespace
