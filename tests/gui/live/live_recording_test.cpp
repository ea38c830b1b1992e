// Live recording in the main window: start, ticks, stop, the lost meter, the
// status read-outs and the journal that restores a killed recording. Timer
// handlers are called directly; the meter's clock is moved by hand.
#include <cstdlib>
#include <filesystem>

#include <wx/bmpbuttn.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "presentation/live_texts.h"
#include "settings/app_settings.h"
#include "chartkit/mp_fxy_vector.h"
#include "device/device_replies.h"
#include "crafted_image.h"
#include "main_window_fixture.h"
#include "presentation/meter_texts.h"
#include "window/command_ids.h"
#include "window/dialogs/statistics_dialog.h"
#include "window/widgets/level_gauge.h"
#include "window/widgets/pelk_button.h"
#include "window/widgets/lcd_display.h"
#include "presentation/status_readouts.h"
#include "sim/meter/simulated_meter.h"
#include "sim/usb_standin/standin_bus.h"

namespace {

class LiveWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The bus is one object for the whole test binary, so a meter or events from an earlier
        // test would otherwise still be there.
        standin::Bus::Get().Reset();
        // Has to be set before the window starts, because a start looks for leftover journals;
        // here it finds just those the test has put there.
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }
    // The base goes first, while the bus and the journal folder are still as the test used them.
    // Unsetting the variable afterwards brings back the state main() set up for the other tests.
    void TearDown() override {
        MainWindowTest::TearDown();
        standin::Bus::Get().Reset();
        unsetenv("XDG_DATA_HOME");
    }

    // Replaces the meter held by the fixture, destroying the previous one, so a test that swaps
    // meters resets the bus first. The battery value is the raw reading the status reply is built
    // from, not a percentage.
    SimulatedMeter& AttachMeter(const MeterSettings& s = MeterSettings{}, std::uint16_t battery = 200) {
        SimulatedMeter::Options options;
        options.battery = battery;
        meter = std::make_unique<SimulatedMeter>(clock, ErasedMemory(s, 0x0403), options);
        standin::Bus::Get().AttachMeter(1, *meter);
        return *meter;
    }

    // The window as the program starts it, timers quiet: the tests tick.
    MainFrame* StartWindow() {
        Start();
        // A status tick from the real timer would put its own requests on the bus and disturb the
        // traces and fault counts that tests compare.
        frame->statusTimer.Stop();
        return frame;
    }

    // Calls the handler directly, so the samples are in the record when this returns and no event
    // loop or real second is needed.
    void LiveTick() {
        wxTimerEvent tick(frame->liveTimer);
        frame->OnLiveTimer(tick);
    }
    void StatusTick() {
        wxTimerEvent tick(frame->statusTimer);
        frame->OnStatusTimer(tick);
    }
    // Counts journal files whether or not a window holds them, unlike LeftoverLiveJournals, which
    // leaves out held ones. The folder may not exist before the first recording, and iterating
    // over a missing folder would throw, hence the early 0.
    std::size_t HeldOrLeftJournals() const {
        if (!std::filesystem::exists(journals)) return 0;
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(journals))
            if (e.path().extension() == ".pmxlive") ++n;
        return n;
    }
    // Idle and Live each look at both buttons, so neither is simply the opposite of the other:
    // with both buttons enabled, or both disabled, both return false and the test fails.
    bool Idle() const { return frame->liveStartButton->IsEnabled() && !frame->liveStopButton->IsEnabled(); }
    bool Live() const { return !frame->liveStartButton->IsEnabled() && frame->liveStopButton->IsEnabled(); }

    // Declared before the meter, which reads it, so that it is destroyed after the meter.
    ManualClock clock;
    std::unique_ptr<SimulatedMeter> meter;
    // The live journals land under this test's folder.
    const std::string dataHome = dir.string(), journals = dataHome + "/pmxflow";
};

