// What the main window's chart holds and says for the record shown and the
// mode chosen.
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "settings/app_settings.h"
#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "records/flow_units.h"
#include "records/workspace_file.h"
#include "window/command_ids.h"
#include "window/widgets/pelk_button.h"

namespace {

// Litres in US gallons.
std::vector<float> InGallons(const std::vector<float>& litres) {
    // The tests compare the result with the drawn values for exact equality, so the rounding
    // matters: divide first, then narrow to float once. Multiplying by a reciprocal could differ
    // in the last bit.
    std::vector<float> out;
    for (float v : litres) out.push_back(static_cast<float>(v / kLitresPerUsGallon));
    return out;
}

// The two records share no unit: the codes 1 and 98 show as l/min and Bar, 0 and 16 as GPM and
// KPa. A text left over from the other record therefore fails a comparison.
TEST_F(CompositionTest, SelectingARowShowsTheRecordInItsOwnUnits) {
    Storage metric = Ramp("Podrum", 9, 1, 98);
    metric.SetSerialNumber(77);
    metric.SetInformation("Glavni vod");
    metric.SetNotes("Ventil\nzatvoren");
    metric.SetNotesPosition(30, 40);
    Storage us = Ramp("Vrt", 5, 0, 16);
    OpenRecords({metric, us}); // the settings end up as the US record's: gallons, KPa
    const ChartLayers& l = frame->layers;

    SelectOnly(0);
    EXPECT_EQ(frame->session.shownRecordIndex, 0);
    const Storage& shown = frame->session.records[0];
    // The flow and volume series each carry the other's quantity as second value, which is why
    // their units and labels are checked in crossed pairs. The second pressure series has no
    // second value at all.
    EXPECT_EQ(l.flowSeries->GetData().Ys(), shown.GetFlows());
    EXPECT_EQ(l.flowSeries->GetData().Zs(), shown.GetVolumes());
    EXPECT_EQ(l.volumeSeries->GetData().Ys(), shown.GetVolumes());
    EXPECT_EQ(l.volumeSeries->GetData().Zs(), shown.GetFlows());
    EXPECT_EQ(l.pressureSeries->GetData().Ys(), shown.GetPressures());
    EXPECT_EQ(l.pressureSeries2->GetData().Ys(), shown.GetPressures());
    EXPECT_TRUE(l.pressureSeries2->GetData().Zs().empty());
    for (mpLayer* series :
         {static_cast<mpLayer*>(l.flowSeries.get()), static_cast<mpLayer*>(l.volumeSeries.get()),
          static_cast<mpLayer*>(l.pressureSeries.get()), static_cast<mpLayer*>(l.pressureSeries2.get())}) {
        // The mode decides which of the four series are in the window, so each must carry the
        // title, subtitle and footer, not just the one drawn now.
        EXPECT_EQ(series->GetName(), "Podrum 5/03/2010 14:31:00");
        EXPECT_EQ(series->GetSubtitle(), "Glavni vod");
        EXPECT_EQ(series->GetFooter(), "Aquivector Serial No. 77");
    }
    EXPECT_EQ(l.flowAxis->GetName(), "Protok (litra/min)");
    EXPECT_EQ(l.volumeAxis->GetName(), "Litre");
    EXPECT_EQ(l.pressureAxisRight->GetName(), "Tlak (bar)");
    EXPECT_EQ(l.pressureAxisLeft->GetName(), "Tlak (bar)");
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), "l/min");
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "Bar");
    EXPECT_EQ(l.flowSeries->GetValueUnit(), "l/min");
    EXPECT_EQ(l.flowSeries->GetSecondValueUnit(), "Litre");
    EXPECT_EQ(l.pressureSeries->GetValueUnit(), "Bar");
    EXPECT_EQ(l.pressureSeries2->GetValueUnit(), "Bar");
    EXPECT_EQ(l.noteBox->GetText(), "Ventil\nzatvoren");
    EXPECT_EQ(l.noteBox->GetPosition(), wxPoint(30, 40));
    EXPECT_EQ(frame->chart->GetRecordStartTime(), shown.GetStartTime());
    EXPECT_FALSE(frame->chart->GetAbsoluteTime());
    EXPECT_EQ(frame->chart->GetMarginBottom(), 35);
    // Fitted to the record: times 1..9 padded by half a second.
    EXPECT_DOUBLE_EQ(frame->chart->GetBoundingBox().minX, 0.5);
    EXPECT_DOUBLE_EQ(frame->chart->GetBoundingBox().maxX, 9.5);
    // The view is centred on the padded range: (0.5 + 9.5) / 2 = 5.
    EXPECT_DOUBLE_EQ(frame->chart->GetPosX(), 5.0);

    SelectOnly(1);
    EXPECT_EQ(l.flowAxis->GetName(), "Protok (galon/min)");
    EXPECT_EQ(l.volumeAxis->GetName(), "Galon");
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), "GPM");
    EXPECT_EQ(l.flowSeries->GetValueUnit(), "GPM");
    EXPECT_EQ(l.pressureAxisRight->GetName(), "Tlak (KPa)");
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "KPa");
    EXPECT_EQ(l.flowSeries->GetFooter(), "") << "no serial number: not the previous record's";
    EXPECT_EQ(l.flowSeries->GetName(), "Vrt 5/03/2010 14:31:00");

    // The mode buttons keep the shown record's units, not those of the
    // workspace's last record.
    SelectOnly(0);
    Press(frame->pressureModeButton);
    Press(frame->volumeModeButton);
    EXPECT_EQ(l.pressureAxisRight->GetName(), "Tlak (bar)");
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "Bar");
    EXPECT_EQ(l.volumeAxis->GetName(), "Litre");
    // One label serves both modes: it reads l/min while the flow is shown and Litre once the
    // volume is.
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), "Litre");
    EXPECT_EQ(l.volumeSeries->GetValueUnit(), "Litre");
    EXPECT_EQ(l.volumeSeries->GetSecondValueUnit(), "l/min");
}

