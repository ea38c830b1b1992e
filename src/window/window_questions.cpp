// The work session's questions as the window's dialogs.
#include "window/window_questions.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "presentation/usb_failure_text.h"
#include "presentation/meter_texts.h"

WindowQuestions::~WindowQuestions() = default;

bool WindowQuestions::SaveBeforeReplacing() {
    wxMessageDialog question(nullptr, L"Želite li spremiti podatke prije zamjene?", "Prije zamjene",
                             wxYES_NO | wxICON_INFORMATION);
    return question.ShowModal() == wxID_YES;
}

bool WindowQuestions::ChooseWorkspacePath(wxString& path) {
    wxFileDialog dialog(parent, "Spremiti dijalog radnog prostora", wxEmptyString, wxEmptyString,
                        "PMX datoteke (*.vqd)|*.vqd||", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    chosenFileName = dialog.GetFilename();
    return true;
}

bool WindowQuestions::SaveDownloaded() {
    wxMessageDialog save(nullptr, L"Spremiti dokumente na računalo?", "Spremiti nove podatke?",
                         wxYES_NO | wxICON_INFORMATION);
    return save.ShowModal() == wxID_YES;
}

bool WindowQuestions::ConfirmErase() {
    wxMessageDialog question(nullptr, kEraseQuestionText, kEraseQuestionCaption, wxOK | wxCANCEL);
    return question.ShowModal() == wxID_OK;
}

bool WindowQuestions::ChangeIntervalOverEvents(unsigned eventCount) {
    wxMessageDialog question(parent, IntervalChangeQuestionText(eventCount), kIntervalChangeCaption,
                             wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
    return question.ShowModal() == wxID_YES;
}

bool WindowQuestions::RestoreJournal(const Storage& record, int samples) {
    const wxString question =
        wxString::Format(L"Snimanje uživo \"%s\" (%s, %d uzoraka) nije pravilno završeno.\n"
                         L"Želite li ga vratiti kao zapis? Ako odaberete Ne, snimka se briše.",
                         record.GetTitle(), record.GetDateTimeText(), samples);
    wxMessageDialog dialog(parent, question, L"Snimanje uživo", wxYES_NO | wxICON_QUESTION | wxCENTRE);
    return dialog.ShowModal() == wxID_YES;
}

void WindowQuestions::DownloadStarted(unsigned n) {
    progress = std::make_unique<wxProgressDialog>(
        L"Učitavanje…", wxString::Format(L"Učitavanje %u datoteka iz PMX memorije. Molimo pričekajte... ", n),
        100, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    progress->Pulse();
}

void WindowQuestions::DownloadPulse() {
    if (progress) progress->Pulse();
}

void WindowQuestions::DownloadFinished() { progress.reset(); }

void WindowQuestions::TableDamaged(const MemoryDecodeResult& decoded) {
    // Shown now, before the user decides about saving.
    wxLogError("%s", DamagedTableText(decoded) + " " + kDamagedNoEraseText);
    wxLog::FlushActive();
}

void WindowQuestions::SaveFailed(const wxString& message) { wxLogError("%s", message); }
