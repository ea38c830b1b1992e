// The meter button "Promijeniti postavke uređaja".
#include "window/main_frame.h"
#include "window/dialogs/settings_dialog.h"

void MainFrame::OnDeviceSettings(wxCommandEvent&) {
    SettingsDialog dialog(this);
    dialog.ShowModal();
    // The dialog's read may have changed the flow unit (a Rinquet meter).
    RefreshFlowUnitChecks();
}
