/*
 * Draws and runs a button with a picture and a label of one or two lines. Mouse, keyboard and
 * focus events update the state and ask for a repaint; Render then chooses the bitmap for that
 * state, fits it into the room the label leaves and draws both. PictureArea and LabelArea work out
 * positions with the same helpers, so a change to Render's layout has to be carried over to them.
 * A completed mouse click or a released Space or Enter key sends an ordinary button event.
 */
#include "window/widgets/pelk_button.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "window/window_colours.h"

// The second press of a quick pair arrives as a double click, not as a button down, so both go to
// OnLeftDown; otherwise fast clicking would lose every other click.
wxBEGIN_EVENT_TABLE(wxPelkButton, wxControl)
    EVT_PAINT(wxPelkButton::OnPaint)
    EVT_ENTER_WINDOW(wxPelkButton::OnMouseEnter)
    EVT_LEAVE_WINDOW(wxPelkButton::OnMouseLeave)
    EVT_LEFT_DOWN(wxPelkButton::OnLeftDown)
    EVT_LEFT_DCLICK(wxPelkButton::OnLeftDown)
    EVT_LEFT_UP(wxPelkButton::OnLeftUp)
    EVT_KEY_UP(wxPelkButton::OnKeyUp)
    EVT_SET_FOCUS(wxPelkButton::OnFocusChange)
    EVT_KILL_FOCUS(wxPelkButton::OnFocusChange)
    EVT_SYS_COLOUR_CHANGED(wxPelkButton::OnSysColourChanged)
    EVT_MOUSE_CAPTURE_LOST(wxPelkButton::OnCaptureLost)
wxEND_EVENT_TABLE()

wxPelkButton::wxPelkButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxString& label,
                           const wxPoint& pos, const wxSize& size, long style, const wxValidator& validator,
                           const wxString& name)
    : m_pelkLabel(label), m_normalBitmap(normal), m_initialSize(size) {
    // m_initialSize is set in the initialiser list, before these calls, because DoGetBestSize
    // reads it when the window is sized.
    Create(parent, id, pos, size, style | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, validator, name);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    SetBackgroundColour(WindowBackground());
    // The button sizes were made for a small label font; the desktop's
    // default font would clip most labels.
    SetFont(*wxSMALL_FONT);
}

void wxPelkButton::SetBitmapLabel(const wxBitmap& bitmap) {
    m_normalBitmap = bitmap;
    Refresh();
}

// Swaps m_normalBitmap itself, so ChooseBitmap needs to know nothing of the on state. Without an
// on picture the off picture stays.
void wxPelkButton::ShowOn(bool on) {
    // Saved only once: on a second ShowOn(true), m_normalBitmap may already be the on picture and
    // would be taken for the off one.
    if (!m_offBitmap.IsOk()) m_offBitmap = m_normalBitmap;
    m_shownOn = on;
    m_normalBitmap = on && m_onBitmap.IsOk() ? m_onBitmap : m_offBitmap;
    Refresh();
}

void wxPelkButton::SetPelkLabel(const wxString& label) {
    m_pelkLabel = label;
    Refresh();
}

bool wxPelkButton::SetBackgroundColour(const wxColour& colour) {
    // The base class returns false when the colour is unchanged, and then no repaint is needed.
    if (!wxControl::SetBackgroundColour(colour)) return false;
    Refresh();
    return true;
}

// The order of the tests is the precedence: pressed, hover, focus, disabled. A state without a
// bitmap of its own falls through, so a pressed button lacking a pressed picture can still show
// the hover one.
const wxBitmap& wxPelkButton::ChooseBitmap(bool pressed, bool hover, bool focused, bool enabled) const {
    if (pressed && m_pressedBitmap.IsOk()) return m_pressedBitmap;
    if (hover && enabled && m_hoverBitmap.IsOk()) return m_hoverBitmap;
    if (focused && m_focusBitmap.IsOk()) return m_focusBitmap;
    if (!enabled && m_disabledBitmap.IsOk()) return m_disabledBitmap;
    return m_normalBitmap;
}

wxPoint wxPelkButton::LabelPosition(const wxSize& button, const wxSize& label) {
    // Centred across and resting on the bottom edge: a 40 x 12 label in a 60 x 70 button goes to
    // (10, 58).
    return wxPoint((button.x - label.x) / 2, button.y - label.y);
}

