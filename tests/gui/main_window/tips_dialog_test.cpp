/*
 * Drives the tips dialog of the real window through its check box, its buttons and the menu
 * command. A change of the check box reaches the shared settings at once and the preferences text
 * when the frame is destroyed, from where a second start can read it. Hiding the dialog leaves it
 * a child of the frame, so the menu can show the same one again.
 */
#include <wx/checkbox.h>
#include <wx/dcmemory.h>

#include "settings/app_settings.h"
#include "window/dialogs/tips_dialog.h"
#include "main_window_fixture.h"
#include "window/command_ids.h"

namespace {

using TipsDialogTest = MainWindowTest;

// Keeps the last match, so a second dialog added after the first would be returned and the
// comparison with the earlier pointer would fail.
TipsDialog* LastTips(wxWindow* parent) {
    TipsDialog* last = nullptr;
    for (wxWindow* child : parent->GetChildren())
        if (auto* tips = dynamic_cast<TipsDialog*>(child)) last = tips;
    return last;
}

TEST_F(TipsDialogTest, UncheckingTurnsTheTipsOffForTheNextStart) {
    Start(nullptr);
    TipsDialog* tips = LastTips(frame);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetTitle(), wxString(L"Savjeti za pomoć"));
    EXPECT_EQ(tips->GetBackgroundColour(), wxColour(236, 233, 216));
    gui::Check(tips->GetCheckBox(), false);
    EXPECT_FALSE(gAppSettings.showTipsAtStartup);
    DestroyFrame();
    EXPECT_EQ(PreferencesText(), "1\n98\n0\n0\n0\n0\n0\n");
    // Feeds the text just written into a new start, which closes the circle from check box to file
    // and back.
    Start(PreferencesText().c_str());
    EXPECT_EQ(LastTips(frame), nullptr);
}

TEST_F(TipsDialogTest, MenuOpensTheDialogWithTheCurrentChoiceAndReusesIt) {
    Start("1\n98\n0\n0\n0\n0\n0\n");
    Menu(ID_SHOW_TIPS);
    TipsDialog* tips = LastTips(frame);
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_FALSE(tips->GetCheckBox()->GetValue());
    gui::Check(tips->GetCheckBox(), true);
    EXPECT_TRUE(gAppSettings.showTipsAtStartup);
    // Closed (hidden) and opened again: the same dialog, not another one.
    tips->Hide();
    Menu(ID_SHOW_TIPS);
    Menu(ID_SHOW_TIPS);
    EXPECT_EQ(LastTips(frame), tips);
    int dialogs = 0;
    // Each comparison adds 1 for a tips dialog and 0 for another child.
    for (wxWindow* child : frame->GetChildren()) dialogs += dynamic_cast<TipsDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_TRUE(tips->GetCheckBox()->GetValue());
}

TEST_F(TipsDialogTest, NextTipSevenTimesComesBack) {
    Start(nullptr);
    TipsDialog* tips = LastTips(frame);
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(tips->GetTips().size(), 7u);
    const unsigned first = tips->GetCurrentTip();
    // The button for the next tip has the id 0.
    wxWindow* next = tips->FindWindow(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetLabel(), wxString(L"Idući savjet"));
    for (int i = 1; i <= 7; ++i) {
        gui::Click(next);
        // The tips go round: starting at 5, the second click gives (5 + 2) % 7 = 0, and the
        // seventh is back at 5.
        EXPECT_EQ(tips->GetCurrentTip(), (first + i) % 7);
    }
    EXPECT_EQ(tips->GetCurrentTip(), first);
    for (const Tip& tip : tips->GetTips()) EXPECT_TRUE(tip.picture.IsOk());
}

TEST_F(TipsDialogTest, OkHidesTheDialog) {
    Start(nullptr);
    TipsDialog* tips = LastTips(frame);
    ASSERT_NE(tips, nullptr);
    gui::Click(tips->FindWindow(wxID_OK));
    gui::PumpEvents();
    EXPECT_FALSE(tips->IsShown());
    EXPECT_EQ(LastTips(frame), tips); // hidden, not destroyed
}

} // namespace
