// The status read-outs (every 5 s), the live tick and stop, and the offer to
// restore a recording that a crash interrupted.
#include <cstdio>

#include <wx/bmpbuttn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "presentation/display_units.h"
#include "device/device_replies.h"
#include "window/widgets/lcd_display.h"
#include "window/widgets/level_gauge.h"
#include "presentation/status_readouts.h"

void MainFrame::OnStatusTimer(wxTimerEvent&) {
    const PelkUSB::TransferBuffer* reply = usb.ReadStatus();
    const std::optional<StatusReply> status = reply ? DecodeStatusReply(*reply) : std::nullopt;
    if (!status) {
        // No meter: blank read-outs, no message, again at the next tick.
        memoryText->SetLabel(kNoStatusMemoryText);
        batteryGauge->SetValue(0);
        memoryGauge->SetValue(0);
        return;
    }
    const int range = batteryGauge->GetRange();
    memoryText->SetLabel(MemoryText(status->freeMemory, status->sampleRateCode));
    memoryGauge->SetValue(MemoryGaugeValue(status->freeMemory, range));
    batteryGauge->SetValue(BatteryGaugeValue(status->battery, range));
    const RgbColour bar = BatteryBarColour(status->battery);
    batteryGauge->SetBackgroundColour(
        wxColour(kBatteryGaugeBackground.red, kBatteryGaugeBackground.green, kBatteryGaugeBackground.blue));
    batteryGauge->SetForegroundColour(wxColour(bar.red, bar.green, bar.blue));
}

void MainFrame::OnLiveTimer(wxTimerEvent&) {
    if (!liveSession.Active()) return;
    // Index 0 must still be the record being recorded: samples must never
    // go into a record that a delete, an open or a download put there.
    if (records.empty() || !liveSession.IsLiveRecord(records[0])) {
        wxLogError(L"Snimanje uživo je zaustavljeno: zapis uživo više nije na popisu zapisa.");
        StopLiveRecording();
        return;
    }
    Storage& live = records[0];
    const LiveSession::TickResult tick = liveSession.Tick(live);
    if (!tick.ok) {
        wxLogError("%s", kLiveConnectionLostText);
        StopLiveRecording();
        return;
    }
    if (!tick.journalError.empty()) wxLogWarning("%s", tick.journalError);
    if (!tick.droppedText.empty()) wxLogWarning("%s", tick.droppedText);
    for (int i = live.SampleCount() - tick.added; i < live.SampleCount(); ++i) {
        const Sample s = live.SampleAt(i);
        long seconds = 0;
        if (ClockSeconds(s.time, seconds)) lcdClock->SetSeconds(seconds);
        flowLcd->SetValue(LiveFlowText(s.flow, gAppSettings.flowUnit));
        pressureLcd->SetValue(LivePressureText(s.pressure));
    }
    RefreshRecordList();
    ShowRecord(0);
    workSaved = false;
}

void MainFrame::StopLiveRecording() {
    liveStartButton->Enable(true);
    liveStopButton->Enable(false);
    EnableMeterCommands(true);
    liveTimer.Stop();
    // The samples logged since the last tick go into the live record, when
    // the list still holds it.
    Storage* live = !records.empty() && liveSession.IsLiveRecord(records[0]) ? &records[0] : nullptr;
    const bool stopped = liveSession.Stop(live);
    if (stopped && live == nullptr) {
        // The user deleted the live record: nothing is left to restore.
        liveSession.RemoveJournal();
    } else if (std::unique_ptr<LiveJournal> journal = liveSession.TakeJournal()) {
        // The recording lives only in memory until it is saved: its journal
        // stays until then.
        keptJournals.push_back(std::move(journal));
    }
    if (!stopped) {
        wxLogError("%s", kLiveStopRefusedText);
        return;
    }
    if (live != nullptr && liveSession.StopAdded() > 0) workSaved = false;
    RefreshRecordList();
    if (live != nullptr && shownRecordIndex == 0) ShowRecord(0);
}

void MainFrame::OnLiveStop(wxCommandEvent&) { StopLiveRecording(); }

void MainFrame::ReleaseKeptJournals() {
    for (std::unique_ptr<LiveJournal>& journal : keptJournals) journal->Remove();
    keptJournals.clear();
}

void MainFrame::OfferJournalRestore() {
    if (journalDirectory.empty()) return;
    for (const std::string& path : LeftoverLiveJournals(journalDirectory)) {
        LiveJournalContents contents = ReadLiveJournal(path);
        if (!contents.record) {
            // Not ours to judge: keep it aside instead of asking every start.
            std::rename(path.c_str(), (path + ".damaged").c_str());
            continue;
        }
        std::unique_ptr<LiveJournal> journal = LiveJournal::Adopt(path);
        if (!journal) continue; // another program took it meanwhile
        if (contents.samples == 0) {
            journal->Remove();
            continue;
        }
        const Storage& record = *contents.record;
        const wxString question =
            wxString::Format(L"Snimanje uživo \"%s\" (%s, %d uzoraka) nije pravilno završeno.\n"
                             L"Želite li ga vratiti kao zapis? Ako odaberete Ne, snimka se briše.",
                             record.GetTitle(), record.GetDateTimeText(), contents.samples);
        wxMessageDialog dialog(this, question, L"Snimanje uživo", wxYES_NO | wxICON_QUESTION | wxCENTRE);
        if (dialog.ShowModal() != wxID_YES) {
            journal->Remove();
            continue;
        }
        records.insert(records.begin(), std::move(*contents.record));
        if (shownRecordIndex >= 0) ++shownRecordIndex;
        keptJournals.push_back(std::move(journal)); // until the record is saved
        workSaved = false;
        RefreshRecordList();
        ShowRecord(0);
    }
}
