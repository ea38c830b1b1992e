// The status read-outs (every 5 s), the live tick and stop, and the offer to
// restore a recording that a crash interrupted.
#include <cstdio>

#include <wx/bmpbuttn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "window/window_questions.h"
#include "presentation/desktop_texts.h"
#include "presentation/display_units.h"
#include "records/flow_units.h"
#include "presentation/live_texts.h"
#include "device/device_replies.h"
#include "window/widgets/lcd_display.h"
#include "window/widgets/level_gauge.h"
#include "presentation/status_readouts.h"

namespace {
// The status bar's field that names the meter.
constexpr int kMeterStatusField = 2;
} // namespace

// Each tick ends in one of three ways: meter busy, no reply, or a reply that fills all read-outs.
// None of them opens a message, as it would come back with every tick.
void MainFrame::OnStatusTimer(wxTimerEvent&) {
    const WorkSession::StatusRead read = session.ReadStatus();
    // Tested before the reply, so that a busy meter never reaches the blanking below.
    if (read.meterBusy) {
        // Another program's turn: the gauges keep what they showed.
        memoryText->SetLabel(kMeterBusyStatusText);
        return;
    }
    const std::optional<StatusReply>& status = read.reply;
    SetStatusText(MeterStatusText(status.has_value(), read.serialNumber), kMeterStatusField);
    if (!status) {
        // No meter: blank read-outs, no message, again at the next tick.
        memoryText->SetLabel(kNoStatusMemoryText);
        batteryGauge->SetValue(0);
        memoryGauge->SetValue(0);
        return;
    }
    // The battery gauge's range scales the memory value too, so both gauges need the same range.
    const int range = batteryGauge->GetRange();
    memoryText->SetLabel(MemoryText(status->freeMemory, status->sampleRateCode));
    memoryGauge->SetValue(MemoryGaugeValue(status->freeMemory, range));
    batteryGauge->SetValue(BatteryGaugeValue(status->battery, range));
    const RgbColour bar = BatteryBarColour(status->battery);
    batteryGauge->SetBackgroundColour(
        wxColour(kBatteryGaugeBackground.red, kBatteryGaugeBackground.green, kBatteryGaugeBackground.blue));
    batteryGauge->SetForegroundColour(wxColour(bar.red, bar.green, bar.blue));
}

// Takes what one tick brought, reports problems, and then either ends the recording in the window
// or shows the new samples. A garbled or lost reading only warns; the status alone decides whether
// recording goes on.
void MainFrame::OnLiveTimer(wxTimerEvent&) {
    if (!session.Recording()) return;
    const WorkSession::LiveTickResult tick = session.LiveTick();
    if (tick.firstDrop) wxLogWarning("%s", kLiveGarbledReplyText);
    if (tick.readLostAt) wxLogWarning("%s", LiveReadLostText(*tick.readLostAt));
    switch (tick.status) {
    case WorkSession::LiveTickResult::Status::NotRecording:
        return;
    case WorkSession::LiveTickResult::Status::RecordGone:
        wxLogError(L"Snimanje uživo je zaustavljeno: zapis uživo više nije na popisu zapisa.");
        // False for recordKept: with the live record gone, index 0 may be a different record,
        // which must not be drawn in its place.
        ShowLiveStopped(tick.stopRefused, false);
        return;
    case WorkSession::LiveTickResult::Status::ConnectionLost:
        wxLogError("%s", kLiveConnectionLostText);
        ShowLiveStopped(tick.stopRefused, true);
        return;
    case WorkSession::LiveTickResult::Status::MeterStoppedLogging:
        wxLogError("%s", kLiveNotLoggingText);
        ShowLiveStopped(tick.stopRefused, true);
        return;
    case WorkSession::LiveTickResult::Status::Recording:
        break;
    }
    if (!tick.journalProblem.empty()) wxLogWarning("%s", kLiveJournalFailedText + ": " + tick.journalProblem);
    // The live record is taken to be the first in the list, where starting a recording puts it;
    // the switch above has already left when it is gone.
    const Storage& live = session.records[0];
    // Covers only the samples this tick added: with 120 samples and 3 added it visits 117, 118 and
    // 119. Each one overwrites the read-outs, so the newest stays visible; with none added they
    // keep their values.
    for (int i = live.SampleCount() - tick.added; i < live.SampleCount(); ++i) {
        const Sample s = live.SampleAt(i);
        long seconds = 0;
        // A time that can't be read leaves the clock as it was.
        if (ClockSeconds(s.time, seconds)) lcdClock->SetSeconds(seconds);
        // Converts for display only; the stored sample keeps the record's own flow unit.
        const double flow = ShownInOtherFlowUnit(live, gAppSettings.flowUnit)
                                ? FlowInUnit(s.flow, live.GetFlowUnit(), gAppSettings.flowUnit)
                                : s.flow;
        flowLcd->SetValue(LiveFlowText(static_cast<float>(flow), gAppSettings.flowUnit));
        pressureLcd->SetValue(LivePressureText(s.pressure));
    }
    RefreshRecordList();
    ShowRecord(0);
}

// Without a recording it still puts the buttons and the timer into the stopped state, which makes
// a second call harmless to the window.
void MainFrame::StopLiveRecording() {
    if (!session.Recording()) {
        ShowLiveStopped(false, false);
        return;
    }
    const WorkSession::LiveStopResult stop = session.LiveStop();
    ShowLiveStopped(!stop.stopped, stop.recordKept);
}

// Common end for the stop button and for the ticks that end a recording. Buttons and timer are
// reset before the refusal is examined, so the window leaves the recording state even when the
// meter did not accept the stop.
void MainFrame::ShowLiveStopped(bool stopRefused, bool recordKept) {
    liveStartButton->Enable(true);
    liveStopButton->Enable(false);
    EnableMeterCommands(true);
    liveTimer.Stop();
    if (stopRefused) {
        wxLogError("%s", kLiveStopRefusedText);
        return;
    }
    RefreshRecordList();
    // Redraws only if the live record is the one on the chart; a user looking at another record
    // keeps it.
    if (recordKept && session.shownRecordIndex == 0) ShowRecord(0);
}

void MainFrame::OnLiveStop(wxCommandEvent&) { StopLiveRecording(); }

// The count of restored recordings decides: with 0, list and chart stay untouched; otherwise the
// record at the top of the list is shown.
void MainFrame::OfferJournalRestore() {
    WindowQuestions ask(this, DialogFolder());
    if (session.RestoreJournals(ask) == 0) return;
    RefreshRecordList();
    ShowRecord(0);
}
