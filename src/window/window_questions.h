#pragma once
#include <memory>

#include <wx/progdlg.h>

#include "session/session_questions.h"

class wxWindow;

// The work session's questions, answered with the window's dialogs in
// Croatian; progress in a progress window that closes before any question.
class WindowQuestions : public SessionQuestions {
public:
    // folder: where the file dialogs open (empty: the toolkit's choice).
    explicit WindowQuestions(wxWindow* parent, wxString folder = wxString())
        : parent(parent), folder(std::move(folder)) {}
    ~WindowQuestions() override;

    UnsavedChoice SaveBeforeReplacing() override;
    UnsavedChoice SaveBeforeClosing() override;
    UnsavedChoice StopRecordingBeforeClosing() override;
    bool ChooseWorkspacePath(wxString& path) override;
    bool SaveDownloaded() override;
    bool ConfirmErase(unsigned unsavedEvents) override;
    bool ChangeIntervalOverEvents(unsigned eventCount) override;
    JournalChoice RestoreJournal(const Storage& record, int samples, bool cleanStop) override;
    void DownloadStarted(unsigned eventCount) override;
    void DownloadProgressed(std::size_t bytesRead, std::size_t bytesTotal) override;
    void DownloadFinished() override;
    void TableDamaged(const MemoryDecodeResult& decoded) override;
    void SaveFailed(const wxString& message) override;

    // The file name the user chose last (for the title bar).
    wxString ChosenFileName() const { return chosenFileName; }

private:
    static constexpr int kProgressRange = 1000;
    wxWindow* parent;
    wxString folder;
    std::unique_ptr<wxProgressDialog> progress;
    wxString chosenFileName;
};
