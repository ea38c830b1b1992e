// The site archive from the window: a saved download and chosen records go
// into it, and "Arhiva" shows its sites, their records and trends.
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include "archive/archive_texts.h"
#include "archive/site_archive.h"
#include "presentation/archive_view_texts.h"
#include "settings/app_settings.h"
#include "window/command_ids.h"
#include "window/dialogs/archive_dialog.h"
#include "window/main_frame.h"

namespace {
std::string Utf8(const wxString& text) { return text.utf8_string(); }

// What the archive did, in the status line; what went wrong as a message
// that never stops the caller.
void ShowArchiving(MainFrame* frame, const DownloadArchiving& result, bool download) {
    // The two checks are independent, so a result that was archived and also carries a message
    // shows both.
    if (result.archived)
        frame->SetStatusText(download ? wxString::FromUTF8(archive_texts::DownloadArchived(
                                            result.site, result.added, result.alreadyThere))
                                      : RecordsArchivedText(wxString::FromUTF8(result.site), result.added,
                                                            result.alreadyThere),
                             0);
    // Passing the message through "%s" keeps a percent sign in it from being taken as a format.
    if (!result.message.empty()) wxLogWarning("%s", wxString::FromUTF8(result.message));
}
} // namespace

std::string MainFrame::ArchivePath() const { return ArchivePathFor(std::string(), desktop); }

// Needs dataMenu and recordList to exist already, and should run once per frame, since a second
// call would append the menu items again.
void MainFrame::BindArchiveCommands() {
    dataMenu->AppendSeparator();
    dataMenu->Append(ID_ARCHIVE_VIEW, kArchiveMenuItem, kArchiveMenuHelp);
    dataMenu->Append(ID_ADD_TO_ARCHIVE, kAddToArchiveItem, kAddToArchiveHelp);
    Bind(wxEVT_MENU, &MainFrame::OnArchiveView, this, ID_ARCHIVE_VIEW);
    Bind(wxEVT_MENU, &MainFrame::OnAddToArchive, this, ID_ADD_TO_ARCHIVE);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(recordList->GetSelectedItemCount() > 0); },
        ID_ADD_TO_ARCHIVE);
    // The popup uses the same command id as the menu bar and is shown by the frame, so its choice
    // reaches OnAddToArchive through the binding above. The menu can be a local because PopupMenu
    // returns only after it closes.
    recordList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) {
        wxMenu menu;
        menu.Append(ID_ADD_TO_ARCHIVE, kAddToArchiveItem, kAddToArchiveHelp);
        PopupMenu(&menu);
    });
}

// Asks until the answer is not blank or the user cancels; " Dam 2 " comes back as "Dam 2". Use
// site only when the result is true, because a blank answer followed by a cancel leaves it empty.
bool MainFrame::AskArchiveSite(const wxString& prompt, const wxString& proposed, wxString& site) {
    for (;;) {
        wxTextEntryDialog dialog(this, prompt, kSiteQuestionCaption, proposed, wxOK | wxCANCEL | wxCENTRE);
        if (dialog.ShowModal() != wxID_OK) return false;
        site = dialog.GetValue().Strip(wxString::both);
        if (!site.empty()) return true;
    }
}

void MainFrame::ArchiveDownloaded(const std::vector<Storage>& downloaded, const wxString& path) {
    if (!desktop.archiveDownloads) return;
    // The callback returns an empty string for a cancelled question. That cannot be mixed up with
    // an answer, because AskArchiveSite accepts no blank name.
    const DownloadArchiving result = ArchiveDownloadAsking(
        ArchivePath(), downloaded, "download " + Utf8(path), [this](const std::string& title) {
            wxString site;
            return AskArchiveSite(kDownloadSitePrompt, wxString::FromUTF8(title), site) ? Utf8(site)
                                                                                        : std::string();
        });
    ShowArchiving(this, result, true);
    // An open archive window reloads so that it takes in what was just added. The cast relies on
    // OnArchiveView storing an ArchiveDialog in this member.
    if (archiveDialog) static_cast<ArchiveDialog*>(archiveDialog.get())->Reload();
}

void MainFrame::OnAddToArchive(wxCommandEvent&) {
    std::vector<Storage> chosen;
    // GetNextItem starts before the first row with -1 and returns -1 after the last selected one.
    // Row numbers serve as indexes into session.records, so a row beyond its end is skipped.
    for (long row = recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = recordList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (row < static_cast<long>(session.records.size())) chosen.push_back(session.records[row]);
    if (chosen.empty()) {
        wxLogMessage("%s", kSelectRecordsFirst);
        return;
    }
    wxString site;
    // The first chosen record's title is the proposed site, and one answer covers all the chosen
    // records. Cancelling archives nothing.
    if (!AskArchiveSite(kAddSitePrompt, chosen.front().GetTitle(), site)) return;
    const std::string source =
        session.workspacePath.empty() ? std::string("workspace") : Utf8(session.workspacePath);
    ShowArchiving(this, ArchiveSavedDownload(ArchivePath(), chosen, Utf8(site), source), false);
    if (archiveDialog) static_cast<ArchiveDialog*>(archiveDialog.get())->Reload();
}

// Keeps to one archive window: while one is open, the command only brings it to the front.
void MainFrame::OnArchiveView(wxCommandEvent&) {
    if (archiveDialog) {
        archiveDialog->Raise();
        return;
    }
    // The dialog is modeless, so it is created with new and outlives this method, with the frame
    // as its parent.
    auto* dialog = new ArchiveDialog(this, ArchivePath(), gAppSettings.flowUnit);
    // Records opened from the archive join the session's records, and the list is refreshed at
    // once because its rows must match them.
    dialog->onOpenRecords = [this](std::vector<Storage> records) {
        session.AddRecords(std::move(records));
        RefreshRecordList();
    };
    archiveDialog = dialog;
    dialog->Show();
}
