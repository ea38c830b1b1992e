// The window and its dialogs as they open: every control's text fits inside
// the control, picture-button labels sit below their picture, and no two
// sibling controls overlap. Run at 100 % and at 200 % (GDK_SCALE=2).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "chartkit/mp_window.h"
#include "main_window_fixture.h"
#include "window/dialogs/filter_dialog.h"
#include "window/dialogs/pen_dialog.h"
#include "window/dialogs/settings_dialog.h"
#include "window/dialogs/statistics_dialog.h"
#include "window/dialogs/tips_dialog.h"
#include "window/widgets/pelk_button.h"
#include "sim/meter/meter_clock.h"
#include "sim/meter/meter_memory.h"
#include "sim/meter/simulated_meter.h"
#include "sim/usb_standin/standin_bus.h"

namespace {

wxString Describe(wxWindow* w) {
    wxString label = w->GetLabel();
    if (auto* pelk = dynamic_cast<wxPelkButton*>(w)) label = pelk->GetPelkLabel();
    return wxString::Format("%s \"%s\" at %d,%d %dx%d", w->GetClassInfo()->GetClassName(), label,
                            w->GetPosition().x, w->GetPosition().y, w->GetSize().x, w->GetSize().y);
}

// Text extent in the control's own font; several lines are measured whole.
wxSize TextSize(wxWindow* w, const wxString& text) {
    wxCoord width = 0, height = 0;
    wxClientDC dc(w);
    dc.SetFont(w->GetFont());
    dc.GetMultiLineTextExtent(wxStripMenuCodes(text), &width, &height);
    return wxSize(width, height);
}

void CheckTextFits(wxWindow* w) {
    SCOPED_TRACE(Describe(w).utf8_string());
    const wxSize size = w->GetClientSize();
    if (auto* pelk = dynamic_cast<wxPelkButton*>(w)) {
        if (pelk->GetPelkLabel().empty()) return;
        const wxRect label = pelk->LabelArea(), picture = pelk->PictureArea();
        EXPECT_GE(label.x, 0) << "label wider than its button";
        EXPECT_LE(label.GetRight(), size.x - 1) << "label wider than its button";
        EXPECT_GE(label.y, 0);
        if (!picture.IsEmpty()) {
            EXPECT_GE(label.y, picture.GetBottom() + 1) << "label over the picture";
        }
        return;
    }
    if (auto* list = dynamic_cast<wxListCtrl*>(w)) {
        for (int col = 0; col < list->GetColumnCount(); ++col) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(col, header);
            std::vector<wxString> texts{header.GetText()};
            for (long row = 0; row < list->GetItemCount(); ++row)
                texts.push_back(list->GetItemText(row, col));
            for (const wxString& text : texts)
                EXPECT_LE(TextSize(list, text).x + 8, list->GetColumnWidth(col))
                    << "column " << col << " cuts \"" << text << "\"";
        }
        return;
    }
    if (auto* box = dynamic_cast<wxStaticBox*>(w)) {
        EXPECT_LE(TextSize(box, box->GetLabel()).x + 10, box->GetSize().x) << "box title cut";
        return;
    }
    if (dynamic_cast<wxBitmapButton*>(w)) return; // pictures only
    if (dynamic_cast<wxCheckBox*>(w)) {
        EXPECT_LE(w->GetBestSize().x, w->GetSize().x) << "text cut"; // with its check mark
        return;
    }
    if (dynamic_cast<wxButton*>(w)) {
        // The text and the button's own padding (GTK draws 8 pixels each side).
        EXPECT_LE(TextSize(w, w->GetLabel()).x + w->FromDIP(16), size.x) << "text cut";
        EXPECT_LE(TextSize(w, w->GetLabel()).y, size.y) << "text cut";
        return;
    }
    if (auto* text = dynamic_cast<wxStaticText*>(w)) {
        const wxSize need = TextSize(text, text->GetLabel());
        EXPECT_LE(need.x, size.x) << "text cut";
        EXPECT_LE(need.y, size.y) << "text cut";
    }
}

void CheckNoSiblingsOverlap(wxWindow* parent) {
    std::vector<wxWindow*> children;
    for (wxWindow* c : parent->GetChildren())
        if (c->IsShown() && !c->IsTopLevel() && !dynamic_cast<wxStaticBox*>(c)) children.push_back(c);
    for (size_t i = 0; i < children.size(); ++i)
        for (size_t j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE(children[i]->GetRect().Intersects(children[j]->GetRect()))
                << Describe(children[i]) << " overlaps " << Describe(children[j]);
}

void CheckLayout(wxWindow* top) {
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        CheckNoSiblingsOverlap(w);
        for (wxWindow* c : w->GetChildren()) {
            if (!c->IsShown() || c->IsTopLevel()) continue;
            CheckTextFits(c);
            // Inside its parent, too: a control pushed out of its window is cut.
            const wxRect inside(wxPoint(0, 0), w->GetClientSize());
            if (!dynamic_cast<wxStaticBox*>(c) && !dynamic_cast<wxStatusBar*>(c)) {
                EXPECT_TRUE(inside.Contains(c->GetRect())) << Describe(c) << " sticks out";
            }
            // Controls made of windows of their own (the list's scrolled
            // area, a date picker's parts) arrange those themselves.
            if (dynamic_cast<wxPanel*>(c) || dynamic_cast<wxStaticBox*>(c)) walk(c);
        }
    };
    walk(top);
}

