#pragma once
#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>

// The picture button of the top row and the tool column: a picture per state
// (normal, pressed, hover, focus, disabled) with its label drawn over the
// bottom edge, centred. GTK's native buttons cannot be owner-drawn, so this
// control draws itself and sends wxEVT_BUTTON like a button.
class wxPelkButton : public wxControl {
public:
    wxPelkButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxString& label,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = "button");

    void SetBitmapLabel(const wxBitmap& bitmap);
    void SetBitmapPressed(const wxBitmap& bitmap) {
        m_pressedBitmap = bitmap;
        Refresh();
    }
    void SetBitmapCurrent(const wxBitmap& bitmap) {
        m_hoverBitmap = bitmap;
        Refresh();
    }
    void SetBitmapFocus(const wxBitmap& bitmap) {
        m_focusBitmap = bitmap;
        Refresh();
    }
    void SetBitmapDisabled(const wxBitmap& bitmap) {
        m_disabledBitmap = bitmap;
        Refresh();
    }
    const wxBitmap& GetBitmapLabel() const { return m_normalBitmap; }
    const wxBitmap& GetBitmapPressed() const { return m_pressedBitmap; }
    const wxBitmap& GetBitmapCurrent() const { return m_hoverBitmap; }
    const wxBitmap& GetBitmapDisabled() const { return m_disabledBitmap; }

    // Toggle buttons: the picture shown while on (the off picture is the
    // normal one given at construction).
    void SetOnBitmap(const wxBitmap& bitmap) { m_onBitmap = bitmap; }
    void ShowOn(bool on);
    bool IsShownOn() const { return m_shownOn; }

    // The label drawn over the picture.
    const wxString& GetPelkLabel() const { return m_pelkLabel; }
    void SetPelkLabel(const wxString& label);

    bool SetBackgroundColour(const wxColour& colour) override;
    bool AcceptsFocus() const override { return IsEnabled(); }

    // The picture for a state: pressed, then hover, then focus (each only
    // when there is one), else normal, or disabled when disabled and present.
    // May be invalid: then nothing is drawn.
    const wxBitmap& ChooseBitmap(bool pressed, bool hover, bool focused, bool enabled) const;

    // Where the label goes: centred horizontally, touching the bottom edge.
    // x is negative when the label is wider than the button (clipped both sides).
    static wxPoint LabelPosition(const wxSize& button, const wxSize& label);

    // The label as drawn: one line when it fits the width, otherwise two,
    // broken at the blank that gives the narrower wider line. A line that
    // still does not fit is drawn centred and clipped.
    static std::vector<wxString> LabelLines(const wxString& label, int width,
                                            const std::function<int(const wxString&)>& textWidth);

    // Whether the button is held down by the mouse.
    bool IsPressed() const { return m_pressed; }

    // Draws the button as it looks now onto dc (also used by tests).
    void Render(wxDC& dc);

    // Where the normal picture's visible part and the label are drawn
    // (client pixels): the picture keeps above its label.
    wxRect PictureArea();
    wxRect LabelArea();
    // One past the lowest row of a picture that is not transparent.
    static int PictureBottom(const wxBitmap& bitmap);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEnter(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void Click();
    // The picture scaled down so that its visible part is at most height tall.
    const wxBitmap& FittedPicture(const wxBitmap& bitmap, int height);
    struct Fitted {
        wxBitmap source;
        int height;
        wxBitmap bitmap;
    };
    std::vector<Fitted> m_fitted;

    wxString m_pelkLabel;
    wxBitmap m_normalBitmap;
    wxBitmap m_pressedBitmap;
    wxBitmap m_hoverBitmap;
    wxBitmap m_focusBitmap;
    wxBitmap m_disabledBitmap;
    wxBitmap m_offBitmap;
    wxBitmap m_onBitmap;
    bool m_shownOn = false;
    wxSize m_initialSize;
    bool m_pressed = false;
    bool m_hover = false;

    wxDECLARE_EVENT_TABLE();
};
