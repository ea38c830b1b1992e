// The meter button "Promijeniti postavke uređaja".
#include "window/main_frame.h"
#include "window/dialogs/settings_dialog.h"

void MainFrame::OnDeviceSettings(wxCommandEvent&) {
    // The sample rate must not change under the live record's time stamps.
    if (RefuseWhileRecording()) return;
    SettingsDialog dialog(this, session);
    dialog.ShowModal();
    // The dialog's read may have changed the flow unit (a Rinquet meter).
    RefreshFlowUnitChecks();
}
