#include "gui_harness.h"

int ExpectFile::OnInvoked(wxFileDialog* dlg) const {
    if (m_answer != wxID_OK) return m_answer;
    gui::SetFileDialogPath(dlg, m_path);
    return m_answer;
}

namespace gui {

void SetFileDialogPath(wxFileDialog* dlg, const wxString& path) {
    dlg->SetPath(path);
    for (int i = 0; i < 200 && dlg->GetPath() != path; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(dlg->GetPath().utf8_string(), path.utf8_string());
}

void PumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

} // namespace gui