// Choosing a flow unit converts the record shown and the list at once;
// the record itself keeps its samples, and the workspace its bytes.
TEST_F(CompositionTest, ChoosingAFlowUnitConvertsTheChartAndTheList) {
    const Storage record = Ramp("a", 4);
    OpenRecords({record}, 0);
    SelectOnly(0);
    // Taken before the first unit is chosen and compared after the last, so it also catches a
    // change in a stored field other than the samples.
    const std::string saved = WorkspaceBytes(frame->session.records);
    // The two numbers are factors from the stored litres per minute and litres: 1 l/min is 60
    // litres an hour, so 0.06 cubic metres an hour, or 1/60 litre a second. The last volume of the
    // record is 400 litres, which the list prints as 0.40 after the factor 0.001.
    struct Case {
        int id;
        double flow, volume;
        const wchar_t *axis, *column, *lastVolume;
    };
    for (const Case c :
         {Case{ID_FLOW_UNITS_M3H, 0.06, 0.001, L"Flow (M\u00b3/h)", L"Volume (M\u00b3)", L"0.40"},
          Case{ID_FLOW_UNITS_LPS, 1.0 / 60, 1, L"Flow (Litre/sec)", L"Volumen (L)", L"400.00"},
          Case{ID_FLOW_UNITS_LPM, 1, 1, L"Protok (litra/min)", L"Volumen (L)", L"400.00"}}) {
        // The cases run on one window, each starting from the unit chosen before. As the factors
        // count from the stored record, converting already converted values would fail: the second
        // case would give 0.06 / 60 instead of 1 / 60.
        Menu(c.id);
        const wxString what = c.axis;
        EXPECT_EQ(frame->layers.flowAxis->GetName(), wxString(c.axis));
        const std::vector<float>& flows = frame->layers.flowSeries->GetData().Ys();
        const std::vector<float>& volumes = frame->layers.volumeSeries->GetData().Ys();
        // An ASSERT, because the loop below indexes four samples and a shorter series would be
        // read past its end.
        ASSERT_EQ(flows.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // The tolerance is relative, since the factors run from 0.001 to 1: a volume drawn as
            // 400 may be off by 0.004. It works only while the samples are not negative, as a
            // negative tolerance never passes.
            EXPECT_NEAR(flows[i], record.GetFlows()[i] * c.flow, 1e-5 * flows[i]) << what << i;
            EXPECT_NEAR(volumes[i], record.GetVolumes()[i] * c.volume, 1e-5 * volumes[i]) << what << i;
        }
        wxListItem column;
        // The mask tells GetColumn which fields to fill in; without the text bit the heading might
        // stay empty.
        column.SetMask(wxLIST_MASK_TEXT);
        frame->recordList->GetColumn(4, column);
        EXPECT_EQ(column.GetText(), wxString(c.column));
        EXPECT_EQ(frame->recordList->GetItemText(0, 4), wxString(c.lastVolume));
    }
    EXPECT_EQ(WorkspaceBytes(frame->session.records), saved);
}

