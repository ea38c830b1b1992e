/*
 * Keeps a chart's view (position and scales) and its layers, and turns mouse, keyboard, scroll bar
 * and menu input into changes of that view. Most changes compute a new m_view and end in
 * UpdateAll, which rereads the size and the bounding box, sets the scroll bars, asks for a repaint
 * and raises EVT_VIEW_CHANGED. Screen painting and RenderTo share DrawOnto, which plots the layers
 * in slot order around an origin at the centre.
 */
#include "chartkit/mp_window.h"

#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "chartkit/chart_events.h"
#include "chartkit/mp_fxy.h"

wxBEGIN_EVENT_TABLE(mpWindow, wxWindow)
    EVT_PAINT(mpWindow::OnPaint)
    EVT_SIZE(mpWindow::OnSize)
    EVT_RIGHT_DOWN(mpWindow::OnMouseRightDown)
    EVT_MIDDLE_DOWN(mpWindow::OnMouseMiddleDown)
    EVT_RIGHT_UP(mpWindow::OnMouseRightOrMiddleUp)
    EVT_MIDDLE_UP(mpWindow::OnMouseRightOrMiddleUp)
    EVT_MOTION(mpWindow::OnMouseMove)
    EVT_LEFT_DOWN(mpWindow::OnMouseLeftDown)
    EVT_MOUSEWHEEL(mpWindow::OnMouseWheel)
    EVT_SCROLLWIN(mpWindow::OnScroll)
    EVT_KEY_DOWN(mpWindow::OnKeyDown)
    EVT_CHAR(mpWindow::OnChar)
    EVT_MENU_RANGE(mpID_FIT, mpID_HELP_MOUSE, mpWindow::OnMenu)
wxEND_EVENT_TABLE()

mpWindow::mpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size,
               style | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    // The full repaint on resize is needed because the origin is the window's centre, so a new
    // size moves everything. wxWANTS_CHARS lets the arrow keys reach OnKeyDown.
    SetBackgroundColour(*wxWHITE);
    SetBackgroundStyle(wxBG_STYLE_PAINT); // we paint every pixel ourselves
}

// Creates no native window, as with wxWindow's own default constructor. UpdateAll and the
// measuring setters test IsOnScreen before they touch the scroll bars, the cursor or the screen.
mpWindow::mpWindow() { SetBackgroundColour(*wxWHITE); }

bool mpWindow::AddLayer(mpLayer* layer) {
    if (!layer) return false;
    // The next slot after the highest, which is the layer count while slots
    // stay dense; never overwrite a layer still held.
    const int slot = m_layers.empty() ? 0 : m_layers.rbegin()->first + 1;
    // With slots 0, 1 and 2 and slot 1 deleted, the new layer gets 3; the layer count, 2, would
    // have replaced the last layer.
    m_layers[slot] = layer;
    UpdateAll();
    return true;
}

// The other layers keep their slots, so a gap may remain. The view event is raised even when the
// slot was empty.
bool mpWindow::DelLayer(int slot) {
    const bool removed = m_layers.erase(slot) > 0;
    UpdateAll();
    return removed;
}

// Unlike DelLayer this raises no EVT_VIEW_CHANGED, and the view and m_box stay as they were.
void mpWindow::DelAllLayers() {
    m_layers.clear();
    if (IsOnScreen()) Refresh(false);
}

mpLayer* mpWindow::GetLayer(int slot) const {
    auto it = m_layers.find(slot);
    return it == m_layers.end() ? nullptr : it->second;
}

bool mpWindow::HasSecondarySeries() const {
    for (const auto& [slot, layer] : m_layers)
        if (layer->GetLayerType() == mpLAYER_PLOT_PELK) return true;
    return false;
}

