// Numbers the chart shows after the data or the view change: the marker
// after the filter, the filter state after another record is shown, volumes
// of cubic-metre records under a gallon selection, and the status-bar
// read-out of the sample under the pointer.
#include <wx/listctrl.h>

#include "settings/app_settings.h"
#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "records/flow_units.h"
#include "window/command_ids.h"

namespace {

// Flow 10 i, except a spike of 300 at t = 10 s that the average flattens.
Storage Spike() {
    std::vector<Sample> samples;
    for (int i = 1; i <= 20; ++i)
        samples.push_back({static_cast<float>(i), i == 10 ? 300.0f : 10.0f * i, 2.0f, 10.0f * i});
    Storage spiked = RecordOf(samples);
    spiked.SetTitle("spike");
    return spiked;
}

class ChartNumbersTest : public CompositionTest {
protected:
    // Pointer motion over the chart at a client column.
    void MovePointer(int x) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.m_x = x;
        motion.m_y = kSize.y / 2;
        motion.SetEventObject(frame->chart);
        frame->chart->ProcessWindowEvent(motion);
    }
    int ColumnOf(double time) const { return PixelX(frame->chart->GetView(), time) + kSize.x / 2; }
    wxString ReadOut() const { return frame->GetStatusBar()->GetStatusText(1); }
};

TEST_F(ChartNumbersTest, TheMarkerStaysOnItsSampleWhenTheFilterChangesTheValues) {
    OpenRecords({Spike()});
    SelectOnly(0);
    Press(frame->measurePrimaryButton);
    ClickAndPaint(ColumnOf(10), kSize.y / 2);
    ASSERT_TRUE(frame->layers.flowSeries->IsMarkerShown());
    ASSERT_DOUBLE_EQ(frame->layers.flowSeries->GetMeasuredValue(), 300);
    Press(frame->measurePrimaryButton); // measuring off: the marker stays

    for (bool filterOn : {true, false}) {
        SCOPED_TRACE(filterOn ? "filter on" : "filter off again");
        Press(frame->filterButton);
        ASSERT_EQ(frame->session.records[0].IsFiltered(), filterOn);
        Paint();
        const float value = frame->session.records[0].GetFlows()[9];
        EXPECT_EQ(value == 300.0f, !filterOn);
        const mpFXYVector& flow = *frame->layers.flowSeries;
        EXPECT_DOUBLE_EQ(flow.GetMarkedX(), 10);
        EXPECT_DOUBLE_EQ(flow.GetMeasuredValue(), value) << "the legend's number";
        EXPECT_DOUBLE_EQ(flow.GetSecondMeasuredValue(), frame->session.records[0].GetVolumes()[9]);
        const ViewMapping& v = frame->chart->GetView();
        EXPECT_EQ(flow.GetMarkerPixel(), wxPoint(PixelX(v, 10), PixelY(v, value))) << "on the curve";
    }
}

TEST_F(ChartNumbersTest, TheFilterButtonTurnsOffWhenTheFilteredRecordLeavesTheChart) {
    OpenRecords({Spike(), Spike()});
    SelectOnly(1);
    Press(frame->filterButton);
    ASSERT_TRUE(frame->session.records[1].IsFiltered());
    ASSERT_TRUE(frame->filterButton->IsShownOn());

    // As the live tick does: the list is rebuilt (no row selected) and the
    // top record shown.
    frame->RefreshRecordList();
    frame->ShowRecord(0);
    EXPECT_FALSE(frame->session.records[1].IsFiltered());
    EXPECT_FALSE(frame->chartState.filterOn);
    EXPECT_FALSE(frame->filterButton->IsShownOn());

    // The next press filters again instead of doing nothing visible.
    SelectOnly(1);
    Press(frame->filterButton);
    EXPECT_TRUE(frame->session.records[1].IsFiltered());
    EXPECT_TRUE(frame->filterButton->IsShownOn());
}