TEST_F(CompositionTest, TheFlowUnitOfTheWorkspaceNamesTheAxesAndGallonsAreConverted) {
    const Storage record = Ramp("a", 4);
    OpenRecords({record}, 2);
    SelectOnly(0);
    EXPECT_EQ(frame->layers.flowAxis->GetName(), wxString(L"Flow (M³/h)"));
    EXPECT_EQ(frame->layers.volumeAxis->GetName(), wxString(L"Meters³"));
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), wxString(L"M³/h "));
    EXPECT_EQ(frame->layers.volumeSeries->GetData().Ys(), record.GetVolumes()) << "cubic metres as stored";

    // The same record under another workspace unit, so whatever differs from the block above comes
    // from the unit alone.
    OpenRecords({record}, 3);
    SelectOnly(0);
    EXPECT_EQ(frame->layers.flowAxis->GetName(), "Protok (galon/min)");
    EXPECT_EQ(frame->layers.volumeAxis->GetName(), "Galon");
    // The space at the end is part of the expected text. The record in gallons in the first test
    // gives the label without it.
    EXPECT_EQ(frame->flowUnitLabel->GetLabel(), "GPM ");
    // Litres are stored; the axis says gallons, so gallons are drawn.
    EXPECT_EQ(frame->layers.volumeSeries->GetData().Ys(), InGallons(record.GetVolumes()));
    EXPECT_EQ(frame->layers.flowSeries->GetData().Zs(), InGallons(record.GetVolumes()));
    // Only the volumes are converted here; the flows are drawn just as they are stored.
    EXPECT_EQ(frame->layers.flowSeries->GetData().Ys(), record.GetFlows());
    EXPECT_EQ(frame->session.records[0].GetVolumes(), record.GetVolumes())
        << "the record itself is unchanged";
}

TEST_F(CompositionTest, AnUnknownPressureCodeLeavesThePressureTextsAlone) {
    OpenRecords({Ramp("bar", 3, 1, 98), Ramp("nepoznat", 3, 1, 0)});
    // The bar record has to be shown first: its texts are the ones that the record with the
    // unknown code must leave standing.
    SelectOnly(0);
    SelectOnly(1);
    EXPECT_EQ(frame->layers.pressureAxisRight->GetName(), "Tlak (bar)");
    EXPECT_EQ(frame->layers.pressureAxisLeft->GetName(), "Tlak (bar)");
    EXPECT_EQ(frame->pressureUnitLabel->GetLabel(), "Bar");
    EXPECT_EQ(frame->layers.pressureSeries->GetValueUnit(), "Bar");
}

