/*
 * Gives a print preview frame the shape of the page, centres it on its parent's display and lets
 * Escape close it. Initialize must come first, because the height of the bars is measured on the
 * frame as it leaves it.
 */
#include "window/preview_window.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/prntbase.h>

void ShowPreviewWindow(wxPreviewFrame* frame, bool landscape) {
    frame->Initialize();
    // Initialize fits the frame to its empty canvas: a strip of toolbar.
    const int display = wxDisplay::GetFromWindow(frame->GetParent());
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // Width over height of an A4 page, about 1.41 lying and 0.71 standing.
    const double across = landscape ? 297.0 / 210.0 : 210.0 / 297.0;
    const int bars = frame->GetSize().GetHeight(); // the toolbar and the frame's edges
    int height = screen.GetHeight() * 9 / 10;
    int width = static_cast<int>((height - bars) * across) + frame->FromDIP(40);
    // Too wide for the screen: the width is capped and the height worked back from it, which keeps
    // the page's proportions.
    if (width > screen.GetWidth() * 9 / 10) {
        width = screen.GetWidth() * 9 / 10;
        height = static_cast<int>((width - frame->FromDIP(40)) / across) + bars;
    }
    frame->SetSize(wxRect(screen.GetLeft() + (screen.GetWidth() - width) / 2,
                          screen.GetTop() + (screen.GetHeight() - height) / 2, width, height));
    frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            frame->Close();
        else
            event.Skip();
    });
    frame->Show();
    frame->Raise();
}