// The first layer with a bounding box, in slot order, sets the horizontal range and the primary
// vertical range. A later one sets only the secondary vertical range, so its x values do not widen
// the box. Returns false and leaves m_box alone when no layer has a box.
bool mpWindow::UpdateBBox() {
    bool first = true;
    for (const auto& [slot, layer] : m_layers) {
        if (!layer->HasBBox()) continue;
        if (first) {
            first = false;
            m_box.minX = layer->GetMinX();
            m_box.maxX = layer->GetMaxX();
            m_box.minY = layer->GetMinY();
            m_box.maxY = layer->GetMaxY();
        } else {
            m_box.minY2 = layer->GetMinY();
            m_box.maxY2 = layer->GetMaxY();
        }
    }
    return !first;
}

void mpWindow::FitSpan(double from, double to) {
    // Written as a negation so that a NaN limit is refused too.
    if (!(to > from) || !UpdateBBox()) return;
    // A copy, because m_box has to keep the whole extent for the scroll bars.
    BoundingBox box = m_box;
    box.minX = from;
    box.maxX = to;
    bool first = true;
    for (const auto& [slot, layer] : m_layers) {
        if (!layer->HasBBox()) continue;
        const bool primary = first;
        // Cleared before the cast is tested: the first layer with a box counts as primary even if
        // it is no mpFXY, the same as in UpdateBBox.
        first = false;
        auto* curve = dynamic_cast<mpFXY*>(layer);
        if (!curve) continue;
        // A curve without points in the span keeps its whole extent.
        bool any = false;
        double low = 0, high = 0;
        const std::size_t n = curve->GetCount();
        for (std::size_t i = 0; i < n; ++i) {
            double x = 0, y = 0, z = 0;
            // A NaN taken as the first value would stay in low and high, since comparisons with it
            // are false. Values 3, NaN and 7 give 3 to 7.
            if (!curve->GetXYZ(i, x, y, z) || x < from || x > to || !std::isfinite(y)) continue;
            if (!any || y < low) low = y;
            if (!any || y > high) high = y;
            any = true;
        }
        if (!any) continue;
        (primary ? box.minY : box.minY2) = low;
        (primary ? box.maxY : box.maxY2) = high;
    }
    RefreshSize();
    m_view = FitView(m_view, box, m_width, m_height, m_marginBottom, m_lockAspect);
    UpdateAll();
}

void mpWindow::ZoomIn() {
    m_view = ZoomView(m_view, 1.1);
    UpdateAll();
}

void mpWindow::ZoomOut() {
    // The reciprocal of the step in ZoomIn, so that one step out undoes one step in.
    m_view = ZoomView(m_view, 1.0 / 1.1);
    UpdateAll();
}

void mpWindow::SetOffscreenSize(const wxSize& size) {
    m_offscreenSize = size;
    RefreshSize();
}

// A size set through SetOffscreenSize wins over the client area even on screen, until
// wxDefaultSize is set again. Off screen with no size set, width and height become -1, the value
// of wxDefaultSize.
void mpWindow::RefreshSize() {
    if (m_offscreenSize != wxDefaultSize || !IsOnScreen()) {
        m_width = m_offscreenSize.x;
        m_height = m_offscreenSize.y;
        return;
    }
    const wxSize client = GetClientSize();
    m_width = client.x;
    m_height = client.y;
}

void mpWindow::SetScrollBars() {
    const ScrollBarState s = ScrollBarsFor(m_view, m_box, m_width, m_height);
    // One pixel per unit; a page is the client area.
    SetScrollbar(wxHORIZONTAL, std::max(0, s.positionX), m_width, std::max(0, s.virtualWidth), false);
    SetScrollbar(wxVERTICAL, std::max(0, s.positionY), m_height, std::max(0, s.virtualHeight), false);
}

// The size and the box come first because the scroll bars are computed from both. Without a layer
// that has a box the bars keep their last state. The event is raised off screen as well.
void mpWindow::UpdateAll() {
    RefreshSize();
    const bool hasBox = UpdateBBox();
    if (IsOnScreen()) {
        if (hasBox) SetScrollBars();
        Refresh(false);
    }
    RaiseViewChanged();
}

void mpWindow::RaiseViewChanged() {
    wxCommandEvent event(EVT_VIEW_CHANGED, GetId());
    event.SetEventObject(this);
    // ProcessEvent runs the handlers before it returns. A handler that calls Fit, or another
    // method ending in UpdateAll, on this same window comes back here and needs its own guard
    // against endless recursion.
    GetEventHandler()->ProcessEvent(event);
}

