// Commands whose controls exist but whose behaviour arrives with the device
// actions (live recording, download, erase, settings) and printing. Until
// then they do nothing.
#include "app/main_frame.h"

void MainFrame::OnLiveStart(wxCommandEvent&) {}
void MainFrame::OnLiveStop(wxCommandEvent&) {}
void MainFrame::OnDeviceSettings(wxCommandEvent&) {}
void MainFrame::OnEraseMemory(wxCommandEvent&) {}
void MainFrame::OnDownload(wxCommandEvent&) {}
void MainFrame::OnStatusTimer(wxTimerEvent&) {}
void MainFrame::OnLiveTimer(wxTimerEvent&) {}
