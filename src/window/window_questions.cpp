// The work session's questions as the window's dialogs.
#include "window/window_questions.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "presentation/desktop_texts.h"
#include "presentation/meter_texts.h"
#include "presentation/usb_failure_text.h"

namespace {

// Save, go on without saving, or cancel. Escape and the close box cancel:
// only a button that says so lets work go.
SessionQuestions::UnsavedChoice AskAboutUnsaved(wxWindow* parent, const wxString& text,
                                                const wxString& caption, const wxString& discardLabel) {
    // wxYES_NO with wxCANCEL gives three buttons whose results are told apart by id only. The
    // labels set below change the words on them, not the ids, so Yes carries the save label and No
    // the discard label.
    wxMessageDialog question(parent, text, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    question.SetYesNoCancelLabels(kSaveLabel, discardLabel, kCancelLabel);
    switch (question.ShowModal()) {
    case wxID_YES:
        return SessionQuestions::UnsavedChoice::Save;
    case wxID_NO:
        return SessionQuestions::UnsavedChoice::Discard;
    // Everything but the two named buttons ends here, wxID_CANCEL included, so an unexpected
    // result keeps the work.
    default:
        return SessionQuestions::UnsavedChoice::Cancel;
    }
}

} // namespace

// A progress window still held goes with the object, so one left open by a download that never
// reached DownloadFinished does not outlive the questions.
WindowQuestions::~WindowQuestions() = default;

SessionQuestions::UnsavedChoice WindowQuestions::SaveBeforeReplacing() {
    return AskAboutUnsaved(parent, kReplaceQuestionText, kReplaceQuestionCaption, kReplaceDiscardLabel);
}

SessionQuestions::UnsavedChoice WindowQuestions::SaveBeforeClosing() {
    return AskAboutUnsaved(parent, kCloseQuestionText, kCloseQuestionCaption, kCloseDiscardLabel);
}

// The answers reuse UnsavedChoice: Save means stop and save, Discard means stop without saving,
// and Cancel leaves the closing undone.
SessionQuestions::UnsavedChoice WindowQuestions::StopRecordingBeforeClosing() {
    wxMessageDialog question(parent, kRecordingCloseQuestionText, kCloseQuestionCaption,
                             wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    question.SetYesNoCancelLabels(kStopAndSaveLabel, kStopWithoutSavingLabel, kCancelLabel);
    switch (question.ShowModal()) {
    case wxID_YES:
        return UnsavedChoice::Save;
    case wxID_NO:
        return UnsavedChoice::Discard;
    default:
        return UnsavedChoice::Cancel;
    }
}

// Writes path and chosenFileName only after OK. On cancel both keep their earlier values, so the
// title bar can still name the last file really chosen. The dialog itself asks before an existing
// file is taken.
bool WindowQuestions::ChooseWorkspacePath(wxString& path) {
    wxFileDialog dialog(parent, "Spremiti dijalog radnog prostora", folder, kProposedWorkspaceName,
                        "PMX datoteke (*.vqd)|*.vqd||", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    chosenFileName = dialog.GetFilename();
    return true;
}

// There is no Cancel button here, and any result other than Yes counts as no.
bool WindowQuestions::SaveDownloaded() {
    wxMessageDialog save(parent, L"Spremiti dokumente na računalo?", "Spremiti nove podatke?",
                         wxYES_NO | wxICON_INFORMATION);
    return save.ShowModal() == wxID_YES;
}

bool WindowQuestions::ConfirmErase(unsigned unsavedEvents) {
    // Enter must not erase: Cancel is the default.
    wxMessageDialog question(parent, EraseQuestionText(unsavedEvents), kEraseQuestionCaption,
                             wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING | wxCENTRE);
    question.SetOKCancelLabels(kEraseConfirmLabel, kCancelLabel);
    return question.ShowModal() == wxID_OK;
}

// No is the default button, so a bare Enter leaves the interval as it was.
bool WindowQuestions::ChangeIntervalOverEvents(unsigned eventCount) {
    wxMessageDialog question(parent, IntervalChangeQuestionText(eventCount), kIntervalChangeCaption,
                             wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
    return question.ShowModal() == wxID_YES;
}

SessionQuestions::JournalChoice WindowQuestions::RestoreJournal(const Storage& record, int samples,
                                                                bool cleanStop) {
    // Escape and the close box keep the journal for the next start.
    wxMessageDialog dialog(
        parent, JournalQuestionText(record.GetTitle(), record.GetDateTimeText(), samples, cleanStop),
        kJournalQuestionCaption, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    dialog.SetYesNoCancelLabels(kJournalRestoreLabel, kJournalDiscardLabel, kJournalLaterLabel);
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return JournalChoice::Restore;
    // Discarding needs a second yes. Backing out of the confirmation gives Keep and does not
    // return to the first question.
    case wxID_NO: {
        wxMessageDialog confirm(parent, JournalDiscardQuestionText(record.GetTitle()),
                                kJournalQuestionCaption,
                                wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING | wxCENTRE);
        confirm.SetOKCancelLabels(kJournalDiscardConfirmLabel, kCancelLabel);
        return confirm.ShowModal() == wxID_OK ? JournalChoice::Discard : JournalChoice::Keep;
    }
    default:
        return JournalChoice::Keep;
    }
}

// Opens the window that DownloadProgressed moves and DownloadFinished closes. A window left from
// an earlier call is replaced by the assignment.
void WindowQuestions::DownloadStarted(unsigned n) {
    progress = std::make_unique<wxProgressDialog>(kDownloadProgressCaption, DownloadProgressText(n),
                                                  kProgressRange, parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
}

void WindowQuestions::DownloadProgressed(std::size_t read, std::size_t total) {
    // Calls before DownloadStarted or after DownloadFinished find no window and do nothing. A
    // total of zero would divide by zero below.
    if (!progress || total == 0) return;
    // Scales to thousandths: 2048 of 8192 bytes gives 250. The min keeps a read count beyond the
    // total at 1000, and the double keeps the product from overflowing an integer.
    const int value = static_cast<int>(static_cast<double>(std::min(read, total)) * kProgressRange / total);
    // Full only once the whole memory is read; AUTO_HIDE would close it.
    progress->Update(std::min(value, kProgressRange - 1));
}

void WindowQuestions::DownloadFinished() {
    // A second call, or one without a start, has nothing to close.
    if (!progress) return;
    // Hidden first, so that the window is off the screen before it is destroyed and the next
    // question opens.
    progress->Hide();
    progress.reset();
}

void WindowQuestions::TableDamaged(const MemoryDecodeResult& decoded) {
    // Shown now, before the user decides about saving.
    wxLogError("%s", DamagedTableText(decoded) + " " + kDamagedNoEraseText);
    // The GUI log target collects messages until idle time; flushing shows the dialog at once.
    wxLog::FlushActive();
}

// The message goes in as an argument, so a percent sign in it is not read as a format.
void WindowQuestions::SaveFailed(const wxString& message) { wxLogError("%s", message); }
