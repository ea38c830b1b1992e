/*
 * Copies a workspace's units into the settings and gives save paths their extension.
 */
#include "records/workspace_file.h"

#include "records/file_extension_rule.h"

void ApplyWorkspaceUnits(AppSettings& settings, const WorkspaceUnits& units) {
    // Without this return, an empty workspace would overwrite all three settings with the default
    // 0.
    if (!units.present) return;
    settings.flowUnit = units.flowUnit;
    settings.pressureUnit = units.pressureUnit;
    settings.metricUnits = units.metricUnits;
}

wxString WorkspacePathForSave(const wxString& chosenPath) { return PathWithExtension(chosenPath, ".vqd"); }