TEST_F(CompositionTest, ModeButtonsRebuildTheLayersOfTheMode) {
    OpenRecords({Ramp("a", 9)});
    SelectOnly(0);
    const ChartLayers& l = frame->layers;
    // Taken once and compared by address in every step, so a mode change must put the same layer
    // objects back in the window rather than make new ones. They stay owned by the frame's layers.
    mpLayer *time = l.timeAxis.get(), *flowAxis = l.flowAxis.get(), *volumeAxis = l.volumeAxis.get(),
            *rightAxis = l.pressureAxisRight.get(), *leftPressureAxis = l.pressureAxisLeft.get(),
            *flow = l.flowSeries.get(), *volume = l.volumeSeries.get(), *pressure = l.pressureSeries.get(),
            *pressure2 = l.pressureSeries2.get(), *target = l.targetLine.get(), *legend = l.legend.get(),
            *note = l.noteBox.get();
    // The layers are listed in the order they must have in the window, as the vectors are compared
    // element by element. In each list that is not empty the curve setting the left range comes
    // third, which the fit check at the end of the loop relies on.
    struct Step {
        wxPelkButton* MainFrame::*button; // nullptr: the state at start-up
        std::vector<mpLayer*> layers;
        bool flowOn, volumeOn, pressureOn;
        const char* measureCaption;
    };
    // Each row starts from the state the row before it left, so rows cannot be moved or dropped on
    // their own. Pressure switches on and off by itself. Flow and volume replace each other;
    // pressing volume again keeps it on, while pressing flow again takes the flow away and leaves
    // pressure alone. Beside another curve the pressure uses the right axis and the second
    // pressure series, alone the left axis and the first one.
    const Step steps[] = {
        {nullptr, {time, flowAxis, flow, target, legend, note}, true, false, false, "Mjeriti F"},
        {&MainFrame::pressureModeButton,
         {time, flowAxis, flow, target, rightAxis, pressure2, legend, note},
         true,
         false,
         true,
         "Mjeriti F"},
        {&MainFrame::volumeModeButton,
         {time, volumeAxis, volume, rightAxis, pressure2, legend, note},
         false,
         true,
         true,
         "Izmjeriti volumena"},
        {&MainFrame::volumeModeButton, // stays on
         {time, volumeAxis, volume, rightAxis, pressure2, legend, note},
         false,
         true,
         true,
         "Izmjeriti volumena"},
        {&MainFrame::pressureModeButton,
         {time, volumeAxis, volume, legend, note},
         false,
         true,
         false,
         "Izmjeriti volumena"},
        {&MainFrame::flowModeButton,
         {time, flowAxis, flow, target, legend, note},
         true,
         false,
         false,
         "Mjeriti F"},
        {&MainFrame::pressureModeButton,
         {time, flowAxis, flow, target, rightAxis, pressure2, legend, note},
         true,
         false,
         true,
         "Mjeriti F"},
        {&MainFrame::flowModeButton,
         {time, leftPressureAxis, pressure, legend, note},
         false,
         false,
         true,
         "Mjeriti F"},
        {&MainFrame::pressureModeButton, {}, false, false, false, "Mjeriti F"},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        if (step.button) Press(frame->*step.button);
        EXPECT_EQ(Layers(), step.layers);
        // The mode shows in three places, the window's layers, the chart state and the buttons,
        // and all of them must agree after every press.
        EXPECT_EQ(frame->chartState.flowMode, step.flowOn);
        EXPECT_EQ(frame->chartState.volumeMode, step.volumeOn);
        EXPECT_EQ(frame->chartState.pressure, step.pressureOn);
        EXPECT_EQ(frame->flowModeButton->IsShownOn(), step.flowOn);
        EXPECT_EQ(frame->volumeModeButton->IsShownOn(), step.volumeOn);
        EXPECT_EQ(frame->pressureModeButton->IsShownOn(), step.pressureOn);
        EXPECT_EQ(frame->measurePrimaryButton->GetPelkLabel(), step.measureCaption);
        // Pressure alone is no overlay, as it then uses the left axis.
        const bool overlay = step.pressureOn && (step.flowOn || step.volumeOn);
        EXPECT_EQ(l.timeAxis->GetRightAxisPresent(), overlay);
        // The flag is checked only on the value axis now in the window; nothing is asked of the
        // hidden one.
        if (step.flowOn) {
            EXPECT_EQ(l.flowAxis->GetRightAxisPresent(), overlay);
        }
        if (step.volumeOn) {
            EXPECT_EQ(l.volumeAxis->GetRightAxisPresent(), overlay);
        }
        if (overlay) {
            // The flow or volume curve sets the left range, the pressure curve (added last) the right one.
            EXPECT_DOUBLE_EQ(frame->chart->GetBoundingBox().minY2, l.pressureSeries2->GetMinY());
            EXPECT_DOUBLE_EQ(frame->chart->GetBoundingBox().maxY2, l.pressureSeries2->GetMaxY());
        }
        // The last step leaves no layers, so there is no third one to read.
        if (!step.layers.empty()) {
            EXPECT_DOUBLE_EQ(frame->chart->GetBoundingBox().maxY, step.layers[2]->GetMaxY()) << "fitted";
        }
    }
    // By now the window is empty, so these texts must belong to the layers themselves and not to a
    // mode.
    EXPECT_EQ(l.flowSeries->GetValueLabel(), "Protok");
    EXPECT_EQ(l.flowSeries->GetSecondValueLabel(), "Volumen");
    EXPECT_EQ(l.volumeSeries->GetValueLabel(), "Volumen");
    EXPECT_EQ(l.volumeSeries->GetSecondValueLabel(), "Protok");
    EXPECT_EQ(l.pressureSeries2->GetValueLabel(), "Tlak");
    EXPECT_EQ(l.pressureSeries->GetValueLabel(), "Tlak");
    EXPECT_EQ(l.pressureAxisLeft->GetLowerNote(), "Tlak");
    // The words beside the flow and volume key lines.
    EXPECT_EQ(l.flowAxis->GetLowerNote(), "Protok");
    EXPECT_EQ(l.volumeAxis->GetLowerNote(), "Volumen");
}

