// Saving and opening workspaces, and the CSV export, from the main window.
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "presentation/csv_form_texts.h"
#include "presentation/spreadsheet_csv.h"
#include "records/csv_export.h"
#include "records/workspace_file.h"
#include "presentation/desktop_texts.h"
#include "window/window_questions.h"

void MainFrame::SaveWorkspace() {
    WindowQuestions ask(this, DialogFolder());
    session.Save(ask);
    RefreshTitle();
}

void MainFrame::SaveWorkspaceAs() {
    WindowQuestions ask(this, DialogFolder());
    wxString path;
    if (!ask.ChooseWorkspacePath(path)) return;
    const WorkSession::SaveResult saved = session.SaveAs(path);
    if (!saved.ok()) {
        // The old file is untouched and the records stay unsaved.
        ask.SaveFailed(saved.message);
        return;
    }
    RefreshTitle();
}

void MainFrame::OpenWorkspace(const wxString& path) {
    // The read-out named a sample of a record that is gone now.
    if (GetStatusBar() && GetStatusBar()->GetFieldsCount() > 1) SetStatusText(wxEmptyString, 1);
    const WorkspaceReadResult result = session.Open(path);
    if (result.status == WorkspaceReadStatus::CannotOpen) {
        // Nothing was read: the list, the chart and the title stay.
        wxLogError("%s", CannotOpenWorkspaceText(path));
        return;
    }
    RefreshFlowUnitChecks();
    RefreshRecordList();
    if (!result.ok()) wxLogError("%s", result.message);
}

bool MainFrame::ConfirmDiscardUnsaved() {
    WindowQuestions ask(this, DialogFolder());
    return session.ConfirmReplace(ask);
}

void MainFrame::OnOpenWorkspace(wxCommandEvent&) {
    if (RefuseWhileRecording()) return;
    if (!ConfirmDiscardUnsaved()) return;
    wxFileDialog dialog(this, "Otvoriti VQD PMX radni prostor", DialogFolder(), wxEmptyString,
                        "VQD datoteke (*.vqd)|*.vqd", wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    OpenWorkspace(dialog.GetPath());
}

void MainFrame::OnSaveWorkspace(wxCommandEvent&) { SaveWorkspace(); }

void MainFrame::OnSaveWorkspaceAs(wxCommandEvent&) { SaveWorkspaceAs(); }

void MainFrame::OnExportCsv(wxCommandEvent&) {
    const long index = recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (index < 0 || index >= static_cast<long>(session.records.size())) return;
    const Storage& record = session.records[index];
    wxFileDialog dialog(this, "Izvoz u Excel", DialogFolder(), CsvDefaultFileName(record), kCsvExportWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    // The second type of file is the form for Croatian spreadsheets.
    const CsvForm form = dialog.GetFilterIndex() == 1 ? CsvForm::Croatian : CsvForm::Default;
    // Never over the open workspace: its records would then exist only here.
    const CsvWriteResult result =
        WriteCsvForm(CsvPathForSave(dialog.GetPath()), record, gAppSettings, form, session.workspacePath);
    if (!result.ok) wxMessageBox(result.message, "Message", wxOK | wxICON_INFORMATION | wxCENTRE, this);
}