TEST_F(LiveWindowTest, RecordsLiveTickByTickAndStops) {
    MeterSettings s;
    s.flowUnitCode = 4; // the meter asks for m3/h: two decimals on the flow LCD
    AttachMeter(s);
    StartWindow();
    OpenRecords({MakeRecord("A", 5), MakeRecord("B", 7)});
    // Shows B at index 1. The live record goes in at the front, so B must then be found at index
    // 2: the shown index has to move with its record.
    frame->ShowRecord(1);

    Press(ID_LIVE_START);
    ASSERT_TRUE(gui::LoggedTexts().empty()) << gui::LoggedTexts()[0];
    EXPECT_TRUE(Live());
    ASSERT_EQ(frame->session.records.size(), 3u);
    EXPECT_EQ(frame->session.records[0].GetTitle().utf8_string(), "Uživo 3");
    EXPECT_EQ(frame->session.records[1].GetTitle(), "A");
    EXPECT_EQ(frame->session.shownRecordIndex, 2) << "still B";
    EXPECT_EQ(gAppSettings.flowUnit, 2);
    EXPECT_TRUE(frame->flowUnitItems[2]->IsChecked());
    EXPECT_TRUE(frame->liveTimer.IsRunning());
    EXPECT_EQ(frame->liveTimer.GetInterval(), 1000);
    EXPECT_EQ(frame->recordList->GetItemCount(), 3);
    EXPECT_EQ(frame->recordList->GetItemText(0).utf8_string(), "Uživo 3");
    EXPECT_EQ(HeldOrLeftJournals(), 1u);

    const Storage& live = frame->session.records[0];
    // Samples come one a second, so the ticks add 3, 0 and 2. The tick with nothing new is there
    // on purpose: it too must mark the work unsaved and show the live record.
    for (int seconds : {3, 0, 2}) {
        // Set back before each tick, so that the check below proves this tick cleared it and not
        // an earlier one.
        frame->session.workSaved = true;
        clock.Advance(seconds * 1000);
        LiveTick();
        EXPECT_FALSE(frame->session.workSaved);
        EXPECT_EQ(frame->session.shownRecordIndex, 0);
    }
    ASSERT_EQ(live.SampleCount(), 5);
    const Sample last = live.LastSample();
    EXPECT_EQ(frame->lcdClock->GetValue(), "00:00:05");
    EXPECT_EQ(frame->flowLcd->GetValue(), wxString::Format("%.2f", last.flow));
    EXPECT_EQ(frame->pressureLcd->GetValue(), wxString::Format("%.1f", last.pressure));
    EXPECT_EQ(frame->recordList->GetItemText(0, 3), "00:05");
    EXPECT_EQ(frame->layers.flowSeries->GetCount(), 5u);

    // Drops the events of the start and the ticks, leaving the trace with the stop alone.
    standin::Bus::Get().ClearEvents();
    clock.Advance(1500); // one more sample waits in the meter: the stop's read keeps it
    Press(ID_LIVE_STOP);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(frame->liveTimer.IsRunning());
    // The order matters: logging is switched off first and the waiting samples are read after
    // that, so nothing recorded up to the stop is lost. The 1500 ms hold one whole sample, which
    // makes 5 + 1 = 6.
    EXPECT_EQ(
        standin::Bus::Get().Trace(),
        "open\nctrl 40 5 0000 0000 1 500 -> 1\nclose\nopen\nctrl c0 21 0000 0000 223 100 -> 223\nclose\n");
    EXPECT_FALSE(meter->Logging());
    ASSERT_EQ(frame->session.records.size(), 3u);
    EXPECT_EQ(frame->session.records[0].SampleCount(), 6);
    EXPECT_EQ(frame->recordList->GetItemText(0, 3), "00:06");
    EXPECT_FALSE(frame->session.workSaved);
    EXPECT_TRUE(gui::LoggedTexts().empty());

    // Stopped but unsaved, the recording lives only in memory: a crash now
    // must still restore all of it.
    ASSERT_EQ(HeldOrLeftJournals(), 1u);
    ASSERT_EQ(frame->session.keptJournals.size(), 1u);
    // Read back from the file, not from the window's memory, as a restart after a crash would have
    // to do.
    const LiveJournalContents left = ReadLiveJournal(frame->session.keptJournals[0]->Path());
    ASSERT_TRUE(left.record);
    EXPECT_EQ(left.samples, 6);
    EXPECT_EQ(left.record->GetFlows(), frame->session.records[0].GetFlows());
    // With a path already set the save has its target; a dialog asking for one would fail the test
    // through the catch-all hook.
    frame->session.workspacePath = wxString::FromUTF8(dataHome + "/live.vqd");
    frame->SaveWorkspace();
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(HeldOrLeftJournals(), 0u) << "saved: the journal goes";
}

