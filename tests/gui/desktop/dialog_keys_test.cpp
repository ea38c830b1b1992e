// The small dialogs as a person uses them: each text dialog names its field,
// the flow target says what is wrong with a non-number, and Enter and Tab
// (real keys: GTK handles them) confirm and move as in any dialog.
#include <wx/clrpicker.h>
#include <wx/colordlg.h>
#include <wx/stattext.h>

#include "main_window_fixture.h"
#include "sim/meter/meter_image.h"
#include "sim/usb_standin/standin_bus.h"
#include "window/command_ids.h"
#include "window/dialogs/filter_dialog.h"
#include "window/dialogs/pen_dialog.h"
#include "window/dialogs/settings_dialog.h"

namespace {

// Joins the labels of the dialog's direct children only, so texts inside a nested panel are missed
// and a dialog without any gives an empty string. An extra label would lengthen the result and
// fail the exact comparison.
wxString Prompt(wxDialog* dialog) {
    wxString prompt;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) prompt += text->GetLabel();
    return prompt;
}

class DialogKeysTest : public MainWindowTest {
protected:
    // The record's title, information, notes and flow target are the values each text dialog must
    // open with, so the cases below depend on them.
    void SetUp() override {
        standin::Bus::Get().Reset();
        Start();
        Storage record = MakeRecord("Ulaz", 5);
        record.SetInformation("Zgrada B");
        record.SetNotes("Ventil 2");
        record.SetFlowTarget(40);
        OpenRecords({record});
        SelectOnly(0);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        standin::Bus::Get().Reset();
    }
    // Ends a modal dialog that a key did not close, so that the test goes on.
    static std::unique_ptr<wxTimer> EndAfter(wxDialog& dialog, int milliseconds) {
        // The caller must keep the returned timer, since destroying a wxTimer stops it. The
        // handler holds the dialog by reference, so the timer has to be destroyed first: declare
        // it after the dialog.
        auto timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            // EndModal is only valid while the dialog is modal. ShowModal then returns wxID_ABORT
            // and the test fails on the code instead of blocking.
            if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
        });
        timer->StartOnce(milliseconds);
        return timer;
    }
};

TEST_F(DialogKeysTest, EachTextDialogHasItsOwnTitleAndNamesItsField) {
    struct Case {
        // A pointer to member, resolved on the fixture's current frame by frame->*c.button.
        wxButton* MainFrame::*button;
        const wchar_t* caption;
        const wchar_t* prompt;
        const char* opensWith;
    };
    const Case cases[] = {
        {&MainFrame::renameButton, L"Promijeniti naslov", L"Naslov zapisa:", "Ulaz"},
        {&MainFrame::informationButton, L"Dodatne informacije", L"Dodatne informacije o zapisu:", "Zgrada B"},
        {&MainFrame::notesButton, L"Bilješka na grafu", L"Tekst bilješke prikazane na grafu:", "Ventil 2"},
        {&MainFrame::flowTargetButton, L"Cilj protoka", L"Cilj protoka (l/min):", "40"},
    };
    for (const Case& c : cases) {
        wxTEST_DIALOG(Press(frame->*c.button), ExpectDialog<wxTextEntryDialog>([&](wxTextEntryDialog* dlg) {
                          EXPECT_EQ(dlg->GetTitle(), wxString(c.caption));
                          EXPECT_EQ(Prompt(dlg), wxString(c.prompt));
                          EXPECT_EQ(dlg->GetValue(), c.opensWith);
                          return wxID_CANCEL;
                      }));
    }
}

TEST_F(DialogKeysTest, AFlowTargetThatIsNotANumberIsSaidAndAskedAgain) {
    // One press leads through all three dialogs. The second entry opens on the rejected "abc", not
    // on the stored 40, and "12,5" with a decimal comma is stored as 12.5.
    wxTEST_DIALOG(Press(frame->flowTargetButton),
                  ExpectTextEntry("abc", wxID_OK, L"Cilj protoka", wxString("40")),
                  ExpectMessage(wxID_OK, L"„abc“ nije broj. Upišite cilj protoka brojem, npr. 40 ili 12,5."),
                  ExpectTextEntry("12,5", wxID_OK, L"Cilj protoka", wxString("abc")));
    EXPECT_FLOAT_EQ(frame->session.records[0].GetFlowTarget(), 12.5f);
}

TEST_F(DialogKeysTest, TheColourDialogOpensOnTheCurvesColour) {
    const wxColour flow = frame->layers.flowSeries->GetPen().GetColour();
    // Black is also the default of wxColourData, so a black curve would let the check pass even if
    // the dialog never received the colour.
    ASSERT_NE(flow, *wxBLACK);
    wxTEST_DIALOG(Menu(ID_COLOUR_FLOW), ExpectDialog<wxColourDialog>([&](wxColourDialog* dlg) {
                      EXPECT_EQ(dlg->GetColourData().GetColour(), flow);
                      return wxID_CANCEL;
                  }));
}

TEST_F(DialogKeysTest, ThePenDialogShowsItsWholeTitle) {
    PenDialog dialog(frame, 2);
    // The text is measured in the dialog's own font, and the 60 pixels are added on top of it.
    EXPECT_GE(dialog.GetSize().GetWidth(), dialog.GetTextExtent(dialog.GetTitle()).GetWidth() + 60);
}

TEST_F(DialogKeysTest, EnterConfirmsTheFilterDialog) {
    gui::RealDialogs real;
    FilterDialog dialog(frame, 3);
    // ShowModal blocks until the dialog ends, so both the key and the fallback timer must be set
    // up before it.
    gui::DesktopUser user("^Postavke filtera$", "key Return");
    const std::unique_ptr<wxTimer> fallback = EndAfter(dialog, 4000);
    EXPECT_EQ(dialog.ShowModal(), FilterDialog::kOkId);
    EXPECT_TRUE(user.Done());
}

TEST_F(DialogKeysTest, TabGoesFromTheCheckBoxToTheThresholds) {
    ManualClock clock;
    SimulatedMeter meter(clock, *BuildImage(DemoImagePlan(), nullptr), SimulatedMeter::Options{});
    // The meter is a local of this test, while the main window lives until TearDown. The fixture's
    // own bus reset would therefore come too late.
    standin::Bus::Get().AttachMeter(1, meter);
    SettingsDialog dialog(frame, frame->session);
    dialog.Show();
    gui::RunEventLoop(200);
    ASSERT_TRUE(dialog.autoLoggingBox->IsEnabled());
    gui::Check(dialog.autoLoggingBox, true); // the thresholds can be typed
    // Gives Tab a known starting point; the short loop lets GTK act on the focus change before the
    // key is sent.
    dialog.autoLoggingBox->SetFocus();
    gui::RunEventLoop(100);
    gui::DesktopUser user("^Postavke uređaja$", "key Tab");
    // The dialog is not modal: the loop must run while the key comes.
    gui::RunEventLoop(3000);
    ASSERT_TRUE(user.Done());
    // The key has been sent by now, but the focus moves only once its event is handled.
    gui::RunEventLoop(200);
    EXPECT_EQ(wxWindow::FindFocus(), dialog.flowOnText);
    dialog.Hide();
    // The meter goes before the window polls it again.
    standin::Bus::Get().Reset();
}

} // namespace
