/*
 * Checks a button that carries a picture and a text label. Its choice of bitmap and its label
 * layout are asked for directly, with plain values in and out. Its drawing is judged by reading
 * pixels back from an off-screen bitmap, and its clicks by sending it mouse events and counting
 * what arrives at the frame. Each test gets a new frame, panel and button from the fixture.
 */
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_harness.h"
#include "window/widgets/pelk_button.h"

namespace {

wxBitmap Solid(const wxColour& colour, int w, int h) {
    wxBitmap bitmap(w, h, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // Deselected before the return, as a bitmap should not be used elsewhere while a memory DC
    // still holds it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

class PelkButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = new wxFrame(nullptr, wxID_ANY, "pelk");
        auto* panel = new wxPanel(parent); // keeps the button at its own size
        // The 40 x 30 picture leaves a border inside the 70 x 50 button, so the drawing test can
        // find both picture and background. Id 14 is what the click test expects in the event.
        button = new wxPelkButton(panel, 14, Solid(*wxBLUE, 40, 30), "Mjeriti F", wxDefaultPosition,
                                  wxSize(70, 50));
        parent->Show();
        gui::PumpEvents(1);
    }
    void TearDown() override {
        // Destroying a top-level window only queues its deletion; handling events afterwards lets
        // it go before the next test. The panel and the button go with it.
        parent->Destroy();
        gui::PumpEvents(1);
    }
    wxFrame* parent = nullptr;
    wxPelkButton* button = nullptr;
};

TEST_F(PelkButtonTest, PictureChoiceByState) {
    const wxBitmap normal = button->GetBitmapLabel();
    // Without other pictures every state shows the normal one.
    EXPECT_TRUE(button->ChooseBitmap(true, true, true, false).IsSameAs(normal));
    // IsSameAs compares the shared bitmap data and not the pixels, so the checks below pass only
    // when the button hands back the very bitmap it was given.
    const wxBitmap pressed = Solid(*wxRED, 40, 30), hover = Solid(*wxGREEN, 40, 30),
                   disabled = Solid(*wxBLACK, 40, 30);
    button->SetBitmapPressed(pressed);
    button->SetBitmapCurrent(hover);
    button->SetBitmapDisabled(disabled);
    // The first flag is pressed, the second the pointer over the button, the last enabled. Pressed
    // wins when the pointer is over the button too.
    EXPECT_TRUE(button->ChooseBitmap(true, true, false, true).IsSameAs(pressed));
    EXPECT_TRUE(button->ChooseBitmap(false, true, false, true).IsSameAs(hover));
    EXPECT_TRUE(button->ChooseBitmap(false, false, false, true).IsSameAs(normal));
    EXPECT_TRUE(button->ChooseBitmap(false, false, false, false).IsSameAs(disabled));
    EXPECT_EQ(button->GetBackgroundColour(), wxColour(236, 233, 216));
}

TEST_F(PelkButtonTest, LabelCentredOnTheBottomEdge) {
    // Centred across: (70 - 40) / 2 = 15. On the bottom edge: 50 - 14 = 36. The wider label gives
    // (70 - 100) / 2 = -15.
    EXPECT_EQ(wxPelkButton::LabelPosition(wxSize(70, 50), wxSize(40, 14)), wxPoint(15, 36));
    // Wider than the button: centred, so clipped on both sides.
    EXPECT_EQ(wxPelkButton::LabelPosition(wxSize(70, 50), wxSize(100, 14)), wxPoint(-15, 36));

    // Forty letters without a blank cannot be broken into two lines, so the one line overflows the
    // button on both sides.
    button->SetPelkLabel(wxString('W', 40));
    wxBitmap canvas(70, 50, 24);
    {
        // The inner block ends the DC's life, which frees the canvas before it is converted to an
        // image.
        wxMemoryDC dc(canvas);
        button->Render(dc);
    }
    wxImage image = canvas.ConvertToImage();
    // Red and blue must both be low, so the blue picture, with blue at 255, does not count as
    // text.
    auto dark = [&](int x, int y) { return image.GetRed(x, y) < 100 && image.GetBlue(x, y) < 100; };
    // Text reaches both edges in the bottom rows; the picture sits in the middle.
    bool leftEdge = false, rightEdge = false;
    for (int y = 36; y < 50; ++y) {
        leftEdge |= dark(0, y);
        rightEdge |= dark(69, y);
    }
    EXPECT_TRUE(leftEdge);
    EXPECT_TRUE(rightEdge);
    // A picture 40 wide, centred in 70, covers columns 15 to 54: column 35 is inside it and column
    // 2 outside.
    EXPECT_EQ(image.GetBlue(35, 15), 255); // the blue picture, centred
    EXPECT_EQ(image.GetRed(2, 2), 236);    // background colour around it
}

TEST_F(PelkButtonTest, ALabelTooWideForOneLineTakesTwo) {
    const auto chars = [](const wxString& text) {
        return static_cast<int>(text.size()) * 6;
    }; // 6 pixels a letter
    using Lines = std::vector<wxString>;
    // Nine letters make 54 pixels, within 70, so one line is enough. "Dijagram volumena" needs 102
    // and breaks into 48 and 48. "PMX verzija 4.8 x" has three possible breaks, whose wider lines
    // are 78, 66 and 90 pixels; 66 is chosen although it is still over the limit of 60.
    EXPECT_EQ(wxPelkButton::LabelLines("Mjeriti F", 70, chars), Lines{"Mjeriti F"});
    EXPECT_EQ(wxPelkButton::LabelLines("Dijagram volumena", 55, chars), (Lines{"Dijagram", "volumena"}));
    EXPECT_EQ(wxPelkButton::LabelLines("Izmjeriti volumena", 70, chars), (Lines{"Izmjeriti", "volumena"}));
    // The break that keeps the wider line narrowest.
    EXPECT_EQ(wxPelkButton::LabelLines("PMX verzija 4.8 x", 60, chars), (Lines{"PMX verzija", "4.8 x"}));
    // No blank: one line, clipped by the centring rule.
    EXPECT_EQ(wxPelkButton::LabelLines("Koordinatnamreža", 70, chars), Lines{"Koordinatnamreža"});
}

TEST_F(PelkButtonTest, EveryLabelOfTheWindowFitsItsButton) {
    // The labels and sizes of the main window, in the button's own font.
    const struct {
        const wchar_t* label;
        int width;
    } buttons[] = {
        {L"Otvoriti", 55},
        {L"Spremiti", 55},
        {L"Ispis dijagrama", 55},
        {L"Snimiti", 55},
        {L"PMX verzija 4.8", 100},
        {L"Dijagram protoka", 55},
        {L"Dijagram volumena", 55},
        {L"Dijagram tlaka", 55},
        {L"Uvećati prikaz", 70},
        {L"Umanjiti prikaz", 70},
        {L"Mjeriti F", 70},
        {L"Izmjeriti volumena", 70},
        {L"Mjeriti P", 70},
        {L"Koordinatna mreža", 70},
        {L"Uzorci", 70},
        {L"Filter", 70},
    };
    // Nothing is drawn here: the bitmap only gives the DC a surface, so that text can be measured
    // in the button's real font.
    wxBitmap canvas(10, 10);
    wxMemoryDC dc(canvas);
    dc.SetFont(button->GetFont());
    const auto width = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
    // LabelLines may return a line wider than the button, so each returned line is measured again.
    for (const auto& b : buttons)
        for (const wxString& line : wxPelkButton::LabelLines(b.label, b.width, width))
            EXPECT_LE(width(line), b.width) << wxString(b.label) << ": " << line;
    EXPECT_LT(button->GetFont().GetPointSize(), wxNORMAL_FONT->GetPointSize()) << "the small font";
}

TEST_F(PelkButtonTest, ClickSendsAButtonEvent) {
    int clicks = 0;
    // A button event is a command event and travels up through the panel to the frame, where it is
    // counted.
    parent->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 14);
        ++clicks;
    });
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    down.SetPosition(wxPoint(10, 10));
    up.SetPosition(wxPoint(10, 10));
    button->ProcessWindowEvent(down);
    button->ProcessWindowEvent(up);
    EXPECT_EQ(clicks, 1);
    // Events sent by hand still reach a disabled window, so the button itself has to ignore them.
    button->Disable();
    button->ProcessWindowEvent(down);
    button->ProcessWindowEvent(up);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PelkButtonTest, ALostCaptureReleasesTheButton) {
    int clicks = 0;
    parent->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(10, 10));
    button->ProcessWindowEvent(down);
    ASSERT_TRUE(button->IsPressed());
    // What the toolkit sends when a modal box takes the mouse: handled, so
    // no assertion, and the button no longer looks pressed.
    wxMouseCaptureLostEvent lost(button->GetId());
    lost.SetEventObject(button);
    EXPECT_TRUE(button->ProcessWindowEvent(lost));
    EXPECT_FALSE(button->IsPressed());
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(10, 10));
    button->ProcessWindowEvent(up);
    EXPECT_EQ(clicks, 0) << "a release after the box closed is no click";
    // The lost-capture event was made by hand, so the toolkit may still hold a real capture from
    // the press. It is given back here because destroying a window that has the capture raises an
    // assertion.
    if (button->HasCapture()) button->ReleaseMouse();
}

} // namespace
