// What users expect of a desktop program: a new workspace, undo and redo of
// record edits, recent files, dialogs that open where the work is, the
// window's place kept between runs, help, About, and files dropped on the
// window.
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "chartkit/mp_window.h"
#include "presentation/desktop_texts.h"
#include "presentation/help_text.h"
#include "settings/native_path.h"
#include "settings/version.h"
#include "window/command_ids.h"
#include "window/main_frame.h"

namespace {

// .vqd files dropped on the window: the first one opens.
class WorkspaceDropTarget : public wxFileDropTarget {
public:
    explicit WorkspaceDropTarget(MainFrame* frame) : frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        for (const wxString& file : files) {
            // The extension is compared without regard to case: of "a.txt", "B.VQD" and "c.vqd",
            // B.VQD opens and the rest are ignored. The path is captured by value, because the
            // deferred call runs when the array may be gone.
            if (wxFileName(file).GetExt().Lower() != "vqd") continue;
            // After the drop has finished: the question is modal.
            frame->CallAfter([frame = frame, file] { frame->OpenAfterQuestion(file); });
            return true;
        }
        return false;
    }

private:
    MainFrame* frame;
};

std::string Utf8(const wxString& text) { return text.utf8_string(); }

} // namespace

// Needs the chart to exist already, since the tooltip is set on it. The preferences are read
// before the recent menu and the window place, which are both built from them.
void MainFrame::BindDesktopCommands() {
    Bind(wxEVT_MENU, &MainFrame::OnNewWorkspace, this, ID_NEW_WORKSPACE);
    Bind(wxEVT_MENU, &MainFrame::OnUndo, this, ID_UNDO);
    Bind(wxEVT_MENU, &MainFrame::OnRedo, this, ID_REDO);
    Bind(wxEVT_MENU, &MainFrame::OnHelpText, this, ID_HELP_TEXT);
    Bind(wxEVT_MENU, &MainFrame::OnAbout, this, ID_ABOUT);
    Bind(wxEVT_MENU, &MainFrame::OnFitChart, this, ID_FIT_CHART);
    // One handler serves the whole range of ids; OnRecentFile works out the entry from the
    // distance to wxID_FILE1.
    Bind(wxEVT_MENU, &MainFrame::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(session.CanUndo()); }, ID_UNDO);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(session.CanRedo()); }, ID_REDO);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!session.Recording()); }, ID_NEW_WORKSPACE);
    // The window takes ownership of the drop target and deletes it.
    SetDropTarget(new WorkspaceDropTarget(this));
    chart->SetToolTip(kChartKeysTip);

    desktop = ReadDesktopPreferences(DesktopPreferencesPath());
    RefreshRecentMenu();
    RestoreWindowPlace();
    // The place is kept when the user closes the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        RememberWindowPlace();
        // Passes the event on to the other close handlers; without this the window would stay
        // open.
        event.Skip();
    });
}

// The open workspace's folder comes first, then the last folder remembered from an earlier
// workspace, then the user's documents folder.
wxString MainFrame::DialogFolder() const {
    if (!session.workspacePath.empty()) return wxFileName(session.workspacePath).GetPath();
    if (!desktop.lastFolder.empty()) return wxString::FromUTF8(desktop.lastFolder);
    // Never the folder the program happened to be started in.
    return wxStandardPaths::Get().GetDocumentsDir();
}

void MainFrame::RefreshRecentMenu() {
    // The old items are destroyed from the front until none is left, so the menu can be rebuilt
    // after each change to the list.
    if (!recentMenu) return;
    while (recentMenu->GetMenuItemCount() > 0) recentMenu->Destroy(recentMenu->FindItemByPosition(0));
    // Ids follow the order of the list: the third file gets wxID_FILE1 + 2 and the key 3, and
    // OnRecentFile turns that id back into index 2. Only ids up to wxID_FILE9 are bound, so the
    // list must not exceed nine entries.
    int id = wxID_FILE1;
    for (const std::string& file : desktop.recentFiles) {
        const wxString path = wxString::FromUTF8(file);
        // "&1 name  (folder)": the number is the key.
        recentMenu->Append(
            id, wxString::Format("&%d %s", id - wxID_FILE1 + 1, wxFileName(path).GetFullName()), path);
        ++id;
    }
    if (desktop.recentFiles.empty()) {
        recentMenu->Append(wxID_FILE9, L"(prazno)");
        recentMenu->Enable(wxID_FILE9, false);
    }
}

void MainFrame::RememberWorkspaceFile() {
    // Repeated calls for the same workspace stop here, so the preferences file is written only
    // when the path has changed.
    if (session.workspacePath.empty() || session.workspacePath == rememberedPath) return;
    rememberedPath = session.workspacePath;
    RememberRecentFile(desktop, Utf8(session.workspacePath));
    desktop.lastFolder = Utf8(wxFileName(session.workspacePath).GetPath());
    RefreshRecentMenu();
    // Written now: a crash later keeps it.
    WriteDesktopPreferences(DesktopPreferencesPath(), desktop);
}

