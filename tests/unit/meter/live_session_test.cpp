#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "device/device_replies.h"
#include "meter/live_session.h"
#include "sim/meter/flow_profile.h"
#include "standin_fixture.h"

namespace {

// A meter with a real settings block, and a fresh journal folder.
class LiveSessionTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // The process id and the test name keep tests running in parallel out of each other's
        // folder. JournalCount and LeftoverJournalPath depend on that, since they look at whatever
        // the folder holds.
        dir = ::testing::TempDir() + "pmx-live-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        StandInTest::TearDown();
    }

    // Builds the meter's memory from the given settings, with the block form that the firmware
    // version calls for, and puts the meter on the bus. The fixture keeps the meter through a
    // unique_ptr, so the returned reference stays good when the vector grows.
    SimulatedMeter& AddBlockMeter(const MeterSettings& s, std::uint16_t firmware = 0x0403) {
        SimulatedMeter::Options options;
        options.firmware = firmware;
        meters.push_back(std::make_unique<SimulatedMeter>(clock, ErasedMemory(s, firmware), options));
        standin::Bus::Get().AttachMeter(1, *meters.back());
        return *meters.back();
    }

    // The record the meter's first n live samples make.
    static Storage Expected(const Storage& like, int n, const MeterSettings& s) {
        // Date, interval and units are copied from the record under test, so a comparison with the
        // result is about the samples and not about these header values.
        Storage expected(like.GetDateTimeText(), like.GetSampleIntervalMs(), like.GetMetricUnits(), 0,
                         like.GetFlowUnit(), 1);
        expected.SetCalibration(s.pressureZero, s.pressureScale, s.pressureFineScale, s.pressureUnit);
        // The rate code counts up towards 65536 in steps of 1/4096 s. 0xF000 leaves 4096 steps,
        // which is 1 s; 0xE000 leaves 8192, which is 2 s.
        const double seconds = (65536 - s.sampleRateCode) / 4096.0;
        for (int i = 0; i < n; ++i) {
            // The index starts at 0 and has no gaps, so a record matches only if the session lost,
            // repeated or reordered none of the first n samples. The three bytes go through the
            // same DecodeRawSample step a sample from memory would need.
            const auto b =
                ProfileSample(i, seconds, 1, {s.pressureScale, s.pressureZero, s.pressureFineScale});
            const RawSample r = DecodeRawSample(b[0], b[1], b[2]);
            expected.AddRawSample(r.flow, r.pressure);
        }
        return expected;
    }

    // The series are compared exactly, without a tolerance. Both sides must therefore come from
    // the same raw samples, added in the same order with the same calibration.
    static void ExpectSameSamples(const Storage& a, const Storage& b) {
        EXPECT_EQ(a.GetTimes(), b.GetTimes());
        EXPECT_EQ(a.GetFlows(), b.GetFlows());
        EXPECT_EQ(a.GetPressures(), b.GetPressures());
        EXPECT_EQ(a.GetVolumes(), b.GetVolumes());
    }

    // Takes the first entry of the folder. The folder must exist and hold exactly one file: with
    // none the iterator may not be dereferenced, and with several the order is unspecified.
    std::string LeftoverJournalPath() const {
        return std::filesystem::directory_iterator(dir)->path().string();
    }

    // Counts the journals that a next start would find as left over. One still held by a session
    // or by a LiveJournal object is not among them. A folder that was never made counts as 0.
    static std::size_t JournalCount(const std::string& d) {
        return std::filesystem::exists(d) ? LeftoverLiveJournals(d).size() : 0;
    }

    // 09:05:07 on the computer's clock, whatever its zone.
    const wxDateTime now = wxDateTime(14, wxDateTime::May, 2024, 9, 5, 7);
    std::string dir;
};

