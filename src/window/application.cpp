/*
 * Starts the program: OnInit builds the main window, makes it the top window and opens the
 * workspace given as the first argument, if there is one. CreateMainWindow selects the language
 * before constructing the frame, so that texts made during construction can already use it.
 */
#include "window/application.h"

#include <wx/filename.h>

#include "presentation/desktop_texts.h"
#include "window/language.h"
#include "window/main_frame.h"
#include "window/dialogs/tips_dialog.h"
#include "resources/pictures.h"

MainFrame* CreateMainWindow() {
    SelectCroatian();
    auto* frame = new MainFrame(WindowTitleText(wxString(), false), wxDefaultPosition, wxSize(440, 440));
    frame->SetIcon(pmx::AppIcon());
    frame->Show(true);
    // Without a window manager the frame would cover the modeless tips.
    for (wxWindow* child : frame->GetChildren())
        if (auto* tips = dynamic_cast<TipsDialog*>(child); tips && tips->IsShown()) tips->Raise();
    return frame;
}

void OpenStartWorkspace(MainFrame* frame, const wxString& path) { frame->OpenWorkspace(path); }

bool Application::OnInit() {
    MainFrame* frame = CreateMainWindow();
    SetTopWindow(frame);
    if (argc > 1) OpenStartWorkspace(frame, argv[1]);
    return true;
}