void MainFrame::RestoreWindowPlace() {
    // A width of zero or less means there is no usable saved place, and the window stays as it was
    // created.
    if (desktop.width <= 0) return;
    wxRect place(desktop.x, desktop.y, desktop.width, desktop.height);
    // Only onto a screen that is there now, and never below the minimum.
    const int display = wxDisplay::GetFromPoint(place.GetTopLeft() + wxPoint(40, 40));
    // The point tested lies 40 pixels inside the top left corner, so a window saved at (-8, -8) is
    // looked up at (32, 32) and still finds its screen.
    if (display == wxNOT_FOUND) return;
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    wxSize size = place.GetSize();
    // Grows first, then shrinks, so the screen's area has the last word. With a minimum of 800 x
    // 600 and an area of 1920 x 1040, a saved 3000 x 500 becomes 3000 x 600 and then 1920 x 600.
    size.IncTo(GetMinSize());
    size.DecTo(area.GetSize());
    place.SetSize(size);
    SetSize(place);
    // Maximised only after the normal size is set, so that restoring the window returns it to the
    // saved rectangle.
    if (desktop.maximised) Maximize();
}

void MainFrame::RememberWindowPlace() {
    desktop.maximised = IsMaximized();
    // A maximised or minimised window's rectangle is not its normal one, so the earlier saved
    // place is kept and only the flag changes.
    if (!desktop.maximised && !IsIconized()) {
        const wxRect place = GetRect();
        desktop.x = place.x;
        desktop.y = place.y;
        desktop.width = place.width;
        desktop.height = place.height;
    }
    WriteDesktopPreferences(DesktopPreferencesPath(), desktop);
}

// Shared by dropped and recent files. A running recording refuses the request before the user is
// asked about unsaved changes, and either answer can stop the opening.
void MainFrame::OpenAfterQuestion(const wxString& path) {
    if (RefuseWhileRecording()) return;
    if (!ConfirmDiscardUnsaved()) return;
    OpenWorkspace(path);
}

void MainFrame::OnRecentFile(wxCommandEvent& event) {
    const std::size_t index = static_cast<std::size_t>(event.GetId() - wxID_FILE1);
    // Also catches the placeholder's id: wxID_FILE9 gives index 8, which is past the end of an
    // empty list.
    if (index >= desktop.recentFiles.size()) return;
    const wxString path = wxString::FromUTF8(desktop.recentFiles[index]);
    if (!wxFileName::FileExists(path)) {
        // A file that no longer exists leaves the list, the menu and the stored preferences before
        // the error is shown. The path was converted to its own string above, so it outlives the
        // erased entry.
        desktop.recentFiles.erase(desktop.recentFiles.begin() + static_cast<long>(index));
        RefreshRecentMenu();
        WriteDesktopPreferences(DesktopPreferencesPath(), desktop);
        wxLogError("%s", RecentFileGoneText(path));
        return;
    }
    OpenAfterQuestion(path);
}

void MainFrame::OnNewWorkspace(wxCommandEvent&) {
    if (RefuseWhileRecording()) return;
    if (!ConfirmDiscardUnsaved()) return;
    // This field holds the pointer readout of the shown record. RefreshPointerReadout returns
    // early when no record is shown and would leave the old text standing.
    if (GetStatusBar() && GetStatusBar()->GetFieldsCount() > 1) SetStatusText(wxEmptyString, 1);
    session.NewWorkspace();
    RefreshRecordList();
    RebuildChart();
}

// The list is refreshed first, then the shown record is put on the chart again so that it has the
// restored values. ShowRecord ignores an index past the end of the records.
void MainFrame::ShowUndoneEdit() {
    RefreshRecordList();
    if (session.shownRecordIndex >= 0) ShowRecord(session.shownRecordIndex);
}

void MainFrame::OnUndo(wxCommandEvent&) {
    // When there is nothing to undo, the list and chart are left untouched.
    if (session.Undo()) ShowUndoneEdit();
}

void MainFrame::OnRedo(wxCommandEvent&) {
    if (session.Redo()) ShowUndoneEdit();
}

void MainFrame::OnFitChart(wxCommandEvent&) { chart->Fit(); }

void MainFrame::OnAbout(wxCommandEvent&) {
    // __DATE__ is the day this source file was compiled.
    wxMessageDialog about(this, AboutText(PMX_VERSION, __DATE__), kAboutCaption,
                          wxOK | wxICON_INFORMATION | wxCENTRE);
    about.ShowModal();
}

void MainFrame::OnHelpText(wxCommandEvent&) {
    // Plain text in a window of its own: no HTML help is needed anywhere.
    wxDialog help(this, wxID_ANY, kHelpCaption, wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The text control's size determines the dialog's first size through SetSizerAndFit; its
    // proportion of 1 gives it the extra height when the user enlarges the window.
    auto* text = new wxTextCtrl(&help, wxID_ANY, kHelpText, wxDefaultPosition, help.FromDIP(wxSize(640, 460)),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxEXPAND | wxALL, help.FromDIP(8));
    sizer->Add(help.CreateStdDialogButtonSizer(wxCLOSE), 0, wxEXPAND | wxALL, help.FromDIP(8));
    help.SetSizerAndFit(sizer);
    // Close is the only button, so it is named for both roles: Esc and the button then each end
    // the modal dialog.
    help.SetEscapeId(wxID_CLOSE);
    help.SetAffirmativeId(wxID_CLOSE);
    help.CentreOnParent();
    help.ShowModal();
}
