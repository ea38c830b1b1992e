// Start-up, preferences at exit, flow units, closing.
#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/stockitem.h>
#include <wx/translation.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "settings/app_settings.h"
#include "window/dialogs/tips_dialog.h"
#include "chartkit/mp_window.h"
#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "window/language.h"
#include "window/widgets/pelk_button.h"

namespace {

// Looks through the direct children only and returns the first tips dialog, hidden or shown, or
// nullptr when none has been made.
TipsDialog* FindTips(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren())
        if (auto* tips = dynamic_cast<TipsDialog*>(child)) return tips;
    return nullptr;
}

using StartUpTest = MainWindowTest;

TEST_F(StartUpTest, FirstRunShowsTipsAndWritesTheDefaultsAtExit) {
    Start(nullptr);
    TipsDialog* tips = FindTips(frame);
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_TRUE(tips->GetCheckBox()->GetValue());
    EXPECT_TRUE(frame->flowUnitItems[0]->IsChecked());
    EXPECT_FALSE(frame->flowUnitItems[3]->IsChecked());
    EXPECT_FALSE(frame->absoluteTimeItem->IsChecked());
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "Bar");
    EXPECT_EQ(frame->GetTitle(), wxString(L"Bez naslova – PMX Flow Monitoring"));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              wxString(L"Dobrodošli u software PMX-4.8 Flow Monitoring"));
    // Menu help, the pointer's read-out, the meter.
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    // The minimum is the layout's, not the 440 x 440 it was created with;
    // it opens at least that large (where every text fits, the layout test
    // checks).
    EXPECT_GT(frame->GetMinSize().x, 440);
    EXPECT_GE(frame->GetSize().x, frame->GetMinSize().x);
    EXPECT_GE(frame->GetSize().y, frame->GetMinSize().y);

    Menu(ID_EXIT); // no records: closes without a question
    // Closing hands the frame to the toolkit for deletion, so the pointer is dropped here. The
    // events handled next let the deletion happen, and the preferences can be read only after
    // that, because the frame's destructor writes them.
    frame = nullptr;
    gui::PumpEvents();
    // The second line is the pressure unit's code, the fourth tells whether the tips are shown,
    // and the fifth is the flow unit. A first run thus leaves 98, tips on and unit 0.
    EXPECT_EQ(PreferencesText(), "1\n98\n0\n1\n0\n0\n0\n");
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

TEST_F(StartUpTest, TipsOffInThePreferencesShowsNoTips) {
    // The fourth line is 0. This is also the text Start uses by default, so tests that pass
    // nothing run without the tips.
    Start("1\n98\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(FindTips(frame), nullptr);
}

TEST_F(StartUpTest, PreferencesAreNormalisedWhenWrittenBack) {
    // Each line has its own rule. The unknown pressure unit 354 becomes 98, while -5 in the third
    // line is kept. The on-off values given as 7 count as on and are written back as 1.
    Start("1\n354\n-5\n7\n0\n7\n7\n");
    EXPECT_EQ(gAppSettings.pressureUnit, 98);
    EXPECT_TRUE(frame->absoluteTimeItem->IsChecked());
    DestroyFrame();
    EXPECT_EQ(PreferencesText(), "1\n98\n-5\n1\n0\n1\n1\n");
}

TEST_F(StartUpTest, PressureUnitLabelFollowsTheCode) {
    Start("1\n16\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "KPa");
    // The first window has to go before the second Start, which opens another one with a new
    // preferences text.
    DestroyFrame();
    Start("1\n0\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "PSI");
}

// A unit takes effect at once: no message asks for a restart.
TEST_F(StartUpTest, FlowUnitCommandsCheckOneItem) {
    Start();
    Menu(ID_FLOW_UNITS_GPM);
    // Chosen a second time on purpose: picking the unit already in force must not take its check
    // mark away.
    Menu(ID_FLOW_UNITS_GPM);
    EXPECT_EQ(gAppSettings.flowUnit, 3);
    EXPECT_FALSE(frame->flowUnitItems[0]->IsChecked());
    EXPECT_FALSE(frame->flowUnitItems[1]->IsChecked());
    EXPECT_FALSE(frame->flowUnitItems[2]->IsChecked());
    EXPECT_TRUE(frame->flowUnitItems[3]->IsChecked());
    // The index of the checked item equals the stored unit, here 2, and the check moves from item
    // 3 to item 2.
    Menu(ID_FLOW_UNITS_M3H);
    EXPECT_EQ(gAppSettings.flowUnit, 2);
    EXPECT_TRUE(frame->flowUnitItems[2]->IsChecked());
    EXPECT_FALSE(frame->flowUnitItems[3]->IsChecked());
    DestroyFrame();
    // Only the fifth line differs from the text at the start.
    EXPECT_EQ(PreferencesText(), "1\n98\n0\n0\n2\n0\n0\n");
    // After a restart the live flow unit label follows the saved unit.
    Start("1\n98\n0\n0\n3\n0\n0\n");
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), "GPM ");
    EXPECT_TRUE(frame->flowUnitItems[3]->IsChecked());
}

// Unit 9 has no menu item, so none is checked, and the live label shows "l/min".
TEST_F(StartUpTest, UnknownFlowUnitLeavesTheChecksAlone) {
    Start("1\n98\n0\n0\n9\n0\n0\n");
    for (wxMenuItem* item : frame->flowUnitItems) EXPECT_FALSE(item->IsChecked());
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), "l/min");
}