// Does nothing without a layer that has a bounding box, even when m_emptyChartBox is set. That box
// replaces m_box for the fit only; the scroll bars still follow m_box.
void mpWindow::Fit() {
    if (!UpdateBBox()) return;
    RefreshSize();
    m_view = FitView(m_view, m_emptyChartBox ? *m_emptyChartBox : m_box, m_width, m_height, m_marginBottom,
                     m_lockAspect);
    UpdateAll();
}

void mpWindow::CentreOn(int clientX, int clientY) {
    m_view = CentreView(m_view, clientX, clientY, m_width, m_height);
    UpdateAll();
}

void mpWindow::SetLockAspect(bool lock) {
    m_lockAspect = lock;
    // The flag is stored first because Fit passes it to FitView. Unlocking leaves the view as it
    // is.
    if (lock) Fit();
}

void mpWindow::SetPrimaryMeasuring(bool on) {
    m_primaryMeasuring = on;
    // The cross stays while either mode is on: switching this one off during secondary measuring
    // does not bring back the standard cursor.
    if (IsOnScreen()) SetCursor(on || m_secondaryMeasuring ? wxCursor(wxCURSOR_CROSS) : *wxSTANDARD_CURSOR);
}

void mpWindow::SetSecondaryMeasuring(bool on) {
    m_secondaryMeasuring = on;
    if (IsOnScreen()) SetCursor(on || m_primaryMeasuring ? wxCursor(wxCURSOR_CROSS) : *wxSTANDARD_CURSOR);
}

// Expects m_width and m_height to be set and the device origin at their halves, as OnPaint and
// RenderTo arrange. With a width of 801 the origin is 400 and the fill starts at -400, which is
// pixel 0.
void mpWindow::DrawOnto(wxDC& dc) {
    const wxColour background = GetBackgroundColour();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    // The whole chart area; the origin is at its centre.
    dc.DrawRectangle(-m_width / 2, -m_height / 2, m_width, m_height);
    dc.SetBackground(wxBrush(background));
    // Back to the left edge for each drawing, so that a wide note from an earlier one no longer
    // counts.
    m_keyAreaRight = -m_width / 2;
    for (const auto& [slot, layer] : m_layers) {
        // Set again for each layer, since a Plot can leave its own brush behind, as the night
        // shading does.
        dc.SetBrush(wxBrush(background));
        layer->Plot(dc, *this);
    }
    // A drag step moves an info box once, not on every later repaint.
    m_dragDelta = wxPoint(0, 0);
}

// Draws the current view without refitting it. m_width and m_height keep the given size until the
// next RefreshSize, which OnPaint calls before it draws.
void mpWindow::RenderTo(wxDC& dc, const wxSize& size) {
    m_width = size.x;
    m_height = size.y;
    const wxPoint oldOrigin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(m_width / 2, m_height / 2);
    DrawOnto(dc);
    dc.SetDeviceOrigin(oldOrigin.x, oldOrigin.y);
}

void mpWindow::OnPaint(wxPaintEvent&) {
    // Created before the early return because wxWidgets requires a wxPaintDC in every paint
    // handler, even one that draws nothing.
    wxPaintDC paintDc(this);
    RefreshSize();
    if (m_width <= 0 || m_height <= 0) return;
    // Drawn into a bitmap first so that the screen never shows a half-drawn chart.
    wxBitmap buffer(m_width, m_height);
    wxMemoryDC dc(buffer);
    dc.SetDeviceOrigin(m_width / 2, m_height / 2);
    DrawOnto(dc);
    // Blit takes its source position in logical coordinates, so with the origin still at the
    // centre, 0, 0 would mean the middle of the bitmap.
    dc.SetDeviceOrigin(0, 0);
    paintDc.Blit(0, 0, m_width, m_height, &dc, 0, 0);
}

void mpWindow::OnSize(wxSizeEvent& event) {
    UpdateAll();
    event.Skip();
}