TEST_F(CompositionTest, GridThickLinesAndMeasuringTools) {
    const ChartLayers& l = frame->layers;
    // Start-up: ticks, thin lines, no measuring tool.
    EXPECT_TRUE(l.timeAxis->GetTicks());
    EXPECT_EQ(l.flowSeries->GetPen().GetWidth(), 2);
    EXPECT_FALSE(frame->chart->GetPrimaryMeasuring());
    EXPECT_FALSE(frame->chart->GetSecondaryMeasuring());

    // Ticks and grid are one switch: the first press takes the ticks off the axes, the second
    // brings them back.
    Press(frame->gridButton);
    EXPECT_FALSE(l.timeAxis->GetTicks());
    EXPECT_FALSE(l.flowAxis->GetTicks());
    EXPECT_FALSE(l.volumeAxis->GetTicks());
    EXPECT_FALSE(l.pressureAxisLeft->GetTicks());
    EXPECT_TRUE(l.pressureAxisRight->GetTicks()) << "the right axis keeps its ticks";
    Press(frame->gridButton);
    EXPECT_TRUE(l.timeAxis->GetTicks());
    EXPECT_TRUE(l.flowAxis->GetTicks());

    // The width must go from 2 to 6 on all four series, including those outside the window, or a
    // later mode change would bring in a thin curve.
    Press(frame->thickLinesButton);
    for (mpLayer* s :
         {static_cast<mpLayer*>(l.flowSeries.get()), static_cast<mpLayer*>(l.volumeSeries.get()),
          static_cast<mpLayer*>(l.pressureSeries.get()), static_cast<mpLayer*>(l.pressureSeries2.get())})
        EXPECT_EQ(s->GetPen().GetWidth(), 6);
    EXPECT_EQ(l.targetLine->GetPen().GetWidth(), 3);
    Press(frame->thickLinesButton);
    EXPECT_EQ(l.pressureSeries2->GetPen().GetWidth(), 2);

    // The two tools exclude each other: switching one on switches the other off, and pressing the
    // active one leaves both off.
    Press(frame->measurePrimaryButton);
    EXPECT_TRUE(frame->chart->GetPrimaryMeasuring());
    Press(frame->measureSecondaryButton);
    EXPECT_TRUE(frame->chart->GetSecondaryMeasuring());
    EXPECT_FALSE(frame->chart->GetPrimaryMeasuring());
    // The chart and the chart state each hold the tool's state, so switching to the other tool has
    // to clear both.
    EXPECT_FALSE(frame->chartState.primaryMeasuring);
    Press(frame->measurePrimaryButton);
    EXPECT_TRUE(frame->chart->GetPrimaryMeasuring());
    EXPECT_FALSE(frame->chart->GetSecondaryMeasuring());
    Press(frame->measurePrimaryButton);
    EXPECT_FALSE(frame->chart->GetPrimaryMeasuring());
    EXPECT_FALSE(frame->chart->GetSecondaryMeasuring());
}