// The statistics dialog open beside a live recording follows it tick by tick.
TEST_F(LiveWindowTest, TheOpenStatisticsFollowTheLiveRecord) {
    AttachMeter();
    StartWindow();
    OpenRecords({MakeRecord("A", 5)});
    Press(ID_LIVE_START);
    ASSERT_TRUE(Live());
    clock.Advance(2000);
    // This first tick brings the live record onto the chart, and the statistics opened next are
    // those of the shown record.
    LiveTick();
    ASSERT_EQ(frame->session.shownRecordIndex, 0);
    Menu(ID_STATISTICS);
    StatisticsDialog* const d = frame->OpenStatistics();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetAnalysis().title, frame->session.records[0].GetTitle().utf8_string());
    for (int seconds : {3, 2}) {
        clock.Advance(seconds * 1000);
        LiveTick();
        EXPECT_EQ(d->GetAnalysis().samples,
                  static_cast<std::size_t>(frame->session.records[0].SampleCount()));
    }
    // 2 samples before the dialog opened, then 3 and 2 while it was open. The fixed number guards
    // against the dialog and the record agreeing on a wrong count.
    EXPECT_EQ(d->GetAnalysis().samples, 7u);
    Press(ID_LIVE_STOP);
    EXPECT_TRUE(Idle());
}

TEST_F(LiveWindowTest, MeterCommandsWaitForTheRecordingToStop) {
    // A memory with a recording already in it, so that a download would have something to transfer
    // and an erase something to remove.
    CraftedImage image(true);
    image.Events({41 + 30});
    image.FillSamples(41 + 30);
    SimulatedMeter::Options options;
    meter = std::make_unique<SimulatedMeter>(clock, image.bytes, options);
    standin::Bus::Get().AttachMeter(1, *meter);
    StartWindow();
    Press(ID_LIVE_START);
    ASSERT_TRUE(Live());
    clock.Advance(2000);
    LiveTick();
    const std::vector<wxWindow*> meterControls = {frame->downloadButton, frame->eraseButton,
                                                  frame->deviceSettingsButton, frame->openButton};
    for (wxWindow* control : meterControls) EXPECT_FALSE(control->IsEnabled()) << control->GetName();
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_OPEN_WORKSPACE));

    // Reached anyway (a menu, a shortcut): no dialog, no transfer, the list
    // and the meter as they were, and one word why.
    const std::uint16_t interval = static_cast<std::uint16_t>(meter->Memory()[0] | (meter->Memory()[1] << 8));
    for (const auto& [id, menu] : {std::pair{ID_DOWNLOAD, false}, std::pair{ID_ERASE_MEMORY, false},
                                   std::pair{ID_DEVICE_SETTINGS, false}, std::pair{ID_OPEN_BUTTON, false},
                                   std::pair{ID_OPEN_WORKSPACE, true}}) {
        SCOPED_TRACE(id);
        // Log and bus are emptied for each command, so that the one message and the absence of
        // transfers belong to this command.
        gui::ClearLoggedErrors();
        standin::Bus::Get().ClearEvents();
        // Sent straight to the frame, which gets round the disabled button or menu item: the
        // handler itself must refuse.
        gui::Command(frame, id, menu ? wxEVT_MENU : wxEVT_BUTTON);
        gui::PumpEvents();
        EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{kStopLiveFirstText.utf8_string()});
        EXPECT_TRUE(standin::Bus::Get().Events().empty());
        EXPECT_TRUE(Live());
        ASSERT_EQ(frame->session.records.size(), 1u);
        EXPECT_TRUE(frame->session.liveSession.IsLiveRecord(frame->session.records[0]));
    }
    EXPECT_EQ(meter->Memory()[2], 1) << "nothing erased";
    // The interval is kept low byte first: bytes 2 and 1 would read as 2 + 256 = 258. An unchanged
    // value shows that no settings were written.
    EXPECT_EQ(meter->Memory()[0] | (meter->Memory()[1] << 8), interval);
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());

    Press(ID_LIVE_STOP);
    for (wxWindow* control : meterControls) EXPECT_TRUE(control->IsEnabled()) << control->GetName();
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_OPEN_WORKSPACE));
}