void mpWindow::OnMouseRightDown(wxMouseEvent& event) {
    if (!m_mouseNavigation) {
        event.Skip();
        return;
    }
    m_lastRightX = event.GetX();
    m_lastRightY = event.GetY();
    // Tells a click from a drag when the button is released: only a click opens the menu.
    m_mouseMoved = false;
    SetCursor(wxCursor(wxCURSOR_SIZING));
}

void mpWindow::OnMouseMiddleDown(wxMouseEvent& event) {
    if (!m_mouseNavigation) {
        event.Skip();
        return;
    }
    // Without this, the flag left by an earlier right-button drag would keep a middle click from
    // opening the menu.
    m_mouseMoved = false;
}

void mpWindow::OnMouseMove(wxMouseEvent& event) {
    if (!m_mouseNavigation) {
        event.Skip();
        return;
    }
    const int x = event.GetX(), y = event.GetY();
    if (event.RightIsDown()) {
        m_view = PanView(m_view, m_lastRightX, m_lastRightY, x, y);
        // Each step pans from the previous position, not from where the button went down, because
        // m_view already holds the earlier steps.
        m_lastRightX = x;
        m_lastRightY = y;
        m_mouseMoved = true;
        UpdateAll();
    } else if (event.LeftIsDown()) {
        // Steps that arrive before the next drawing add up.
        m_dragDelta += wxPoint(m_pointerX - x, m_pointerY - y);
        // The next step counts from here: moving from 100 to 103 and on to 107 adds -3 and -4,
        // together -7, until DrawOnto clears the sum.
        m_pointerX = x;
        m_pointerY = y;
        Refresh(false);
    } else {
        event.Skip();
    }
}

// Does not test m_mouseNavigation, so a click sets the pointer position and takes the focus even
// while navigation is off.
void mpWindow::OnMouseLeftDown(wxMouseEvent& event) {
    m_pointerX = event.GetX();
    m_pointerY = event.GetY();
    m_dragDelta = wxPoint(0, 0); // a click moves no box
    if (m_primaryMeasuring || m_secondaryMeasuring) Refresh(false);
    SetFocus(); // for the keyboard navigation
    event.Skip();
}

void mpWindow::OnMouseRightOrMiddleUp(wxMouseEvent& event) {
    if (!m_mouseNavigation) {
        event.Skip();
        return;
    }
    SetCursor(*wxSTANDARD_CURSOR);
    if (m_mouseMoved) return;
    // Kept for OnMenu, whose command event carries no mouse position.
    m_clickedX = event.GetX();
    m_clickedY = event.GetY();
    wxMenu menu;
    menu.Append(mpID_CENTER, wxString::FromUTF8("Centar"),
                wxString::FromUTF8("Centrirati dijagram na ovu poziciju"));
    menu.Append(mpID_FIT, wxString::FromUTF8("Podesiti"),
                wxString::FromUTF8("Podesiti dijagram kako bi se prikazale sve stavke"));
    menu.Append(mpID_ZOOM_IN, wxString::FromUTF8("Uvećati prikaz"),
                wxString::FromUTF8("Uvećati prikaz dijagrama"));
    menu.Append(mpID_ZOOM_OUT, wxString::FromUTF8("Umanjiti prikaz"),
                wxString::FromUTF8("Umanjiti prikaz dijagrama"));
    // Returns only after the menu is closed, so a local wxMenu lives long enough.
    PopupMenu(&menu, m_clickedX, m_clickedY);
}

void mpWindow::OnMouseWheel(wxMouseEvent& event) {
    if (!m_mouseNavigation) {
        event.Skip();
        return;
    }
    const int rotation = event.GetWheelRotation();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        // A sideways swipe (touchpads, tilt wheels) moves along the time axis.
        m_view = WheelScroll(m_view, -rotation, true);
    } else if (event.ControlDown()) {
        // Only the sign counts: each event zooms by one step, however large the rotation.
        m_view = ZoomView(m_view, rotation > 0 ? 1.1 : 1.0 / 1.1);
    } else {
        m_view = WheelScroll(m_view, rotation, event.ShiftDown());
    }
    UpdateAll();
}