class LayoutTest : public MainWindowTest {};

TEST_F(LayoutTest, TheMainWindowWithARecord) {
    Start();
    frame->Show();
    OpenRecords({MakeRecord("Memorija 12", 100), MakeRecord(L"Mjerenje u šahtu kod vodotornja", 7200)});
    gui::PumpEvents();
    SCOPED_TRACE(wxString::Format("frame %dx%d", frame->GetSize().x, frame->GetSize().y).utf8_string());
    CheckLayout(frame);
}

// Made as small as the frame allows, every text still fits; made wider,
// the chart takes the larger share of the new width.
TEST_F(LayoutTest, TheMainWindowAtItsSmallestAndWiderSizes) {
    Start();
    frame->Show();
    OpenRecords({MakeRecord("Memorija 12", 100), MakeRecord(L"Mjerenje u šahtu kod vodotornja", 7200)});
    frame->SetSize(frame->GetMinSize());
    gui::PumpEvents();
    const wxSize smallest = frame->GetSize();
    {
        SCOPED_TRACE(wxString::Format("smallest frame %dx%d", smallest.x, smallest.y).utf8_string());
        EXPECT_EQ(smallest, frame->GetMinSize());
        CheckLayout(frame);
    }
    const int chartAtSmallest = frame->chart->GetSize().x, listAtSmallest = frame->recordList->GetSize().x;
    for (int wider : {frame->FromDIP(300), frame->FromDIP(900)}) {
        SCOPED_TRACE(wider);
        frame->SetSize(smallest.x + wider, smallest.y);
        gui::PumpEvents();
        const int chartGrew = frame->chart->GetSize().x - chartAtSmallest;
        const int listGrew = frame->recordList->GetSize().x - listAtSmallest;
        EXPECT_GT(chartGrew, listGrew);
        EXPECT_GE(chartGrew + listGrew, wider - frame->FromDIP(10)) << "the new width went to neither";
        EXPECT_GT(frame->chart->GetSize().x, frame->recordList->GetSize().x);
        CheckLayout(frame);
    }
}

// Each dialog as it opens. One more dialog is one more row.
TEST_F(LayoutTest, EveryDialog) {
    Start();
    // From 01:50 for two and a half hours, a sample a second: the statistics have a night.
    const Storage record = MakeRecord(L"Mjerenje u šahtu kod vodotornja", 9000, "5/03/2010 01:50:00");
    const std::vector<std::pair<const char*, std::function<wxDialog*()>>> dialogs = {
        {"settings", [this] { return new SettingsDialog(frame, frame->session); }},
        {"filter", [this] { return new FilterDialog(frame, 2); }},
        {"line width", [this] { return new PenDialog(frame, 2); }},
        {"tips", [this] { return new TipsDialog(frame, true); }},
        {"statistics",
         [this, &record] { return new StatisticsDialog(frame, record, AnalysisOptions{}, false); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        wxDialog* dialog = make();
        dialog->Show();
        gui::PumpEvents();
        CheckLayout(dialog);
        dialog->Destroy();
        gui::PumpEvents();
    }
}

// Run by hand for the README's picture (scripts/screenshot does):
// PMX_SCREENSHOT=file.png with --gtest_also_run_disabled_tests. The main
// window with a downloaded record on the chart.
TEST_F(LayoutTest, DISABLED_Screenshot) {
    const char* out = std::getenv("PMX_SCREENSHOT");
    ASSERT_NE(out, nullptr) << "PMX_SCREENSHOT not set";
    Start("1\n98\n0\n0\n0\n0\n0\n");
    frame->OpenWorkspace(PMX_SOURCE_DIR "/docs/example_workspace.vqd");
    ASSERT_FALSE(frame->session.records.empty());
    SelectRow(0);
    // A meter on the (stand-in) bus, as the status bar and gauges show it.
    standin::Bus::Get().Reset();
    ManualClock clock;
    SimulatedMeter meter(clock, ErasedMemory(MeterSettings{}, 0x0403), SimulatedMeter::Options{});
    standin::Bus::Get().AttachMeter(1, meter);
    wxTimerEvent tick(frame->statusTimer);
    frame->OnStatusTimer(tick);
    // Xvfb's pointer rests on the chart: moved off, no tooltip over the picture.
    ASSERT_EQ(std::system("xdotool mousemove 0 1023"), 0);
    frame->Raise();
    gui::RunEventLoop(2000); // GTK paints the window before it is grabbed
    const std::string grab =
        "import -window $(xwininfo -root -tree | awk '/example_workspace/ {print $1; exit}') ";
    ASSERT_EQ(std::system((grab + out).c_str()), 0);
    standin::Bus::Get().Reset();
}

} // namespace