TEST_F(LiveWindowTest, GarbledRepliesAreDroppedAndSaidOnce) {
    AttachMeter();
    StartWindow();
    Press(ID_LIVE_START);
    clock.Advance(3000);
    // The fault spoils two replies to the sample read, one for each of the next two ticks; the
    // third tick gets a good one.
    gui::SetFaults(*meter, "on 21 times 2 garbage\n");
    LiveTick();
    LiveTick();
    EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{kLiveGarbledReplyText.utf8_string()});
    EXPECT_TRUE(Live());
    LiveTick();
    // All 3 seconds are still there: a garbled reply costs no samples, since the next good read
    // delivers them. The limit on the last flow shows that no garbage value got into the record.
    EXPECT_EQ(frame->session.records[0].SampleCount(), 3);
    EXPECT_LT(frame->session.records[0].GetFlows().back(), 1000);
    Press(ID_LIVE_STOP);
}

TEST_F(LiveWindowTest, StartFailuresLeaveTheWindowIdle) {
    StartWindow();
    Press(ID_LIVE_START); // no meter
    EXPECT_EQ(gui::LoggedTexts(),
              std::vector<std::string>{"Nije detektiran USB spoj: ponovno umetnite USB kabel"});
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(frame->session.records.empty());

    gui::ClearLoggedErrors();
    // The meter is found this time but refuses the request that switches logging, so the start
    // fails at a later step than above. No record and no journal may be left behind by it.
    gui::SetFaults(AttachMeter(), "on 5 times 2 refuse 3\n");
    Press(ID_LIVE_START);
    EXPECT_EQ(gui::LoggedTexts(),
              std::vector<std::string>{
                  "USB komunikacija nije uspjela 0 SetLogging nije uspio: Ponovno pokrenuti sve"});
    EXPECT_TRUE(Idle()) << "nothing records, so start stays possible";
    EXPECT_FALSE(frame->liveTimer.IsRunning());
    EXPECT_TRUE(frame->session.records.empty());
    EXPECT_EQ(HeldOrLeftJournals(), 0u);
}

TEST_F(LiveWindowTest, UnpluggedMeterStopsWithBothMessagesAndKeepsTheSamples) {
    AttachMeter();
    StartWindow();
    Press(ID_LIVE_START);
    clock.Advance(4000);
    LiveTick();
    // The 4 samples are already in the record. The next tick fails to read, then fails again when
    // it tries to switch logging off, which gives the two messages in this order.
    meter->Unplug();
    LiveTick();
    EXPECT_EQ(gui::LoggedTexts(),
              (std::vector<std::string>{
                  "USB Connection Lost: STOP operation immediately and Restart Flowmeter AND software",
                  "USB pogreška: SetLogging nije uspio: Ugasite Flowmeter i ponovno pokrenite software"}));
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(frame->liveTimer.IsRunning());
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->session.records[0].SampleCount(), 4);
    EXPECT_FALSE(frame->session.workSaved);

    // Not saved yet: the journal stays until a save.
    EXPECT_EQ(HeldOrLeftJournals(), 1u);
    frame->session.workspacePath = wxString::FromUTF8(dataHome + "/saved.vqd");
    frame->SaveWorkspace();
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(HeldOrLeftJournals(), 0u);
}

