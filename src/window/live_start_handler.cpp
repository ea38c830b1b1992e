// The meter button "Snimati podatke uživo": starts the meter's live logging
// and puts a new live record at the top of the record list.
#include <wx/bmpbuttn.h>
#include <wx/log.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "presentation/live_texts.h"
#include "presentation/meter_texts.h"

void MainFrame::OnLiveStart(wxCommandEvent&) {
    if (session.Recording()) return; // one recording at a time
    const LiveSession::StartResult started = session.LiveStart(wxDateTime::Now());
    if (started.settingsApplied) RefreshFlowUnitChecks();
    switch (started.status) {
    case LiveSession::StartStatus::NoMeter:
        wxLogError("%s", kLiveNoMeterText);
        return;
    case LiveSession::StartStatus::LoggingRefused:
        // Nothing is recording, so the buttons stay as they were: start
        // remains possible once the meter answers again.
        wxLogError("%s", kLiveStartRefusedText);
        return;
    case LiveSession::StartStatus::MeterBusy:
        wxLogError("%s", kMeterBusyText);
        return;
    case LiveSession::StartStatus::Started:
        break;
    }
    liveStartButton->Enable(false);
    liveStopButton->Enable(true);
    EnableMeterCommands(false);
    if (!started.journalProblem.empty())
        wxLogWarning("%s", kLiveJournalFailedText + ": " + started.journalProblem);
    ApplyUnits(0);
    liveTimer.Start(started.timerMs, wxTIMER_CONTINUOUS);
    RefreshRecordList();
}
