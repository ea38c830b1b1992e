// Commands whose controls exist but whose behaviour arrives with the device
// link, the chart composition, the workspace file and printing. Until then
// they do nothing.
#include "app/main_frame.h"

void MainFrame::ShowRecord(int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return;
    shownRecordIndex = index;
}

void MainFrame::OnLiveStart(wxCommandEvent&) {}
void MainFrame::OnLiveStop(wxCommandEvent&) {}
void MainFrame::OnDeviceSettings(wxCommandEvent&) {}
void MainFrame::OnEraseMemory(wxCommandEvent&) {}
void MainFrame::OnDownload(wxCommandEvent&) {}
void MainFrame::OnSeriesColour(wxCommandEvent&) {}
void MainFrame::OnLineWidth(wxCommandEvent&) {}
void MainFrame::OnStatusTimer(wxTimerEvent&) {}
void MainFrame::OnLiveTimer(wxTimerEvent&) {}
void MainFrame::OnMeasurePrimary(wxCommandEvent&) {}
void MainFrame::OnMeasureSecondary(wxCommandEvent&) {}
void MainFrame::OnThickLines(wxCommandEvent&) {}
void MainFrame::OnGrid(wxCommandEvent&) {}
void MainFrame::OnFlowMode(wxCommandEvent&) {}
void MainFrame::OnVolumeMode(wxCommandEvent&) {}
void MainFrame::OnPressureMode(wxCommandEvent&) {}
void MainFrame::OnPrintPreview(wxCommandEvent&) {}
void MainFrame::OnPrint(wxCommandEvent&) {}
void MainFrame::OnSavePicture(wxCommandEvent&) {}
void MainFrame::OnFilter(wxCommandEvent&) {}
void MainFrame::OnFilterSettings(wxCommandEvent&) {}
void MainFrame::OnFlowTarget(wxCommandEvent&) {}