TEST_F(LiveWindowTest, DeletingTheLiveRecordStopsTheRecordingAndTouchesNoOtherRecord) {
    AttachMeter();
    StartWindow();
    OpenRecords({MakeRecord("A", 5)});
    Press(ID_LIVE_START);
    clock.Advance(2000);
    LiveTick();
    // Row 0 is the live record and A is row 1. Once the live one is deleted, A moves to index 0,
    // the place the recording was writing to.
    frame->recordList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    Press(ID_DELETE_RECORD);
    ASSERT_EQ(frame->session.records.size(), 1u);
    // Two more samples wait in the meter. A tick that went by index would add them to A and make
    // it 7; A must stay at 5.
    clock.Advance(2000);
    LiveTick();
    EXPECT_EQ(frame->session.records[0].SampleCount(), 5);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(meter->Logging());
    ASSERT_EQ(gui::LoggedTexts().size(), 1u);
    EXPECT_NE(gui::LoggedTexts()[0].find("zapis uživo više nije na popisu"), std::string::npos);
}

TEST_F(LiveWindowTest, StatusReadouts) {
    StartWindow();
    // Stale values put in beforehand, so that the checks after the tick prove the read-outs were
    // really blanked.
    frame->memoryText->SetLabel("old");
    frame->batteryGauge->SetValue(300);
    frame->memoryGauge->SetValue(300);
    StatusTick(); // no meter: blank and silent
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), wxString(L"Mjerač nije spojen"));
    EXPECT_EQ(frame->memoryText->GetLabel(), " ");
    EXPECT_EQ(frame->batteryGauge->GetValue(), 0);
    EXPECT_EQ(frame->memoryGauge->GetValue(), 0);
    EXPECT_TRUE(gui::LoggedTexts().empty());
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());

    // 117 and 116 sit on either side of the change from green to orange; 58 is a value that must
    // show red. The gauge shows three times the reading, here 351, 348 and 174, so the cap of 700
    // is not reached.
    const struct {
        std::uint16_t battery;
        wxColour bar;
    } cases[] = {{117, wxColour(0, 255, 0)}, {116, wxColour(240, 160, 0)}, {58, wxColour(255, 0, 0)}};
    std::uint16_t serial = 4100;
    for (const auto& c : cases) {
        // Unplugged, seen gone, then another meter plugged in.
        standin::Bus::Get().Reset();
        StatusTick();
        MeterSettings settings;
        settings.serialNumber = ++serial;
        AttachMeter(settings, c.battery);
        // Reads the status independently of the window, to get the free memory and sample rate
        // that the expected texts are worked out from.
        PelkUSB probe;
        const StatusReply status = *DecodeStatusReply(*probe.ReadStatus());
        // The window still remembers the meter of the previous case: its
        // first tick may find it gone (silent), the next one searches anew.
        StatusTick();
        StatusTick();
        EXPECT_EQ(frame->batteryGauge->GetValue(), std::min(3 * c.battery, 700)) << c.battery;
        EXPECT_EQ(frame->batteryGauge->GetForegroundColour(), c.bar) << c.battery;
        EXPECT_EQ(frame->batteryGauge->GetBackgroundColour(), wxColour(236, 233, 216));
        EXPECT_EQ(frame->memoryGauge->GetValue(), MemoryGaugeValue(status.freeMemory)) << c.battery;
        EXPECT_EQ(frame->memoryText->GetLabel(), MemoryText(status.freeMemory, status.sampleRateCode));
        EXPECT_NE(frame->memoryText->GetLabel().find("memorije zapisivanja"), wxString::npos);
        // Each meter named by its own serial number.
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2),
                  wxString::Format(L"Mjerač spojen, serijski broj %d", serial));
    }
    // The settings block is read once per meter, not at every tick.
    standin::Bus::Get().ClearEvents();
    StatusTick();
    StatusTick();
    const std::string trace = standin::Bus::Get().Trace();
    EXPECT_NE(trace.find("ctrl c0 "), std::string::npos) << "the status is read";
    // Request 23 fetches the settings block. The space after the number keeps the search from
    // matching a longer one.
    EXPECT_EQ(trace.find("ctrl c0 23 "), std::string::npos) << trace;
    // A meter whose firmware keeps no serial number.
    standin::Bus::Get().Reset();
    // A tick with the bus empty lets the window notice that the meter has gone, before another is
    // attached.
    StatusTick();
    MeterSettings old;
    // A serial number of 0 counts as none: the status bar then says that a meter is connected,
    // without a number.
    old.serialNumber = 0;
    AttachMeter(old);
    StatusTick();
    StatusTick();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), wxString(L"Mjerač spojen"));
    standin::Bus::Get().Reset();
    StatusTick();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), wxString(L"Mjerač nije spojen"));
}

