// Erasing the meter's memory from the main window, and the failure report the
// meter actions share.
#include <wx/bmpbuttn.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "presentation/usb_failure_text.h"
#include "presentation/live_texts.h"
#include "presentation/meter_texts.h"
#include "window/command_ids.h"
#include "window/main_frame.h"
#include "window/widgets/pelk_button.h"
#include "window/window_questions.h"

// Shared by DownloadEvents and ConfirmAndEraseMemory, so the same error code reads the same after
// either action.
void MainFrame::ReportUsbFailure(std::uint8_t meterErrorCode) {
    wxLogError("%s", UsbFailureText(meterErrorCode));
}

// Returns true only for a confirmed erase. False covers a declined question and an unconfirmed
// erase alike, so a caller must not conclude from it that the events are still on the meter.
bool MainFrame::ConfirmAndEraseMemory() {
    WindowQuestions ask(this, DialogFolder());
    const WorkSession::EraseResult erased = session.Erase(ask);
    switch (erased.status) {
    case WorkSession::EraseStatus::Erased:
        return true;
    case WorkSession::EraseStatus::Declined:
        return false;
    case WorkSession::EraseStatus::Refused:
        wxLogError("%s", kStopLiveFirstText);
        return false;
    case WorkSession::EraseStatus::MeterBusy:
        wxLogError("%s", kMeterBusyText);
        return false;
    case WorkSession::EraseStatus::Failed:
        ReportUsbFailure(erased.meterErrorCode);
        return false;
    case WorkSession::EraseStatus::NotErased:
        wxLogError("%s", NotErasedText(erased.eventsLeft));
        return false;
    case WorkSession::EraseStatus::Unconfirmed:
        wxLogError("%s", kEraseUnconfirmedText);
        return false;
    }
    // Reached only by a status outside the cases above, which counts as not erased.
    return false;
}

// True means refused: the message has been shown and the caller should stop there.
bool MainFrame::RefuseWhileRecording() {
    if (!session.Recording()) return false;
    wxLogError("%s", kStopLiveFirstText);
    return true;
}

// Switched off when live recording starts and on again by ShowLiveStopped. Opening a workspace can
// be reached by button and by menu, so both change together; the menu bar is tested because a
// frame may have none.
void MainFrame::EnableMeterCommands(bool enable) {
    downloadButton->Enable(enable);
    eraseButton->Enable(enable);
    deviceSettingsButton->Enable(enable);
    openButton->Enable(enable);
    if (wxMenuBar* bar = GetMenuBar()) bar->Enable(ID_OPEN_WORKSPACE, enable);
}

// The result can be dropped, since each failure has already been reported.
void MainFrame::OnEraseMemory(wxCommandEvent&) { ConfirmAndEraseMemory(); }