TEST_F(LiveSessionTest, StartReadsTheMeterAndMakesTheLiveRecord) {
    MeterSettings s;
    s.serialNumber = 4321;
    s.pressureUnit = 'p';
    s.modelCode = 2;
    AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    settings.flowUnit = 2;
    // Reading the trace also empties it, so this call throws away the traffic so far and the next
    // one returns what Start caused.
    Trace();
    const auto started = session.Start(settings, 3, now, dir);
    ASSERT_EQ(started.status, LiveSession::StartStatus::Started);
    EXPECT_TRUE(started.journalProblem.empty()) << started.journalProblem;
    const std::string trace = Trace();
    // Start needs three transfers in this order, each closed before the next opens: a two-byte
    // read, the 41-byte settings block, and request 5 with value 1, which turns logging on.
    // Searching for the text instead of comparing the whole trace allows other traffic around it.
    EXPECT_NE(
        trace.find("ctrl c0 41 0000 0000 2 500 -> 2\nclose\nopen\nctrl c0 23 0000 2900 41 1000 -> 41\nclose\n"
                   "open\nctrl 40 5 0001 0000 1 500 -> 1\nclose\n"),
        std::string::npos)
        << trace;

    const Storage& r = *started.record;
    // The number in the title is the second argument of Start.
    EXPECT_EQ(r.GetTitle().utf8_string(), "Uživo 3");
    EXPECT_EQ(r.GetDateTimeText(), "14/05/2024 09:05:07");
    EXPECT_EQ(r.GetSampleIntervalMs(), 1000);
    // The flow unit goes from the application's settings into the record. The pressure unit,
    // serial number and firmware version go the other way: Start writes what it read from the
    // meter into the caller's settings.
    EXPECT_EQ(r.GetFlowUnit(), 2);
    EXPECT_EQ(r.GetSerialNumber(), 4321);
    EXPECT_EQ(r.GetPressureOffset(), s.pressureZero);
    EXPECT_EQ(r.GetPressureGainWhole(), s.pressureScale);
    EXPECT_EQ(r.GetPressureGainHundredths(), s.pressureFineScale);
    EXPECT_EQ(r.GetPressureUnit(), 'p');
    EXPECT_EQ(settings.pressureUnit, 'p');
    EXPECT_EQ(settings.serialNumber, 4321);
    EXPECT_EQ(settings.firmwareVersion, 0x0403);
    EXPECT_EQ(JournalCount(dir), 0u) << "held by the session";
    EXPECT_TRUE(session.Active());
    EXPECT_TRUE(meters[0]->Logging());
}

// Half a second between samples, code 0xF800, still gives a timer of 1000 ms, so one tick then
// collects about two samples. The record keeps the true interval of 500 ms.
TEST_F(LiveSessionTest, TimerPeriodIsTheIntervalButAtLeastOneSecond) {
    for (const auto& [code, ms, timer] :
         {std::tuple{0xF000, 1000, 1000}, {0xF800, 500, 1000}, {0xE000, 2000, 2000}}) {
        // SetUp runs once for the whole test, while each pass attaches a new meter in the same
        // place, so the bus is cleared by hand.
        standin::Bus::Get().Reset();
        MeterSettings s;
        s.sampleRateCode = static_cast<std::uint16_t>(code);
        AddBlockMeter(s, 0x0300);
        PelkUSB usb;
        LiveSession session(usb);
        AppSettings settings = DefaultAppSettings();
        const auto started = session.Start(settings, 1, now, "");
        ASSERT_EQ(started.status, LiveSession::StartStatus::Started) << code;
        EXPECT_EQ(started.record->GetSampleIntervalMs(), ms) << code;
        EXPECT_EQ(started.timerMs, timer) << code;
        EXPECT_EQ(started.record->GetSerialNumber(), 0) << "the short block has none";
    }
}

// Start can fail before or after it has read the settings block, and the caller must be able to
// tell which. In both cases there is no record and the session is not active.
TEST_F(LiveSessionTest, StartFailures) {
    {
        PelkUSB usb; // no meter
        LiveSession session(usb);
        AppSettings settings = DefaultAppSettings();
        const auto started = session.Start(settings, 1, now, dir);
        EXPECT_EQ(started.status, LiveSession::StartStatus::NoMeter);
        EXPECT_FALSE(started.settingsApplied);
        EXPECT_FALSE(started.record);
        EXPECT_FALSE(session.Active());
    }
    {
        MeterSettings s;
        s.pressureUnit = 'p';
        SimulatedMeter& meter = AddBlockMeter(s);
        // Request 5 is the one that switches logging. It has to fail twice, because Start gets
        // past a single refusal by its second try.
        Faults(meter, "on 5 times 2 refuse 7\n"); // the transfer and its repeat
        PelkUSB usb;
        LiveSession session(usb);
        AppSettings settings = DefaultAppSettings();
        const auto started = session.Start(settings, 1, now, dir);
        EXPECT_EQ(started.status, LiveSession::StartStatus::LoggingRefused);
        // The block was read before logging was refused, so the caller's settings have already
        // changed even though no session began.
        EXPECT_TRUE(started.settingsApplied);
        EXPECT_EQ(settings.pressureUnit, 'p');
        EXPECT_FALSE(started.record);
        EXPECT_FALSE(session.Active());
        // A start that fails at the last step must not leave an empty journal for the next start
        // to offer.
        EXPECT_EQ(JournalCount(dir), 0u);
    }
}

