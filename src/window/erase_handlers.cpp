// Erasing the meter's memory from the main window, and the failure report the
// meter actions share.
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "window/main_frame.h"

#include <wx/bmpbuttn.h>
#include <wx/menu.h>

#include "meter/meter_download.h"
#include "meter/meter_texts.h"
#include "window/command_ids.h"
#include "window/widgets/pelk_button.h"
#include "device/usb_failure_text.h"

void MainFrame::ReportUsbFailure() { wxLogError("%s", UsbFailureText(usb.ReadErrorCode())); }

bool MainFrame::ConfirmAndEraseMemory() {
    wxMessageDialog question(nullptr, kEraseQuestionText, kEraseQuestionCaption, wxOK | wxCANCEL);
    if (question.ShowModal() != wxID_OK) return false;
    if (!usb.EraseMemory()) {
        ReportUsbFailure();
        return false;
    }
    return true;
}

void MainFrame::ConfirmAndEraseAfterDownload(const MeterDownload& download) {
    wxMessageDialog question(nullptr, kEraseQuestionText, kEraseQuestionCaption, wxOK | wxCANCEL);
    if (question.ShowModal() != wxID_OK) return;
    // The question may have waited minutes while the meter went on logging.
    switch (EraseAfterDownload(usb, download)) {
    case EraseAfterDownloadStatus::Erased:
        return;
    case EraseAfterDownloadStatus::MeterChanged:
        wxLogError("%s", kEraseMeterChangedText);
        return;
    case EraseAfterDownloadStatus::Damaged: // never offered
    case EraseAfterDownloadStatus::CheckFailed:
    case EraseAfterDownloadStatus::EraseFailed:
        ReportUsbFailure();
        return;
    }
}

bool MainFrame::RefuseWhileRecording() {
    if (!liveSession.Active()) return false;
    wxLogError("%s", kStopLiveFirstText);
    return true;
}

void MainFrame::EnableMeterCommands(bool enable) {
    downloadButton->Enable(enable);
    eraseButton->Enable(enable);
    deviceSettingsButton->Enable(enable);
    openButton->Enable(enable);
    if (wxMenuBar* bar = GetMenuBar()) bar->Enable(ID_OPEN_WORKSPACE, enable);
}

void MainFrame::OnEraseMemory(wxCommandEvent&) {
    if (RefuseWhileRecording()) return;
    ConfirmAndEraseMemory();
}
