// Handlers of the main window itself: zoom, absolute time, deselection.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "chartkit/mp_window.h"
#include "window/command_ids.h"

void MainFrame::OnZoomIn(wxCommandEvent&) { chart->ZoomIn(); }

void MainFrame::OnZoomOut(wxCommandEvent&) { chart->ZoomOut(); }

void MainFrame::OnAbsoluteTime(wxCommandEvent&) {
    gAppSettings.absoluteTime = !gAppSettings.absoluteTime;
    absoluteTimeItem->Check(gAppSettings.absoluteTime);
    chart->SetAbsoluteTime(gAppSettings.absoluteTime);
    chart->SetMarginBottom(gAppSettings.absoluteTime ? 45 : 35);
    chart->UpdateAll();
}

void MainFrame::OnListDeselected(wxListEvent&) {
    // A row that stays selected (Ctrl-click on the other of two) keeps the
    // buttons, which then act on it.
    SetListButtonsEnabled(recordList->GetSelectedItemCount() > 0);
}

void MainFrame::SetListButtonsEnabled(bool enabled) {
    deleteButton->Enable(enabled);
    renameButton->Enable(enabled);
    informationButton->Enable(enabled);
    notesButton->Enable(enabled);
    flowTargetButton->Enable(enabled);
    dataMenu->Enable(ID_EXPORT_CSV, enabled);
    dataMenu->Enable(ID_EXPORT_EPANET, enabled);
}
