// The moving-average filter through its button and dialog; colours and line
// widths of the curves.
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "window/dialogs/filter_dialog.h"
#include "chartkit/mp_window.h"
#include "window/dialogs/pen_dialog.h"
#include "composition_fixture.h"
#include "window/command_ids.h"
#include "window/widgets/pelk_button.h"

namespace {

// The native dialog reads its colour back from the widget after OK: a
// colour picked in a test must be put into the widget as the user would.
struct ColourDialogAccess : wxColourDialog {
    using wxColourDialog::ColourDataToDialog;
};
// Sets the colour in the dialog's data and, under GTK, copies it on into the widget. The copying
// method is protected: the using-declaration in ColourDialogAccess makes it nameable, and the
// pointer taken there still belongs to wxColourDialog, so it can be called on any such dialog.
void Pick(wxColourDialog* dlg, const wxColour& colour) {
    dlg->GetColourData().SetColour(colour);
#ifdef __WXGTK__
    (dlg->*(&ColourDialogAccess::ColourDataToDialog))();
#endif
}

// A record whose flows jump about, so that every width gives other values.
Storage Noisy() {
    const float flows[] = {3, 17, 2, 11, 29, 5, 8, 23, 1, 14, 6, 19, 27, 4, 9, 12, 30, 7, 16, 2};
    std::vector<Sample> samples;
    float volume = 0;
    for (int i = 0; i < 20; ++i) {
        // One sample a second, with flows per minute: each adds a sixtieth of its flow. The first
        // two give 3 / 60 = 0.05 and then 0.05 + 17 / 60 = 0.333.
        volume += flows[i] / 60;
        samples.push_back({static_cast<float>(i + 1), flows[i], flows[i] / 10 + 1, volume});
    }
    return RecordOf(samples);
}

// Takes the record by value, so the caller's copy stays raw and can serve for another width.
Storage Filtered(Storage record, int k) {
    record.ApplyFilter(true, k);
    return record;
}

// Moves the dialog's slider as the user would and answers with button id.
ExpectDialog<FilterDialog> SliderTo(int value, int answer, const char* expectedLabel) {
    // Captures by value, because the lambda runs when the dialog opens, after this function has
    // returned.
    return ExpectDialog<FilterDialog>([=](FilterDialog* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Postavke filtera");
        EXPECT_EQ(dlg->GetSlider()->GetMin(), 1);
        EXPECT_EQ(dlg->GetSlider()->GetMax(), 10);
        // SetValue moves the slider without sending an event, so the scroll event that updates the
        // label is sent by hand. The label counts both sides and the middle: 3 gives 2 * 3 + 1 = 7
        // points.
        dlg->GetSlider()->SetValue(value);
        wxScrollEvent moved(wxEVT_SCROLL_THUMBTRACK, dlg->GetSlider()->GetId(), value, wxHORIZONTAL);
        moved.SetEventObject(dlg->GetSlider());
        dlg->GetSlider()->ProcessWindowEvent(moved);
        EXPECT_EQ(dlg->GetWidthLabel()->GetLabel(), expectedLabel);
        return answer;
    });
}

TEST_F(CompositionTest, TheFilterRoundTripsThroughTheButtonAndTheDialog) {
    OpenRecords({Noisy(), Ramp("drugi", 9)});
    // A copy, not a reference: the presses below change the record in the session, and every
    // expected value is worked out from these untouched samples.
    const Storage raw = frame->session.records[0]; // as read back from the file
    const std::vector<float> original = raw.GetFlows();

    Press(frame->filterButton); // no row selected: nothing happens
    EXPECT_FALSE(frame->chartState.filterOn);
    EXPECT_FALSE(frame->session.records[0].IsFiltered());

    SelectOnly(0);
    Press(frame->filterButton);
    EXPECT_TRUE(frame->chartState.filterOn);
    EXPECT_TRUE(frame->filterButton->IsShownOn());
    // The half width is still the initial 2, a filter over five points.
    EXPECT_EQ(frame->session.records[0].GetFlows(), Filtered(raw, 2).GetFlows());
    EXPECT_EQ(frame->layers.flowSeries->GetData().Ys(), Filtered(raw, 2).GetFlows()) << "shown again";

    // A new width re-filters from the raw samples.
    wxTEST_DIALOG(Menu(ID_FILTER_SETTINGS),
                  SliderTo(3, FilterDialog::kOkId, "7 point Moving average Filter"));
    EXPECT_EQ(frame->chartState.filterHalfWidth, 3);
    EXPECT_TRUE(frame->chartState.filterOn);
    // Filtering the already filtered flows again would give other values than filtering the raw
    // ones once with 3.
    EXPECT_EQ(frame->session.records[0].GetFlows(), Filtered(raw, 3).GetFlows());
    EXPECT_EQ(frame->layers.pressureSeries->GetData().Ys(), Filtered(raw, 3).GetPressures());

    // "&zatvori" changes nothing.
    wxTEST_DIALOG(Menu(ID_FILTER_SETTINGS),
                  SliderTo(1, FilterDialog::kCloseId, "3 point Moving average Filter"));
    // The slider stood at 1 and the label had followed it, yet the width in use is still 3.
    EXPECT_EQ(frame->chartState.filterHalfWidth, 3);
    EXPECT_EQ(frame->session.records[0].GetFlows(), Filtered(raw, 3).GetFlows());

    // Off: exactly the values before filtering.
    Press(frame->filterButton);
    EXPECT_FALSE(frame->chartState.filterOn);
    EXPECT_FALSE(frame->filterButton->IsShownOn());
    EXPECT_EQ(frame->session.records[0].GetFlows(), original);
    // The volumes have to come back as well as the flows, exactly and not just nearly, since they
    // are compared with ==.
    EXPECT_EQ(frame->session.records[0].GetVolumes(), raw.GetVolumes());
    EXPECT_EQ(frame->layers.flowSeries->GetData().Ys(), original);

    // A new width while off leaves the record unfiltered.
    wxTEST_DIALOG(Menu(ID_FILTER_SETTINGS),
                  SliderTo(4, FilterDialog::kOkId, "9 point Moving average Filter"));
    EXPECT_FALSE(frame->chartState.filterOn);
    EXPECT_FALSE(frame->session.records[0].IsFiltered());
    EXPECT_EQ(frame->session.records[0].GetFlows(), original);

    // Selecting another row switches the filter off.
    Press(frame->filterButton);
    // The filter has to be on first, or the checks after the change of row would hold without
    // anything having been switched off.
    ASSERT_TRUE(frame->chartState.filterOn);
    SelectOnly(1);
    EXPECT_FALSE(frame->chartState.filterOn);
    EXPECT_FALSE(frame->filterButton->IsShownOn());
    EXPECT_FALSE(frame->session.records[1].IsFiltered());
}

// Builds the dialog without showing it, so its controls can be read directly and no answer is
// needed.
TEST_F(CompositionTest, TheFilterDialogOpensWithTheCurrentWidth) {
    FilterDialog dialog(frame, 2);
    EXPECT_EQ(dialog.GetSlider()->GetValue(), 2);
    EXPECT_EQ(dialog.GetSlider()->GetId(), 0);
    EXPECT_EQ(dialog.GetWidthLabel()->GetLabel(), "5 point Moving average Filter");
    EXPECT_EQ(dialog.GetSlider()->GetSize().x, 180);
    EXPECT_NE(dialog.FindWindow(FilterDialog::kOkId), nullptr);
    EXPECT_EQ(dialog.FindWindow(FilterDialog::kCloseId)->GetLabel(), "&zatvori");
}

TEST_F(CompositionTest, AColourGoesToTheCurveWithAFivePixelPen) {
    const ChartLayers& l = frame->layers;
    const wxColour chosen(0, 128, 64);
    // The sixteen custom colours are expected to be an even scale of greys, from 0 for the first
    // to 16 * 15 = 240 for the last.
    wxTEST_DIALOG(Menu(ID_COLOUR_PRESSURE), ExpectDialog<wxColourDialog>([&](wxColourDialog* dlg) {
                      wxColourData& data = dlg->GetColourData();
                      EXPECT_TRUE(data.GetChooseFull());
                      for (int i = 0; i < 16; ++i)
                          EXPECT_EQ(data.GetCustomColour(i), wxColour(16 * i, 16 * i, 16 * i)) << i;
                      Pick(dlg, chosen);
                      return wxID_OK;
                  }));
    // Pressure has two series, and one menu command has to colour both. The casts give the list a
    // single element type.
    for (mpLayer* series :
         {static_cast<mpLayer*>(l.pressureSeries.get()), static_cast<mpLayer*>(l.pressureSeries2.get())}) {
        EXPECT_EQ(series->GetPen().GetColour(), chosen);
        EXPECT_EQ(series->GetPen().GetWidth(), 5);
        EXPECT_EQ(series->GetPen().GetStyle(), wxPENSTYLE_SOLID);
    }
    EXPECT_EQ(frame->lastChosenColour, chosen);
    EXPECT_EQ(l.flowSeries->GetPen().GetColour(), wxColour(0, 0, 255));

    // Black is put into the dialog before it is cancelled, so a colour taken over regardless of
    // the answer would show. The flow curve keeps its blue and its width of 2.
    wxTEST_DIALOG(Menu(ID_COLOUR_FLOW), ExpectDialog<wxColourDialog>([](wxColourDialog* dlg) {
                      Pick(dlg, *wxBLACK);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(l.flowSeries->GetPen().GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(l.flowSeries->GetPen().GetWidth(), 2);

    wxTEST_DIALOG(Menu(ID_COLOUR_VOLUME), ExpectDialog<wxColourDialog>([](wxColourDialog* dlg) {
                      Pick(dlg, wxColour(200, 100, 0));
                      return wxID_OK;
                  }));
    EXPECT_EQ(l.volumeSeries->GetPen().GetColour(), wxColour(200, 100, 0));
    EXPECT_EQ(l.flowSeries->GetPen().GetColour(), wxColour(0, 0, 255));
}

// Answers the line-width dialog with a width, checking the width it opened with.
ExpectDialog<PenDialog> Width(int opensWith, int chosen, int answer = PenDialog::kOkId) {
    // The choice counts from 0 and the widths from 1, so width 7 is entry 6 and a dialog opened
    // with width 2 has entry 1 selected.
    return ExpectDialog<PenDialog>([=](PenDialog* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Stil linija na dijagramu");
        EXPECT_EQ(dlg->GetChoice()->GetCount(), 7u);
        EXPECT_EQ(dlg->GetChoice()->GetString(6), wxString(L"Širina linije 7"));
        EXPECT_EQ(dlg->GetChoice()->GetSelection(), opensWith - 1);
        dlg->GetChoice()->SetSelection(chosen - 1);
        return answer;
    });
}

TEST_F(CompositionTest, LineWidthsAndTheThickLinesToggle) {
    const ChartLayers& l = frame->layers;
    // The order of the numbers in every comparison below: flow, volume, then the two pressure
    // series.
    const std::vector<mpLayer*> curves = {l.flowSeries.get(), l.volumeSeries.get(), l.pressureSeries.get(),
                                          l.pressureSeries2.get()};
    // Reads the pens anew at each call, so every comparison sees the state after the latest press.
    auto widths = [&] {
        std::vector<int> w;
        for (mpLayer* c : curves) w.push_back(c->GetPen().GetWidth());
        return w;
    };

    // Width 7 for the flow curve with the toggle off: it becomes the thick width.
    wxTEST_DIALOG(Menu(ID_WIDTH_FLOW), Width(2, 7));
    EXPECT_EQ(widths(), (std::vector<int>{7, 2, 2, 2}));
    EXPECT_EQ(l.flowSeries->GetPen().GetColour(), wxColour(0, 0, 255)) << "colour kept";
    Press(frame->thickLinesButton);
    // The 7 chosen for one curve now applies to all four. Switching back gives all of them the
    // thin width 2, the flow curve included, although it had 7 before the toggle was used.
    EXPECT_EQ(widths(), (std::vector<int>{7, 7, 7, 7}));
    Press(frame->thickLinesButton);
    EXPECT_EQ(widths(), (std::vector<int>{2, 2, 2, 2}));

    // With the toggle on the chosen width becomes the thin width.
    Press(frame->thickLinesButton);
    // The dialog opens with 7, the width the curve has while the toggle is on. The chosen 3 goes
    // to the two pressure series at once, and to the others when the toggle is switched off.
    wxTEST_DIALOG(Menu(ID_WIDTH_PRESSURE), Width(7, 3));
    EXPECT_EQ(widths(), (std::vector<int>{7, 7, 3, 3}));
    Press(frame->thickLinesButton);
    EXPECT_EQ(widths(), (std::vector<int>{3, 3, 3, 3}));

    // Closing the dialog otherwise changes nothing.
    wxTEST_DIALOG(Menu(ID_WIDTH_VOLUME), Width(3, 5, wxID_CANCEL));
    // The dialog had 5 selected when it was cancelled.
    EXPECT_EQ(widths(), (std::vector<int>{3, 3, 3, 3}));
    // The target line follows the thin width too, and keeps its dashes when its pen is changed.
    EXPECT_EQ(l.targetLine->GetPen().GetWidth(), 3);
    EXPECT_EQ(l.targetLine->GetPen().GetStyle(), wxPENSTYLE_LONG_DASH);
}

} // namespace
