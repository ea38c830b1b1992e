// Commands whose controls exist but whose behaviour arrives with the device
// actions (live recording, download, erase, settings) and printing. Until
// then they do nothing.
#include "app/main_frame.h"

void MainFrame::OnPrintPreview(wxCommandEvent&) {}
void MainFrame::OnPrint(wxCommandEvent&) {}
void MainFrame::OnSavePicture(wxCommandEvent&) {}