TEST_F(StartUpTest, ClosingWithUnsavedRecordsAsks) {
    Start();
    // The record and the unsaved flag are set directly in the session, which brings about the
    // state that makes closing ask.
    frame->session.records.push_back(MakeRecord("a", 3));
    frame->session.workSaved = false;
    const wchar_t* question = L"Želite li spremiti podatke prilikom zatvaranja?";
    // Cancel keeps the window open; so does Save when no name is given.
    wxTEST_DIALOG(frame->Close(false), ExpectMessage(wxID_CANCEL, question, "Prije zatvaranja"));
    // Two dialogs are expected in this order: the question, answered with yes, then the file
    // dialog, cancelled. Giving up the save must also give up the closing, or the records would be
    // lost.
    wxTEST_DIALOG(frame->Close(false), ExpectMessage(wxID_YES, question), ExpectFile("", wxID_CANCEL));
    // Deletion of a frame is put off until events are handled, so they are handled before checking
    // that the window has survived.
    gui::PumpEvents();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    // Closing without saving closes.
    wxTEST_DIALOG(Menu(ID_EXIT), ExpectMessage(wxID_NO, question));
    // Asked before any events are handled, as the frame may be deleted then and the pointer would
    // no longer be valid.
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    frame = nullptr;
    gui::PumpEvents();
}

TEST_F(StartUpTest, ZoomInThenOutRestoresTheScale) {
    Start();
    const double sx = frame->chart->GetScaleX(), sy = frame->chart->GetScaleY();
    Press(frame->zoomInButton);
    EXPECT_NEAR(frame->chart->GetScaleX(), sx * 1.1, 1e-12);
    EXPECT_NEAR(frame->chart->GetScaleY(), sy * 1.1, 1e-12);
    Press(frame->zoomOutButton);
    // Compared within 1e-12 and not exactly, since scaling by 1.1 and back can leave a rounding
    // error.
    EXPECT_NEAR(frame->chart->GetScaleX(), sx, 1e-12);
    EXPECT_NEAR(frame->chart->GetScaleY(), sy, 1e-12);
}

TEST_F(StartUpTest, AbsoluteTimeToggles) {
    Start();
    Menu(ID_ABSOLUTE_TIME);
    EXPECT_TRUE(gAppSettings.absoluteTime);
    EXPECT_TRUE(frame->absoluteTimeItem->IsChecked());
    EXPECT_TRUE(frame->chart->GetAbsoluteTime());
    // Absolute time needs a deeper margin below the plot, 45 instead of 35, and turning it off
    // must give the space back.
    EXPECT_EQ(frame->chart->GetMarginBottom(), 45);
    Menu(ID_ABSOLUTE_TIME);
    EXPECT_FALSE(frame->absoluteTimeItem->IsChecked());
    EXPECT_FALSE(frame->chart->GetAbsoluteTime());
    EXPECT_EQ(frame->chart->GetMarginBottom(), 35);
    DestroyFrame();
    // Switched on and off again, so the text written at exit is the one the window started with.
    EXPECT_EQ(PreferencesText(), "1\n98\n0\n0\n0\n0\n0\n");
}

TEST_F(StartUpTest, VersionButtonDoesNothing) {
    Start();
    Press(frame->versionButton);
    // Handles whatever the press may have posted, so that a late dialog would be noticed too.
    gui::PumpEvents();
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
    EXPECT_EQ(frame->versionButton->GetId(), ID_VERSION_BUTTON);
}

} // namespace

// Button texts come from three places, each checked here: the toolkit's translations, its stock
// labels, and GTK's stock buttons.
TEST_F(StartUpTest, StockButtonsSpeakCroatianWhateverTheSystemLanguage) {
    Start();
    // The toolkit's own texts, from the catalogue built with the program.
    struct Row {
        const char* english;
        const char* croatian;
    };
    for (const Row& r : {Row{"Yes", "Da"}, Row{"No", "Ne"}, Row{"OK", "U redu"}, Row{"Cancel", "Odustani"},
                         Row{"Close", "Zatvori"}})
        EXPECT_EQ(wxGetTranslation(r.english), wxString::FromUTF8(r.croatian)) << r.english;
    // Asked for without flags, the label has no mnemonic mark. GTK's own labels below carry theirs
    // as an underscore.
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS), "Odustani");
    EXPECT_EQ(wxGetStockLabel(wxID_CLOSE, wxSTOCK_NOFLAGS), "Zatvori");
    // Message boxes on GTK show GTK's stock buttons.
    for (const Row& r : {Row{"gtk-yes", "_Da"}, Row{"gtk-no", "_Ne"}, Row{"gtk-ok", "_U redu"},
                         Row{"gtk-cancel", "_Odustani"}, Row{"gtk-close", "_Zatvori"}})
        EXPECT_EQ(StockButtonLabel(r.english), wxString::FromUTF8(r.croatian)) << r.english;
}

