#pragma once
#include <wx/app.h>

class MainFrame;

// The application object: OnInit builds and shows the main window.
class Application : public wxApp {
public:
    bool OnInit() override;
};

// Creates the main window exactly as start-up does (titled "Bez naslova",
// 440 x 440 before the layout sets its minimum), with its icon, shown.
MainFrame* CreateMainWindow();

// Opens the workspace named on the command line ("pmxflow FILE.vqd", as the
// file manager starts it) as the open command does: a file that cannot be
// read is reported and leaves the window empty.
void OpenStartWorkspace(MainFrame* frame, const wxString& path);