TEST_F(ChartNumbersTest, CubicMetreRecordsShowGallonsUnderTheGallonSelection) {
    // Saved with the m³/h selection: 99 litres stored as 0.099 m³.
    OpenRecords({RecordOf({{1, 60, 2, 99}}, 98, 1, 2)}, 2); // 60 l/min = 3.6 m³/h
    EXPECT_EQ(frame->session.records[0].GetFlowUnit(), 2);

    gAppSettings.flowUnit = 3; // the user picks GPM afterwards
    SelectOnly(0);
    const std::vector<float>& shown = frame->layers.volumeSeries->GetData().Ys();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0], static_cast<float>(99 / kLitresPerUsGallon)) << "cubic metres into gallons";
    EXPECT_FLOAT_EQ(frame->layers.flowSeries->GetData().Ys()[0], static_cast<float>(60 * 0.264172));
    EXPECT_EQ(frame->session.records[0].GetVolumes()[0], 0.099f) << "the record keeps its cubic metres";
}

TEST_F(ChartNumbersTest, TheStatusBarReadOutFollowsTheAxisTheModeAndTheView) {
    gAppSettings.absoluteTime = false;
    OpenRecords({Spike()});
    SelectOnly(0);
    frame->chart->SetMarginBottom(35);
    MovePointer(ColumnOf(5));
    EXPECT_EQ(ReadOut(), "Vrijeme 00:00:05   Protok 50 l/min   Tlak 2.00 Bar");

    Menu(ID_ABSOLUTE_TIME); // the axis shows the clock
    EXPECT_EQ(ReadOut(), "Vrijeme 14:31:05   Protok 50 l/min   Tlak 2.00 Bar") << "refreshed at once";
    Menu(ID_ABSOLUTE_TIME);

    // Zoomed in around the centre, the same pointer column stands on another sample.
    const int column = ColumnOf(5);
    for (int i = 0; i < 6; ++i) Press(frame->zoomInButton);
    const std::size_t nearest = frame->layers.flowSeries->GetData().NearestIndex(
        ValueAtPixelX(frame->chart->GetView(), column - kSize.x / 2));
    ASSERT_NE(nearest, 4u);
    EXPECT_EQ(ReadOut(),
              wxString::Format("Vrijeme 00:00:%02d   Protok %d l/min   Tlak 2.00 Bar",
                               static_cast<int>(nearest + 1), static_cast<int>((nearest + 1) * 10)))
        << "after a zoom";

    Press(frame->volumeModeButton);
    MovePointer(ColumnOf(5));
    EXPECT_EQ(ReadOut(), "Vrijeme 00:00:05   Volumen 50 Litre   Tlak 2.00 Bar");

    OpenRecords({Spike()});
    EXPECT_EQ(ReadOut(), "") << "a new workspace shows no sample yet";
}

TEST_F(ChartNumbersTest, AnEmptyChartShowsTheFirstMinuteAndZeroToOne) {
    for (int press : {0, 1}) {
        SCOPED_TRACE(press ? "after a mode change" : "at start-up");
        if (press) Press(frame->pressureModeButton);
        frame->chart->Fit();
        const ViewMapping& v = frame->chart->GetView();
        const int halfW = kSize.x / 2, halfH = kSize.y / 2, margin = frame->chart->GetMarginBottom();
        EXPECT_NEAR(ValueAtPixelX(v, 50 - halfW), 0, 1e-9);
        EXPECT_NEAR(ValueAtPixelX(v, halfW - 50), 60, 1e-9);
        EXPECT_NEAR(v.posY - (halfH - margin) / v.scaleY, 0, 1e-9) << "the flow axis starts at 0";
        EXPECT_NEAR(v.posY + (halfH - margin) / v.scaleY, 1, 1e-9);
        EXPECT_NEAR(v.posY2 - (halfH - margin) / v.scaleY2, 0, 1e-9) << "so does the pressure axis";
    }
    // Once a record is shown, its data decide.
    OpenRecords({Spike()});
    SelectOnly(0);
    EXPECT_NEAR(ValueAtPixelX(frame->chart->GetView(), kSize.x / 2 - 50), 20.5, 1e-6);
}

} // namespace