namespace {

// GTK reached through the toolkit's own library, as the program does: the
// message box is GTK's, not a wx window.
template <class F> F Gtk(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }
using Widget = void;
using Callback = void (*)(Widget*, void*);

// getType is the name of a GTK function that returns a class's type number. The check also accepts
// classes derived from that one. The name must be one the loaded libraries export, as it is looked
// up at run time.
bool IsA(Widget* widget, const char* getType) {
    auto type = Gtk<unsigned long (*)()>(getType)();
    return Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a")(widget, type);
}

// What Walk gathers: labels[i] is the text of widgets[i], so both lists must grow together.
// current is the button whose inside is being walked, or null outside of any button.
struct Buttons {
    std::vector<std::string> labels;
    std::vector<Widget*> widgets;
    Widget* current = nullptr;
};

// Visits a widget and then everything inside it, passing itself to GTK as the callback for the
// children. A button adds an empty label first, and the label widgets found within it append their
// text to that entry.
void Walk(Widget* widget, void* data) {
    auto* found = static_cast<Buttons*>(data);
    // Remembered and put back at the end, so that labels met after a button, such as the message
    // itself, are not added to the button's text.
    Widget* outer = found->current;
    if (IsA(widget, "gtk_button_get_type")) {
        found->current = widget;
        found->widgets.push_back(widget);
        found->labels.emplace_back();
    }
    if (found->current && IsA(widget, "gtk_label_get_type"))
        found->labels.back() += Gtk<const char* (*)(Widget*)>("gtk_label_get_text")(widget);
    // The forall variant also reaches a container's internal children, which the plain foreach
    // leaves out.
    if (IsA(widget, "gtk_container_get_type"))
        Gtk<void (*)(Widget*, Callback, void*)>("gtk_container_forall")(widget, Walk, data);
    found->current = outer;
}

// Shows the message box for real, reads the labels of its buttons as GTK
// draws them, and clicks the one labelled `click`; returns ShowModal's answer.
int ShowAndClick(wxMessageDialog& box, const std::string& click, std::vector<std::string>& labels) {
    // ShowModal does not return until the box is answered, so the reading and clicking are done by
    // a timer that fires within its event loop.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* widget = static_cast<Widget*>(box.GetHandle());
        // The box may not be on screen yet; the next tick, 20 ms later, tries again.
        if (!widget || !Gtk<int (*)(Widget*)>("gtk_widget_get_mapped")(widget)) return;
        // Stopped before the click, so that no later tick can answer a second time.
        timer.Stop();
        Buttons found;
        Walk(widget, &found);
        // Copied out before the box is answered, so the caller has the labels even when no button
        // matches.
        labels = found.labels;
        for (size_t i = 0; i < found.labels.size(); ++i)
            if (found.labels[i] == click) {
                Gtk<void (*)(Widget*)>("gtk_button_clicked")(found.widgets[i]);
                return;
            }
        // No button has the wanted label. The box is answered all the same, so ShowModal returns
        // and the test fails on its labels instead of hanging.
        Gtk<void (*)(Widget*, int)>("gtk_dialog_response")(widget, -4); // closed
    });
    timer.Start(20);
    gui::RealDialogs real;
    return box.ShowModal();
}

} // namespace

TEST_F(StartUpTest, MessageBoxesShowCroatianButtonsAndAnswerAsBefore) {
    Start();
    struct Row {
        long style;
        std::vector<std::string> labels;
        std::string click;
        int answer;
    };
    const Row rows[] = {
        {wxOK, {"U redu"}, "U redu", wxID_OK},
        {wxOK | wxCANCEL, {"Odustani", "U redu"}, "Odustani", wxID_CANCEL},
        {wxYES_NO, {"Ne", "Da"}, "Da", wxID_YES},
        {wxYES_NO | wxCANCEL, {"Odustani", "Ne", "Da"}, "Ne", wxID_NO},
    };
    for (const Row& row : rows) {
        wxMessageDialog box(frame, L"Poruka", L"Naslov", row.style | wxICON_INFORMATION);
        std::vector<std::string> labels;
        // The answer must be the toolkit's usual id, whatever language the button's text is in.
        EXPECT_EQ(ShowAndClick(box, row.click, labels), row.answer) << row.style;
        // Both lists are sorted because the order in which the buttons are found is not part of
        // the check.
        std::sort(labels.begin(), labels.end());
        std::vector<std::string> expected = row.labels;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(labels, expected) << row.style;
    }
    // A label the program gives itself stays its own.
    wxMessageDialog own(frame, L"Poruka", L"Naslov", wxYES_NO);
    // Only the text changes: a click on "Spremiti" still has to answer wxID_YES.
    own.SetYesNoLabels(L"Spremiti", L"Ne spremati");
    std::vector<std::string> labels;
    EXPECT_EQ(ShowAndClick(own, "Spremiti", labels), wxID_YES);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"Ne spremati", "Spremiti"}));
}
