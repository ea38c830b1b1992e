#include "gui_harness.h"

int ExpectFile::OnInvoked(wxFileDialog* dlg) const {
    if (m_answer != wxID_OK) return m_answer;
    dlg->SetPath(m_path);
    for (int i = 0; i < 200 && dlg->GetPath() != m_path; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(dlg->GetPath().utf8_string(), m_path.utf8_string());
    return m_answer;
}

namespace gui {

void PumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

} // namespace gui
