#include "app/application.h"

#include "app/main_frame.h"
#include "app/tips_dialog.h"
#include "resources/pictures.h"

MainFrame* CreateMainWindow() {
    auto* frame = new MainFrame("Bez naslova", wxDefaultPosition, wxSize(440, 440));
    frame->SetIcon(pmx::AppIcon());
    frame->Show(true);
    // Without a window manager the frame would cover the modeless tips.
    for (wxWindow* child : frame->GetChildren())
        if (auto* tips = dynamic_cast<TipsDialog*>(child); tips && tips->IsShown()) tips->Raise();
    return frame;
}

bool Application::OnInit() {
    SetTopWindow(CreateMainWindow());
    return true;
}
