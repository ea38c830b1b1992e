#pragma once
// Include this header instead of <wx/testing.h> in GUI tests: failures of
// wxTEST_DIALOG go to GoogleTest rather than to a wx assert.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wx.h>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func), m_file(file), m_line(line) {}

protected:
    void ReportFailure(const wxString& msg) override {
        ADD_FAILURE_AT(m_file ? m_file : __FILE__, m_line) << msg.utf8_string();
    }

private:
    const char* m_file;
    int m_line;
};

namespace gui {

// Messages sent through wxLogError (and wxLogWarning) since the last Clear,
// in order; the captured log target is installed once in main().
std::vector<wxString> LoggedErrors();
void ClearLoggedErrors();

// Sets the path of a GTK file dialog and waits until GetPath() reports it.
void SetFileDialogPath(wxFileDialog* dlg, const wxString& path);

// Processes pending events (including idle events) a few times.
void PumpEvents(int rounds = 5);

// Modal dialogs shown with no expectation are recorded here (and fail the test).
std::vector<wxString> UnexpectedDialogs();
void ClearUnexpectedDialogs();

// While one lives, dialogs that no test hook answers are really shown (the
// test must close them itself, e.g. from a timer) instead of being caught.
class RealDialogs {
public:
    RealDialogs();
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
};

} // namespace gui

// A message box: checks its text (when given) and answers with the button id.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(int answer, wxString text = wxString(), wxString caption = wxString())
        : m_answer(answer), m_text(std::move(text)), m_caption(std::move(caption)) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        if (!m_text.empty()) {
            EXPECT_EQ(dlg->GetMessage().utf8_string(), m_text.utf8_string());
        }
        if (!m_caption.empty()) {
            EXPECT_EQ(dlg->GetTitle().utf8_string(), m_caption.utf8_string());
        }
        return m_answer;
    }

private:
    int m_answer;
    wxString m_text;
    wxString m_caption;
};

// Any dialog of type T, handled by a callback that sets its controls and
// returns the button id. (The hook skips ShowModal, so validators and
// TransferDataFromWindow run only if the callback calls them.)
template <class T> class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T*)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(T* dlg) const override { return m_answer(dlg); }

private:
    std::function<int(T*)> m_answer;
};

// A text-entry dialog: checks the caption (when given), enters the text and
// answers with the button id.
class ExpectTextEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectTextEntry> {
public:
    ExpectTextEntry(wxString value, int answer = wxID_OK, wxString caption = wxString())
        : m_value(std::move(value)), m_answer(answer), m_caption(std::move(caption)) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override {
        if (!m_caption.empty()) {
            EXPECT_EQ(dlg->GetTitle().utf8_string(), m_caption.utf8_string());
        }
        dlg->SetValue(m_value);
        return m_answer;
    }

private:
    wxString m_value;
    int m_answer;
    wxString m_caption;
};

// A file dialog answered with a path. On GTK the stock expectation leaves
// GetPath() empty, so this one sets the path and pumps events until it sticks.
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
public:
    explicit ExpectFile(wxString path, int answer = wxID_OK) : m_path(std::move(path)), m_answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override;

private:
    wxString m_path;
    int m_answer;
};