TEST_F(LiveSessionTest, TicksAppendWhatTheMeterSentAndJournalIt) {
    MeterSettings s;
    AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    auto started = session.Start(settings, 1, now, dir);
    ASSERT_EQ(started.status, LiveSession::StartStatus::Started);
    Storage& record = *started.record;

    // A reply is 223 bytes: one count byte and 222 bytes of samples, at three bytes each 74
    // samples. The ticks therefore add 3, 0, 2 and 74, in total 79, and 26 of the last 100 stay
    // queued in the meter.
    const int perTick[] = {3, 0, 2, 100}; // 100: more than one reply holds (74)
    int total = 0;
    for (int n : perTick) {
        // The default settings sample once a second, so n seconds put n samples in the queue.
        clock.Advance(n * 1000);
        const auto tick = session.Tick(record, 1000);
        ASSERT_TRUE(tick.ok);
        EXPECT_EQ(tick.added, std::min(n, 74));
        total += tick.added;
        EXPECT_TRUE(session.IsLiveRecord(record));
    }
    EXPECT_EQ(record.SampleCount(), total);
    // Elapsed time is counted from the samples received, not from the clock: 79 s here, although
    // the clock has moved 105 s.
    EXPECT_FLOAT_EQ(session.ElapsedSeconds(), static_cast<float>(total));
    ExpectSameSamples(record, Expected(record, total, s));

    // What a crash would leave: the journal rebuilds the same record.
    const auto journals = std::filesystem::directory_iterator(dir);
    const std::string path = journals->path().string();
    // The session still has the journal open at this point, so what it wrote in each tick must
    // already be readable by another reader.
    LiveJournalContents restored = ReadLiveJournal(path);
    ASSERT_TRUE(restored.record);
    EXPECT_EQ(restored.samples, total);
    EXPECT_FALSE(restored.tailDropped);
    EXPECT_EQ(restored.record->GetTitle(), record.GetTitle());
    ExpectSameSamples(*restored.record, record);

    // Clean stop: logging off, then the samples the meter still holds are
    // read and kept, in the record and in the journal.
    Trace();
    // Two more samples join the 26 still queued, so Stop has something to fetch that no tick has
    // seen.
    clock.Advance(2000);
    ASSERT_TRUE(session.Stop(&record));
    // Logging goes off before the queue is read, otherwise new samples could arrive behind the
    // last read. One reply is enough here, since 28 samples are fewer than the 74 it can hold.
    EXPECT_EQ(
        Trace(),
        "open\nctrl 40 5 0000 0000 1 500 -> 1\nclose\nopen\nctrl c0 21 0000 0000 223 100 -> 223\nclose\n");
    // The 26 the last tick had no room for, and the 2 logged since.
    const int held = 100 - 74 + 2;
    EXPECT_EQ(session.StopAdded(), held);
    EXPECT_EQ(record.SampleCount(), total + held);
    ExpectSameSamples(record, Expected(record, total + held, s));
    EXPECT_EQ(ReadLiveJournal(path).samples, total + held);
    EXPECT_FALSE(meters[0]->Logging());
    // Stop ends the recording but leaves the journal on disk, as the read just above shows.
    // Deleting it is a separate call for the caller to make once the journal is no longer needed.
    session.RemoveJournal();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LiveSessionTest, GarbledRepliesAreDroppedAndAFewInARowLoseTheMeter) {
    MeterSettings s;
    SimulatedMeter& meter = AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    auto started = session.Start(settings, 1, now, dir);
    ASSERT_EQ(started.status, LiveSession::StartStatus::Started);
    Storage& record = *started.record;
    clock.Advance(3000);
    // The count byte claims 255 bytes; the reply holds at most 222.
    Faults(meter, "on 21 garbage");
    LiveSession::TickResult tick = session.Tick(record, 1000);
    EXPECT_TRUE(tick.ok);
    EXPECT_TRUE(tick.dropped);
    EXPECT_EQ(tick.added, 0);
    EXPECT_TRUE(tick.firstDrop);
    // The clock has not moved since the garbled reply, yet this tick brings its 3 samples.
    // Dropping a reply costs no data, because the meter offers the same samples again.
    tick = session.Tick(record, 1000);
    EXPECT_TRUE(tick.ok);
    EXPECT_FALSE(tick.dropped);
    EXPECT_EQ(tick.added, 3);
    ExpectSameSamples(record, Expected(record, 3, s));

    // The good tick in between ended the first run of failures, so it takes three new ones to lose
    // the meter. The total in DroppedReplies keeps counting across runs: 1 + 3 = 4.
    Faults(meter, "on 21 times 3 garbage");
    tick = session.Tick(record, 1000);
    EXPECT_TRUE(tick.ok && tick.dropped);
    EXPECT_FALSE(tick.firstDrop) << "said once";
    EXPECT_TRUE(session.Tick(record, 1000).ok);
    EXPECT_FALSE(session.Tick(record, 1000).ok) << "three in a row: the meter is lost";
    EXPECT_EQ(session.DroppedReplies(), 4);
    EXPECT_EQ(record.SampleCount(), 3);
    // Nothing from a dropped reply may reach the journal either, or a restored record would differ
    // from the one on screen.
    EXPECT_EQ(ReadLiveJournal(LeftoverJournalPath()).samples, 3);

    // The stop's read is checked the same way.
    clock.Advance(2000);
    Faults(meter, "on 21 garbage");
    // The stop counts as successful because logging was turned off. The two samples in the garbled
    // reply are given up and not added.
    EXPECT_TRUE(session.Stop(&record));
    EXPECT_EQ(record.SampleCount(), 3);
}

