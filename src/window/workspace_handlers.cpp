// Saving and opening workspaces, and the CSV export, from the main window.
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "records/csv_export.h"
#include "records/workspace_file.h"

bool MainFrame::WriteWorkspaceFile() {
    const WorkspaceWriteResult result = WriteWorkspace(workspacePath, records, gAppSettings);
    if (!result.ok) {
        // The old file is untouched and the records stay unsaved.
        wxLogError("%s", result.message);
        return false;
    }
    workSaved = true;
    ReleaseKeptJournals();
    return true;
}

void MainFrame::SaveWorkspace() {
    if (workspacePath.empty()) {
        SaveWorkspaceAs();
        return;
    }
    WriteWorkspaceFile();
}

void MainFrame::SaveWorkspaceAs() {
    wxFileDialog dialog(this, "Spremiti dijalog radnog prostora", wxEmptyString, wxEmptyString,
                        "PMX datoteke (*.vqd)|*.vqd||", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    workspacePath = WorkspacePathForSave(dialog.GetPath());
    if (WriteWorkspaceFile()) SetTitle(dialog.GetFilename());
}

void MainFrame::OpenWorkspace(const wxString& path) {
    records.clear();
    shownRecordIndex = -1;
    // The read-out named a sample of a record that is gone now.
    if (GetStatusBar() && GetStatusBar()->GetFieldsCount() > 1) SetStatusText(wxEmptyString, 1);
    workspacePath = path;
    WorkspaceReadResult result = ReadWorkspace(path);
    if (result.status == WorkspaceReadStatus::CannotOpen) {
        wxLogError("%s", result.message);
        RefreshRecordList();
        return;
    }
    records = std::move(result.records);
    ApplyWorkspaceUnits(gAppSettings, result.units);
    RefreshFlowUnitChecks();
    RefreshRecordList();
    if (result.status == WorkspaceReadStatus::Damaged) {
        // Keep what could be read, but never save it back over the damaged
        // file: the next save asks for a name.
        workspacePath.clear();
        workSaved = false;
        wxLogError("%s", result.message);
        return;
    }
    workSaved = true;
}

bool MainFrame::ConfirmDiscardUnsaved() {
    if (workSaved || records.empty()) return true;
    wxMessageDialog question(nullptr, L"Želite li spremiti podatke prije zamjene?", "Prije zamjene",
                             wxYES_NO | wxICON_INFORMATION);
    if (question.ShowModal() != wxID_YES) return true;
    SaveWorkspace();
    // Not saved (the file dialog was cancelled or the write failed): keep them.
    return workSaved;
}

void MainFrame::OnOpenWorkspace(wxCommandEvent&) {
    if (RefuseWhileRecording()) return;
    if (!ConfirmDiscardUnsaved()) return;
    wxFileDialog dialog(this, "Otvoriti VQD PMX radni prostor", wxEmptyString, wxEmptyString,
                        "VQD datoteke (*.vqd)|*.vqd", wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    OpenWorkspace(dialog.GetPath());
    SetTitle(dialog.GetFilename());
}

void MainFrame::OnSaveWorkspace(wxCommandEvent&) { SaveWorkspace(); }

void MainFrame::OnSaveWorkspaceAs(wxCommandEvent&) { SaveWorkspaceAs(); }

void MainFrame::OnExportCsv(wxCommandEvent&) {
    const long index = recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (index < 0 || index >= static_cast<long>(records.size())) return;
    const Storage& record = records[index];
    wxFileDialog dialog(this, "Izvoz u Excel", wxEmptyString, CsvDefaultFileName(record),
                        "Excel datoteke (*.csv)|*.csv||", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    const CsvWriteResult result = WriteCsv(CsvPathForSave(dialog.GetPath()), record, gAppSettings);
    if (!result.ok) wxMessageBox(result.message, "Message", wxOK | wxICON_INFORMATION | wxCENTRE, this);
}
