#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <wx/image.h>

#include "main_window_fixture.h"
#include "picture_compare.h"
#include "window/widgets/pelk_button.h"

class mpLayer;

using picture::CommandOutput;

// How a run of pmxflow-cli ended: its exit status and what it wrote on stderr.
struct CliOutcome {
    int status;
    std::string err;
};

// The real main window with records opened from a workspace file in a
// fresh folder; the chart draws at a fixed size so that fitting, clicks and
// pictures do not depend on the window manager.
class CompositionTest : public MainWindowTest {
protected:
    void SetUp() override;

    // A record with samples i = 1..n at one a second: flow 10 i, pressure
    // 1.4 + 0.1 i, volume 100 i; dated 5/03/2010 14:31:00.
    static Storage Ramp(const wxString& title, int samples, int metricUnits = 1, int pressureUnit = 98);
    // A file of the folder, quoted for the shell.
    std::string Quoted(const char* name) const { return "'" + (dir / name).string() + "'"; }
    // Runs pmxflow-cli with args through the shell, after environment (e.g. "env -u DISPLAY").
    CliOutcome Cli(const std::string& args, const char* environment = "") const;

    // The layers the chart holds, in slot order.
    std::vector<mpLayer*> Layers() const;
    // A left click at a client point of the chart, then one drawing.
    wxImage ClickAndPaint(int x, int y);
    // Draws the chart as the screen would, at kSize.
    wxImage Paint();

    static const wxSize kSize;
};