TEST_F(LiveSessionTest, LostMeterKeepsTheJournal) {
    MeterSettings s;
    SimulatedMeter& meter = AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    auto started = session.Start(settings, 1, now, dir);
    Storage& record = *started.record;
    clock.Advance(4000);
    ASSERT_TRUE(session.Tick(record, 1000).ok);
    meter.Unplug();
    EXPECT_FALSE(session.Tick(record, 1000).ok);
    // Stop fails, since the meter can no longer be told to stop logging, but the session ends all
    // the same.
    EXPECT_FALSE(session.Stop(&record));
    EXPECT_FALSE(session.Active());
    EXPECT_EQ(record.SampleCount(), 4);
    // Ownership of the journal passes to the caller here. The file stays held, and so hidden from
    // the leftover search, for as long as this object lives.
    std::unique_ptr<LiveJournal> journal = session.TakeJournal();
    ASSERT_TRUE(journal);
    EXPECT_EQ(ReadLiveJournal(journal->Path()).samples, 4);
    EXPECT_EQ(JournalCount(dir), 0u) << "still held";
    // Destroying the object lets go of the file without deleting it, which is what makes the
    // recording recoverable.
    journal.reset();
    EXPECT_EQ(JournalCount(dir), 1u) << "left over for the next start";
}

TEST_F(LiveSessionTest, ASlowReplyIsTriedAgainAndOnlyFailuresInARowLoseTheMeter) {
    MeterSettings s;
    SimulatedMeter& meter = AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    auto started = session.Start(settings, 1, now, dir);
    Storage& record = *started.record;
    clock.Advance(3000);
    // One read past its timeout: the second try brings the samples.
    Faults(meter, "on 21 slow 150");
    // The read's timeout is 100 ms, so a delay of 150 makes the first try fail. A second try
    // within the same tick hides this from the caller, and LostReads does not count it.
    LiveSession::TickResult tick = session.Tick(record, 1000);
    EXPECT_TRUE(tick.ok);
    EXPECT_FALSE(tick.readLost);
    EXPECT_EQ(tick.added, 3);

    // Both tries fail: the read is lost, the recording goes on; the meter
    // kept its samples queued, so the next read brings them, in order.
    clock.Advance(2000);
    // Two faults use up both tries of one tick. The 2 samples queued by then come with the 1
    // logged afterwards, which makes 3 in the next tick.
    Faults(meter, "on 21 times 2 slow 150");
    tick = session.Tick(record, 1000);
    EXPECT_TRUE(tick.ok);
    EXPECT_TRUE(tick.readLost);
    EXPECT_EQ(tick.added, 0);
    clock.Advance(1000);
    tick = session.Tick(record, 1000);
    EXPECT_TRUE(tick.ok);
    EXPECT_EQ(tick.added, 3);
    ExpectSameSamples(record, Expected(record, 6, s));
    EXPECT_EQ(session.LostReads(), 1);

    // Three lost reads in a row: the meter counts as lost.
    Faults(meter, "on 21 times 6 slow 150");
    // Six faults cover three ticks of two tries each.
    EXPECT_TRUE(session.Tick(record, 1000).ok);
    EXPECT_TRUE(session.Tick(record, 1000).ok);
    tick = session.Tick(record, 1000);
    EXPECT_FALSE(tick.ok);
    // A silent meter and one that answers without logging both end the session, and this flag is
    // what tells the two apart.
    EXPECT_FALSE(tick.notLogging);
}

