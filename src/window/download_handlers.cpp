// The download button: every event in the meter's memory into the record list.
#include <wx/log.h>

#include <wx/msgdlg.h>

#include "presentation/desktop_texts.h"
#include "presentation/live_texts.h"
#include "presentation/meter_texts.h"
#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "window/window_questions.h"

// Turns the one result of session.Download into messages and window updates. The outcomes that end
// the action early are tested first, so everything from RefreshRecordList on runs only after a
// download with status Ok.
void MainFrame::DownloadEvents() {
    WindowQuestions ask(this, DialogFolder());
    const WorkSession::DownloadResult download = session.Download(ask);
    if (download.refused) {
        wxLogError("%s", kStopLiveFirstText);
        return;
    }
    if (download.meterBusy) {
        wxLogError("%s", kMeterBusyText);
        return;
    }
    if (download.cancelled) return;
    if (download.emptyMeter) {
        // The list and the chart stay as they were.
        wxMessageBox(kMeterEmptyText, kMeterEmptyCaption, wxOK | wxICON_INFORMATION | wxCENTRE, this);
        return;
    }
    // Done before the status is looked at: the settings may have been read even when the download
    // then failed, and the unit checks must match them.
    if (download.settingsRead) RefreshFlowUnitChecks();
    // TableUnusable is let through because it gets a message of its own below, built from what was
    // decoded, and not a USB failure text.
    if (download.status != DownloadStatus::Ok && download.status != DownloadStatus::TableUnusable) {
        // The list keeps what it had.
        ReportUsbFailure(download.meterErrorCode);
        return;
    }
    if (download.status == DownloadStatus::TableUnusable) {
        wxLogError("%s", DamagedTableText(download.decoded));
        return;
    }
    RefreshRecordList();
    // Reported without returning: the records are already in the list, and the outcome of the
    // erase still has to be told.
    if (download.readBackFailed) wxLogError("%s", ReadBackFailedText(download.path));
    // After the erase: an archive that fails must not hold the meter back.
    if (download.save.ok()) ArchiveDownloaded(session.records, session.workspacePath);
    // The first three outcomes need no message. The others are reported even though the download
    // itself succeeded, so that the user knows the state of the meter's memory.
    switch (download.erase) {
    case WorkSession::EraseStep::NotOffered:
    case WorkSession::EraseStep::Declined:
    case WorkSession::EraseStep::Erased:
        return;
    case WorkSession::EraseStep::MeterChanged:
        wxLogError("%s", kEraseMeterChangedText);
        return;
    case WorkSession::EraseStep::CheckFailed:
    case WorkSession::EraseStep::EraseFailed:
        ReportUsbFailure(download.meterErrorCode);
        return;
    case WorkSession::EraseStep::NotErased:
        wxLogError("%s", NotErasedText(download.eventsLeft));
        return;
    case WorkSession::EraseStep::Unconfirmed:
        wxLogError("%s", kEraseUnconfirmedText);
        return;
    }
}

void MainFrame::OnDownload(wxCommandEvent&) { DownloadEvents(); }