// What a killed program leaves: a journal nobody holds.
std::string LeaveJournal(const std::string& dir, int samples) {
    Storage live("14/05/2024 09:05:07", 1000, 1, 0, 0, 1);
    live.SetTitle(L"Uživo 4");
    live.SetCalibration(25, 17, 50, 'b');
    wxString error;
    std::unique_ptr<LiveJournal> journal = LiveJournal::Create(dir, live, &error);
    std::vector<JournalSample> lines;
    // Flows rise by one from 100, so a restored sample can be told by its place: the one at index
    // 5 is 105. With 0 samples the journal is created but holds no readings.
    for (int i = 0; i < samples; ++i) lines.push_back({static_cast<std::uint16_t>(100 + i), 300});
    journal->Append(lines);
    // The path is taken before the journal object is destroyed at the end of the function. That
    // lets go of the file but leaves it on disk, as a killed program would.
    return journal->Path();
}

TEST_F(LiveWindowTest, RestoresAKilledRecordingWhenAskedAndKeepsItsJournalUntilSaved) {
    // Written before the window starts, because the offer to restore is made during the start. The
    // empty text in the expectation below means that only the caption is checked.
    const std::string path = LeaveJournal(journals, 6);
    wxTEST_DIALOG(StartWindow(), ExpectMessage(wxID_YES, wxString(), L"Snimanje uživo"));
    ASSERT_EQ(frame->session.records.size(), 1u);
    const Storage& r = frame->session.records[0];
    EXPECT_EQ(r.GetTitle().utf8_string(), "Uživo 4");
    EXPECT_EQ(r.SampleCount(), 6);
    EXPECT_FLOAT_EQ(r.GetFlows()[5], 105);
    EXPECT_FALSE(frame->session.workSaved);
    EXPECT_EQ(frame->session.shownRecordIndex, 0);
    // The file still exists but is not reported as left over, so a second window would not offer
    // the same recording again.
    EXPECT_TRUE(LeftoverLiveJournals(journals).empty()) << "held by this window";
    EXPECT_TRUE(std::filesystem::exists(path));

    frame->session.workspacePath = wxString::FromUTF8(dataHome + "/restored.vqd");
    frame->SaveWorkspace();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LiveWindowTest, ARecordingIsDiscardedOnlyAfterAConfirmation) {
    const std::string path = LeaveJournal(journals, 3);
    // Just one pair of dialogs is expected below, so a question about this empty journal would
    // show up as an unexpected dialog.
    LeaveJournal(journals, 0); // nothing in it: removed without a question
    // "Odbaci…", then the confirmation cancelled: kept for the next start.
    wxTEST_DIALOG(StartWindow(), ExpectMessage(wxID_NO), ExpectMessage(wxID_CANCEL));
    EXPECT_TRUE(frame->session.records.empty());
    EXPECT_EQ(HeldOrLeftJournals(), 1u);
    // The same offer again in the running window. No followed by OK deletes the journal, while No
    // followed by Cancel above kept it.
    wxTEST_DIALOG(frame->OfferJournalRestore(), ExpectMessage(wxID_NO), ExpectMessage(wxID_OK));
    EXPECT_TRUE(frame->session.records.empty());
    EXPECT_EQ(HeldOrLeftJournals(), 0u);
}

} // namespace