TEST_F(CompositionTest, MarkersSurviveModeChangesAndGoWhenAnotherRecordIsShown) {
    OpenRecords({Ramp("a", 9), Ramp("b", 9)});
    const ChartLayers& l = frame->layers;
    SelectOnly(0);
    Press(frame->measurePrimaryButton);
    ClickAndPaint(400, 200);
    ASSERT_TRUE(l.flowSeries->IsMarkerShown());
    // With the tool off, the paint after the mode change sets no new marker, so the one found
    // there has survived.
    Press(frame->measurePrimaryButton);
    Press(frame->pressureModeButton);
    Paint();
    EXPECT_TRUE(l.flowSeries->IsMarkerShown());
    frame->ShowRecord(0);
    EXPECT_TRUE(l.flowSeries->IsMarkerShown()) << "the same record again keeps its markers";
    SelectOnly(1);
    EXPECT_FALSE(l.flowSeries->IsMarkerShown());

    // Pressure mode is still on from above, so the secondary tool marks the second pressure
    // series, the one drawn against the right axis.
    Press(frame->measureSecondaryButton);
    ClickAndPaint(400, 200);
    ASSERT_TRUE(l.pressureSeries2->IsMarkerShown());
    Press(frame->measureSecondaryButton); // off, so that no repaint marks again
    // Row 1 of another workspace is another record.
    OpenRecords({Ramp("c", 9), Ramp("d", 9)});
    SelectOnly(1);
    EXPECT_FALSE(l.pressureSeries2->IsMarkerShown());
}

TEST_F(CompositionTest, TheNoteBoxPositionIsStoredInTheShownRecord) {
    Storage first = Ramp("a", 9), second = Ramp("b", 9);
    first.SetNotes("prva");
    second.SetNotes("druga");
    // A place of its own, unlike the first note's 0, 0, so a move stored in the wrong record shows
    // up.
    second.SetNotesPosition(5, 6);
    OpenRecords({first, second});
    SelectOnly(0);
    // A left drag that starts on the box (at 0, 0: its top left corner).
    const auto drag = [this](wxPoint delta) {
        Paint(); // the box is on the chart
        const wxPoint at = frame->layers.noteBox->GetPosition();
        // The box's position counts from the middle of the chart, the pointer's from the top left,
        // hence the added half size. Two pixels further in, the pointer lies inside the box and
        // not on its corner.
        frame->chart->SetPointer(at.x + 2 + kSize.x / 2, at.y + 2 + kSize.y / 2);
        // The chart's drag delta runs against the movement: (100, -50) moves the box by (-100,
        // 50).
        frame->chart->SetDragDelta(-delta);
        Paint();
    };
    // Set by hand, so that the false expected below can only come from the drag.
    frame->session.workSaved = true;
    drag(wxPoint(-100, 50));
    EXPECT_EQ(frame->session.records[0].GetNotesX(), -100);
    EXPECT_EQ(frame->session.records[0].GetNotesY(), 50);
    EXPECT_FALSE(frame->session.workSaved) << "a moved note is an edit";

    // Widening the selection to row 1 and then dropping row 0 leaves the
    // chart on record 0 while row 1 is selected: record 1 must keep its place.
    frame->recordList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    frame->recordList->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    // The frame must handle the selection events before the state is checked. The two ASSERTs then
    // make sure that the shown and the selected record really differ, without which the second
    // drag would prove nothing.
    gui::PumpEvents(1);
    ASSERT_EQ(frame->session.shownRecordIndex, 0);
    ASSERT_TRUE(RowSelected(1));
    drag(wxPoint(10, -10));
    // This move is stored in neither record: record 1 keeps 5, 6, and record 0 stays at -100
    // although the drag of 10 would have made it -90.
    EXPECT_EQ(frame->session.records[1].GetNotesX(), 5);
    EXPECT_EQ(frame->session.records[1].GetNotesY(), 6);
    EXPECT_EQ(frame->session.records[0].GetNotesX(), -100);
}

} // namespace