// Tries a break at each space and keeps the one whose wider line is narrowest; on a tie the first
// wins. At 6 pixels a character and width 60, "Read meter data" (90) becomes "Read" and "meter
// data", since both breaks give 60. The result may still be wider than asked, and a label without
// spaces stays whole.
std::vector<wxString> wxPelkButton::LabelLines(const wxString& label, int width,
                                               const std::function<int(const wxString&)>& textWidth) {
    if (textWidth(label) <= width) return {label};
    std::vector<wxString> best{label};
    int bestWidest = textWidth(label);
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] != ' ') continue;
        const wxString first = label.Left(i), second = label.Mid(i + 1);
        const int widest = std::max(textWidth(first), textWidth(second));
        if (widest < bestWidest) {
            best = {first, second};
            bestWidest = widest;
        }
    }
    return best;
}

wxSize wxPelkButton::DoGetBestSize() const {
    // Both dimensions must have been given; if either is left at its default of -1, the picture
    // decides.
    if (m_initialSize.x > 0 && m_initialSize.y > 0) return m_initialSize;
    return m_normalBitmap.IsOk() ? m_normalBitmap.GetSize() : wxSize(55, 60);
}

// Returns the height down to the lowest visible row, so empty rows beneath a picture do not count:
// with the last visible row at 39 the answer is 40. Pixels with alpha 16 or less count as empty; a
// missing or wholly transparent picture gives 0.
int wxPelkButton::PictureBottom(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return 0;
    const wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha()) return image.GetHeight();
    for (int y = image.GetHeight() - 1; y >= 0; --y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetAlpha(x, y) > 16) return y + 1;
    return 0;
}

// The result refers into m_fitted, and a later call may move or drop that entry, so use it before
// calling again.
const wxBitmap& wxPelkButton::FittedPicture(const wxBitmap& bitmap, int height) {
    // Most paints use the same picture at the same height: keep the last one.
    for (const Fitted& f : m_fitted)
        if (f.source.IsSameAs(bitmap) && f.height == height) return f.bitmap;
    const int bottom = PictureBottom(bitmap);
    Fitted fitted{bitmap, height, bitmap};
    // Measured to the visible bottom, not the bitmap's height. A 48 x 48 bitmap visible down to
    // 40, with 30 pixels of room, is scaled by 0.75 to 36 x 36, so its visible part ends at 30.
    // With no room at all the picture is left unscaled.
    if (bottom > height && height > 0) {
        const double scale = static_cast<double>(height) / bottom;
        const int w = std::max(1, static_cast<int>(bitmap.GetWidth() * scale));
        const int h = std::max(1, static_cast<int>(bitmap.GetHeight() * scale));
        fitted.bitmap = wxBitmap(bitmap.ConvertToImage().Scale(w, h, wxIMAGE_QUALITY_HIGH));
    }
    // Resizing and state pictures would otherwise add entries without end; the oldest goes first.
    if (m_fitted.size() >= 8) m_fitted.erase(m_fitted.begin());
    m_fitted.push_back(fitted);
    return m_fitted.back().bitmap;
}

void wxPelkButton::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Must come before the measuring below, as the line breaks and the label height depend on the
    // font.
    dc.SetFont(GetFont());
    std::vector<wxString> lines;
    int labelHeight = 0;
    if (!m_pelkLabel.empty()) {
        lines =
            LabelLines(m_pelkLabel, size.x, [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
        for (const wxString& line : lines) labelHeight += dc.GetTextExtent(line).y;
    }
    const bool focused = FindFocus() == this;
    const wxBitmap& chosen = ChooseBitmap(m_pressed, m_hover, focused, IsEnabled());
    if (chosen.IsOk()) {
        // The picture keeps to the area above its label: a picture drawn for
        // a smaller label font is scaled down to fit it.
        const bool fitAbove = !lines.empty() && !(GetWindowStyleFlag() & (wxBU_TOP | wxBU_BOTTOM));
        // The extra pixel leaves a gap between picture and label.
        const wxBitmap& bitmap = fitAbove ? FittedPicture(chosen, size.y - labelHeight - 1) : chosen;
        const long style = GetWindowStyleFlag();
        int x = (size.x - bitmap.GetWidth()) / 2;
        // A differing height means the picture was scaled down. It then starts at the top, because
        // centring it in the whole button would push it into the label.
        int y = fitAbove && bitmap.GetHeight() != chosen.GetHeight() ? 0 : (size.y - bitmap.GetHeight()) / 2;
        if (style & wxBU_LEFT) x = 4;
        if (style & wxBU_RIGHT) x = size.x - bitmap.GetWidth() - 4;
        if (style & wxBU_TOP) y = 4;
        if (style & wxBU_BOTTOM) y = size.y - bitmap.GetHeight() - 4;
        dc.DrawBitmap(bitmap, x, y, true);
    }
    if (!lines.empty()) {
        dc.SetTextForeground(IsEnabled() ? GetForegroundColour()
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The last line touches the bottom edge, the first sits above it.
        int bottom = size.y;
        // Runs from the last line up, treating the space above each drawn line as a shorter
        // button: two 12-pixel lines in 70 pixels go to y 58 and then 46.
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            const wxSize lineSize = dc.GetTextExtent(*line);
            const wxPoint at = LabelPosition(wxSize(size.x, bottom), lineSize);
            dc.DrawText(*line, at.x, at.y);
            bottom -= lineSize.y;
        }
    }
}

// Measures with the button's own font so that the label breaks as it does in Render. The normal
// bitmap is used whatever the button's state; without one the result is an empty rectangle.
wxRect wxPelkButton::PictureArea() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize size = GetClientSize();
    int labelHeight = 0;
    if (!m_pelkLabel.empty())
        for (const wxString& line : LabelLines(
                 m_pelkLabel, size.x, [&dc](const wxString& text) { return dc.GetTextExtent(text).x; }))
            labelHeight += dc.GetTextExtent(line).y;
    const wxBitmap& chosen = m_normalBitmap;
    if (!chosen.IsOk()) return wxRect();
    const bool fitAbove = labelHeight > 0;
    const wxBitmap& bitmap = fitAbove ? FittedPicture(chosen, size.y - labelHeight - 1) : chosen;
    // Measured again on the fitted bitmap, so the rectangle ends at the last visible row, not at
    // the bitmap's edge.
    const int bottom = PictureBottom(bitmap);
    const int x = (size.x - bitmap.GetWidth()) / 2;
    const int y =
        fitAbove && bitmap.GetHeight() != chosen.GetHeight() ? 0 : (size.y - bitmap.GetHeight()) / 2;
    return wxRect(x, y, bitmap.GetWidth(), bottom);
}

