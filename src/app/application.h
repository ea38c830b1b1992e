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
