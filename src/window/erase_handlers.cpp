// Erasing the meter's memory from the main window, and the failure report the
// meter actions share.
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "window/main_frame.h"
#include "device/usb_failure_text.h"

void MainFrame::ReportUsbFailure() {
    wxLogError("%s", UsbFailureText(usb.ReadErrorCode()));
}

bool MainFrame::ConfirmAndEraseMemory() {
    wxMessageDialog question(nullptr, kEraseQuestionText, kEraseQuestionCaption, wxOK | wxCANCEL);
    if (question.ShowModal() != wxID_OK) return false;
    if (!usb.EraseMemory()) {
        ReportUsbFailure();
        return false;
    }
    return true;
}

void MainFrame::OnEraseMemory(wxCommandEvent&) {
    ConfirmAndEraseMemory();
}