wxRect wxPelkButton::LabelArea() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize size = GetClientSize();
    if (m_pelkLabel.empty()) return wxRect();
    wxRect area;
    int bottom = size.y;
    const std::vector<wxString> lines =
        LabelLines(m_pelkLabel, size.x, [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const wxSize lineSize = dc.GetTextExtent(*line);
        // Union with a still empty rectangle just takes the first line's, so the area grows from
        // the bottom line upwards.
        area.Union(wxRect(LabelPosition(wxSize(size.x, bottom), lineSize), lineSize));
        bottom -= lineSize.y;
    }
    return area;
}

void wxPelkButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void wxPelkButton::OnMouseEnter(wxMouseEvent& event) {
    // Noted even while disabled, so the state is right if the button is enabled under the pointer.
    m_hover = true;
    if (IsEnabled() && m_hoverBitmap.IsOk()) Refresh();
    event.Skip();
}

void wxPelkButton::OnMouseLeave(wxMouseEvent& event) {
    m_hover = false;
    // While the mouse is captured the press survives leaving, so the user can drag back and still
    // click.
    if (m_pressed && !HasCapture()) m_pressed = false;
    if (IsEnabled() && m_hoverBitmap.IsOk()) Refresh();
    event.Skip();
}

void wxPelkButton::OnLeftDown(wxMouseEvent& event) {
    if (!IsEnabled()) return;
    m_pressed = true;
    // The capture brings the release here even when it happens outside the button. The check
    // avoids capturing twice.
    if (!HasCapture()) CaptureMouse();
    Refresh();
    // Skipping lets the default handling run, which can give the button the focus.
    event.Skip();
}

// State and capture are cleared before Click, since a handler may open a modal box or destroy the
// button; nothing may touch members after it. Releasing outside the button cancels the click.
void wxPelkButton::OnLeftUp(wxMouseEvent& event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    if (wasPressed && IsEnabled() && wxRect(GetClientSize()).Contains(event.GetPosition())) Click();
}

void wxPelkButton::OnKeyUp(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // These keys click on release, without showing the pressed picture. Other keys, and these
    // while disabled, are passed on.
    if (IsEnabled() && (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        Click();
        return;
    }
    event.Skip();
}

void wxPelkButton::OnFocusChange(wxFocusEvent& event) {
    if (m_focusBitmap.IsOk()) Refresh();
    event.Skip();
}

void wxPelkButton::OnSysColourChanged(wxSysColourChangedEvent& event) {
    // Only the disabled label takes its colour from the system at paint time.
    if (!IsEnabled()) Refresh();
    event.Skip();
}

void wxPelkButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // A modal box opened while the button was held: it is no longer pressed,
    // and the release that follows elsewhere must not click it.
    m_pressed = false;
    // The capture is already gone here, so ReleaseMouse must not be called.
    Refresh();
}

void wxPelkButton::Click() {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // Runs the handlers before returning, on the button first and then up through its parents, so
    // it can be bound like a wxButton.
    ProcessWindowEvent(click);
}
