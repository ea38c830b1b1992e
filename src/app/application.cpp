#include "app/application.h"

#include "app/main_frame.h"
#include "resources/pictures.h"

MainFrame* CreateMainWindow() {
    auto* frame = new MainFrame("Bez naslova", wxDefaultPosition, wxSize(440, 440));
    frame->SetIcon(pmx::AppIcon());
    frame->Show(true);
    return frame;
}

bool Application::OnInit() {
    SetTopWindow(CreateMainWindow());
    return true;
}