void mpWindow::OnScroll(wxScrollWinEvent& event) {
    const int orient = event.GetOrientation();
    const int page = orient == wxHORIZONTAL ? m_width : m_height;
    const int range = GetScrollRange(orient);
    int position = GetScrollPos(orient);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        position = event.GetPosition();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        position -= 8;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        position += 8;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        position -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        position += page;
    else if (type == wxEVT_SCROLLWIN_TOP)
        position = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        position = range - page;
    // With a range of 2000 and a page of 800 the last position is 1200. Where the range is shorter
    // than the page the upper limit is negative, and the outer max makes the position 0.
    position = std::max(0, std::min(position, range - page));
    SetScrollPos(orient, position, true);
    if (orient == wxHORIZONTAL)
        m_view = ScrolledToX(m_view, m_box, m_width, position);
    else
        m_view = ScrolledToY(m_view, m_box, m_height, position);
    // UpdateAll is not needed here: the size and the layers have not changed, and the bar already
    // stands at its new position.
    Refresh(false);
    RaiseViewChanged();
}

void mpWindow::OnKeyDown(wxKeyEvent& event) {
    const int step = 40; // pixels per arrow key press
    // The arrow keys pan as if the chart were gripped at its centre and dragged 40 pixels the
    // opposite way: Left pulls the picture to the right and brings in what lies to the left.
    const int cx = m_width / 2, cy = m_height / 2;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        m_view = PanView(m_view, cx, cy, cx + step, cy);
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        m_view = PanView(m_view, cx, cy, cx - step, cy);
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        m_view = PanView(m_view, cx, cy, cx, cy + step);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        m_view = PanView(m_view, cx, cy, cx, cy - step);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        // Fit and the zoom methods call UpdateAll themselves, so these cases return instead of
        // reaching the call at the end, which would raise the event twice.
        Fit();
        return;
    case WXK_NUMPAD_ADD:
        ZoomIn();
        return;
    case WXK_NUMPAD_SUBTRACT:
        ZoomOut();
        return;
    default:
        event.Skip(); // '+' and '-' arrive as characters
        return;
    }
    UpdateAll();
}

void mpWindow::OnChar(wxKeyEvent& event) {
    switch (event.GetUnicodeKey()) {
    case '+':
    // On many keyboards '+' is the shifted '=' key, so zooming in works without Shift.
    case '=':
        ZoomIn();
        break;
    case '-':
        ZoomOut();
        break;
    default:
        event.Skip();
    }
}

void mpWindow::OnMenu(wxCommandEvent& event) {
    switch (event.GetId()) {
    case mpID_CENTER:
        CentreOn(m_clickedX, m_clickedY);
        break;
    case mpID_FIT:
        Fit();
        break;
    case mpID_ZOOM_IN:
        // Zooming in from the menu first centres on the clicked point, while zooming out keeps the
        // centre. ZoomIn's UpdateAll covers both changes with one event.
        m_view = CentreView(m_view, m_clickedX, m_clickedY, m_width, m_height);
        ZoomIn();
        break;
    case mpID_ZOOM_OUT:
        ZoomOut();
        break;
    // The click menu offers neither this command nor the mouse help; they run when a menu event
    // with their id comes from elsewhere.
    case mpID_LOCKASPECT:
        SetLockAspect(!m_lockAspect);
        break;
    case mpID_HELP_MOUSE:
        ShowMouseHelp();
        break;
    default:
        event.Skip();
    }
}

void mpWindow::ShowMouseHelp() {
    // FromUTF8 decodes the accented letters the same way under any system locale, which a plain
    // char literal would not guarantee.
    wxMessageBox(wxString::FromUTF8("Podržane naredbe miša:\n - Kretnja mišem+CTRL: pomicanje\n"
                                    " - Kolut miša: okomito pomicanje\n"
                                    " - Kolut miša+SHIFT: horizontalno pomicanje\n"
                                    " - Kolut miša+CTRL: uvećavanje/umanjivanje prikaza"),
                 wxString::FromUTF8("Pomoć oko dijagrama"), wxOK, this);
}