TEST_F(LiveSessionTest, AMeterThatStopsLoggingIsToldApartFromNothingYet) {
    MeterSettings s;
    SimulatedMeter& meter = AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    auto started = session.Start(settings, 1, now, dir);
    Storage& record = *started.record;
    clock.Advance(2000);
    ASSERT_EQ(session.Tick(record, 1000).added, 2);
    // Someone else ends the meter's logging; it goes on answering, empty.
    PelkUSB someoneElse;
    ASSERT_TRUE(someoneElse.SetLogging(false));
    EXPECT_FALSE(meter.Logging());
    // An empty reply is normal when a tick comes early, so the session waits for more than three
    // sample intervals without a sample. The fourth empty second passes that limit.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1000);
        ASSERT_TRUE(session.Tick(record, 1000).ok) << "three intervals may pass without a sample";
    }
    clock.Advance(1000);
    const LiveSession::TickResult tick = session.Tick(record, 1000);
    EXPECT_FALSE(tick.ok);
    EXPECT_TRUE(tick.notLogging);
    EXPECT_EQ(record.SampleCount(), 2);
}

TEST_F(LiveSessionTest, RecognisesOnlyItsOwnRecord) {
    MeterSettings s;
    AddBlockMeter(s);
    PelkUSB usb;
    LiveSession session(usb);
    AppSettings settings = DefaultAppSettings();
    auto started = session.Start(settings, 1, now, "");
    // This is a copy on purpose. The session has to know its record by content and not by address,
    // because records may be copied while a recording runs.
    Storage record = *started.record;
    clock.Advance(2000);
    session.Tick(record, 1000);
    EXPECT_TRUE(session.IsLiveRecord(record));
    Storage other(record.GetDateTimeText(), 1000, 1, 0, 0, 2); // same time, other samples
    other.AddRawSample(1, 1);
    EXPECT_FALSE(session.IsLiveRecord(other));
    Storage renamed = record;
    // A title can be changed during a recording, so it takes no part in recognising the record.
    renamed.SetTitle("x");
    EXPECT_TRUE(session.IsLiveRecord(renamed));
    session.Stop(&record);
    // Once stopped, the session claims no record, not even the one it has just filled.
    EXPECT_FALSE(session.IsLiveRecord(record));
}

// A live record is dated on the computer's own clock, as downloaded records
// are on the meter's: in Zagreb, summer and winter, not in UTC.
TEST(LiveRecordDateTimeTextTest, IsTheComputersLocalTime) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // this line the pointer serves only to tell whether TZ was set.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Zagreb", 1);
    tzset();
    struct Case {
        wxDateTime utc;
        const char* text;
    };
    // Zagreb is two hours ahead of UTC in May and one hour in January, so 07:05:07 and 08:05:07
    // both become 09:05:07. The last case crosses midnight, where day, month and year must all
    // change.
    for (const Case& c :
         {Case{wxDateTime(14, wxDateTime::May, 2024, 7, 5, 7).FromTimezone(wxDateTime::GMT0),
               "14/05/2024 09:05:07"},
          Case{wxDateTime(14, wxDateTime::Jan, 2024, 8, 5, 7).FromTimezone(wxDateTime::GMT0),
               "14/01/2024 09:05:07"},
          Case{wxDateTime(31, wxDateTime::Dec, 2024, 23, 30, 0).FromTimezone(wxDateTime::GMT0),
               "01/01/2025 00:30:00"}})
        EXPECT_EQ(LiveRecordDateTimeText(c.utc).utf8_string(), c.text);
    // The environment belongs to the whole process, so later tests would see Zagreb time if it
    // were not put back. A variable that was unset is removed again, not set to an empty text.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library keeps the zone it last worked out, so it has to be told to read TZ again.
    tzset();
}

} // namespace
