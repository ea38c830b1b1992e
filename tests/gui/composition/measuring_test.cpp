// Measuring on the chart: read-outs, the record's descriptions and the CSV
// export that shows them; the flow target line.
#include <fstream>
#include <limits>
#include <sstream>

#include <wx/listctrl.h>

#include "settings/app_settings.h"
#include "chartkit/chart_events.h"
#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "window/command_ids.h"
#include "window/widgets/lcd_display.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool IsGreen(const wxColour& c) { return c.Green() > 150 && c.Red() < 100 && c.Blue() < 100; }

// Green pixels in a row of the picture between two columns (top-left origin).
int GreenInRow(const wxImage& img, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        if (IsGreen(wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)))) ++n;
    return n;
}

TEST_F(CompositionTest, ClickingWithMeasuringOnWritesTheReadOutsAndTheCsvShowsThem) {
    OpenRecords({Ramp("a", 9, 1, 98)}); // no flow target
    SelectOnly(0);

    // The centre column is time 5: flow 50, pressure 1.9.
    Press(frame->measurePrimaryButton);
    ClickAndPaint(kSize.x / 2, kSize.y / 2);
    EXPECT_EQ(frame->flowLcd->GetValue(), "50");
    EXPECT_EQ(frame->lcdClock->GetValue(), "00:00:05");
    EXPECT_EQ(frame->session.records[0].GetFlowDescription(), "50");
    EXPECT_DOUBLE_EQ(frame->layers.flowSeries->GetMeasuredValue(), 50);
    EXPECT_DOUBLE_EQ(frame->layers.flowSeries->GetSecondMeasuredValue(), 500) << "the volume at that point";

    Press(frame->pressureModeButton);
    Press(frame->measureSecondaryButton);
    ClickAndPaint(kSize.x / 2, kSize.y / 2);
    EXPECT_EQ(frame->pressureLcd->GetValue(), "1.90");
    EXPECT_EQ(frame->session.records[0].GetPressureDescription(), "1.90");
    EXPECT_EQ(frame->session.records[0].GetFlowDescription(), "50");

    wxTEST_DIALOG(Menu(ID_EXPORT_CSV), ExpectFile(Path("mjerenje.csv")));
    const std::vector<std::string> lines = Lines(dir / "mjerenje.csv");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Flow Measurement,50,L/min");
    EXPECT_EQ(lines[4], "Pressure Measurement,1.90,Bar");
}

TEST_F(CompositionTest, MeasuredPointsGoToTheReadOutsOfTheMode) {
    OpenRecords({Ramp("a", 9)});
    SelectOnly(0);
    enum Mode { Flow, Volume, PressureChart, FlowWithPressure };
    struct Case {
        Mode mode;
        int flowUnit;
        int integer;
        const char* text;
        const char *flowLcd, *pressureLcd;
        const char* clock; // 00:00:00: unchanged
        const char *flowDescription, *pressureDescription;
    };
    const Case cases[] = {
        {Flow, 0, 1, "5.000000 49.600000", "50", "0.0", "00:00:05", "50", ""},
        // The record keeps the measured flow in its own unit, L/min.
        {Flow, 1, 1, "6.000000 0.826667", "0.83", "0.0", "00:00:06", "50", ""},
        {Flow, 3, 1, "6.000000 2.641720", "2.64", "0.0", "00:00:06", "10", ""},
        {Volume, 0, 1, "7.000000 700.400000", "700", "0.0", "00:00:07", "", ""},
        {PressureChart, 0, 1, "3.000000 1.700000", "0.0", "1.70", "00:00:03", "", "1.70"},
        {FlowWithPressure, 0, 2, "2.100000 ", "0.0", "2.10", "00:00:00", "", "2.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frame->chartState.flowMode = c.mode == Flow || c.mode == FlowWithPressure;
        frame->chartState.volumeMode = c.mode == Volume;
        frame->chartState.pressure = c.mode == PressureChart || c.mode == FlowWithPressure;
        gAppSettings.flowUnit = static_cast<std::uint8_t>(c.flowUnit);
        frame->flowLcd->SetValue("0.0");
        frame->pressureLcd->SetValue("0.0");
        frame->lcdClock->SetSeconds(0);
        frame->session.records[0].SetFlowDescription("");
        frame->session.records[0].SetPressureDescription("");

        // As a series raises it while it paints.
        wxCommandEvent measured(EVT_SERIES_MEASURED, wxID_ANY);
        measured.SetInt(c.integer);
        measured.SetString(c.text);
        frame->chart->GetEventHandler()->ProcessEvent(measured);

        EXPECT_EQ(frame->flowLcd->GetValue(), c.flowLcd);
        EXPECT_EQ(frame->pressureLcd->GetValue(), c.pressureLcd);
        EXPECT_EQ(frame->lcdClock->GetValue(), c.clock);
        EXPECT_EQ(frame->session.records[0].GetFlowDescription(), c.flowDescription);
        EXPECT_EQ(frame->session.records[0].GetPressureDescription(), c.pressureDescription);
    }

    // With no record shown only the read-outs change.
    frame->chartState = ChartState{};
    frame->chartState.flowMode = true;
    frame->session.shownRecordIndex = -1;
    wxCommandEvent measured(EVT_SERIES_MEASURED, wxID_ANY);
    measured.SetInt(1);
    measured.SetString("1.000000 12.000000");
    frame->chart->GetEventHandler()->ProcessEvent(measured);
    EXPECT_EQ(frame->flowLcd->GetValue(), "12");
    EXPECT_EQ(frame->session.records[0].GetFlowDescription(), "");
}

TEST_F(CompositionTest, TheFlowTargetAppearsWithItsKeyAndNote) {
    OpenRecords({Ramp("a", 9)});
    SelectOnly(0);
    const ChartLayers& l = frame->layers;
    const int keyRow = 10, keyLeft = 55, keyRight = 75;

    // No target: no line, no key, no note.
    wxImage picture = Paint();
    EXPECT_FALSE(l.targetLine->IsVisible());
    EXPECT_EQ(l.flowAxis->GetUpperNote(), "");
    EXPECT_EQ(GreenInRow(picture, keyRow, keyLeft, keyRight), 0);

    wxTEST_DIALOG(Press(frame->flowTargetButton), ExpectTextEntry("120", wxID_OK, "Cilj protoka", "0"));
    EXPECT_FLOAT_EQ(frame->session.records[0].GetFlowTarget(), 120);
    EXPECT_FALSE(frame->session.workSaved);
    EXPECT_TRUE(RowSelected(0));
    EXPECT_EQ(frame->recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 0);
    EXPECT_TRUE(l.targetLine->IsVisible());
    EXPECT_TRUE(l.targetLine->IsAuxiliary());
    EXPECT_FALSE(l.targetLine->GetHideKey());
    EXPECT_EQ(l.targetLine->GetName(), "");
    EXPECT_EQ(l.flowAxis->GetUpperNote(), "Cilj protoka");
    EXPECT_EQ(l.targetLine->GetData().Xs(), (std::vector<float>{1, 9, 9}));
    EXPECT_EQ(l.targetLine->GetData().Ys(), (std::vector<float>{120, 120, 120}));
    // The flow chart reaches up to the target (flows end at 90).
    EXPECT_DOUBLE_EQ(l.flowSeries->GetMaxY(), 120.5);
    EXPECT_DOUBLE_EQ(frame->chart->GetBoundingBox().maxY, 120.5);

    picture = Paint();
    EXPECT_GE(GreenInRow(picture, keyRow, keyLeft, keyRight), 15) << "the key line on the 10-pixel row";
    // The target line lies half a unit below the top of the fitted range.
    const int targetRow =
        static_cast<int>((frame->chart->GetPosY() - 120) * frame->chart->GetScaleY()) + kSize.y / 2;
    int green = 0;
    for (int dy = -2; dy <= 2; ++dy) green += GreenInRow(picture, targetRow + dy, 100, kSize.x - 100);
    EXPECT_GT(green, 200) << "the dashed line across the chart";

    // Cancel, text that is no number, or no finite number: nothing changes.
    // (A non-number is said, and the dialog asks again.)
    wxTEST_DIALOG(Press(frame->flowTargetButton), ExpectTextEntry("", wxID_CANCEL, "Cilj protoka"));
    for (const char* answer : {"abc", "inf", "nan"}) {
        SCOPED_TRACE(answer);
        wxTEST_DIALOG(Press(frame->flowTargetButton), ExpectTextEntry(answer, wxID_OK, "Cilj protoka"),
                      ExpectMessage(wxID_OK), ExpectTextEntry(answer, wxID_CANCEL, "Cilj protoka"));
        EXPECT_FLOAT_EQ(frame->session.records[0].GetFlowTarget(), 120);
        EXPECT_TRUE(RowSelected(0));
    }

    wxTEST_DIALOG(Press(frame->flowTargetButton), ExpectTextEntry("0", wxID_OK, "Cilj protoka"));
    EXPECT_FLOAT_EQ(frame->session.records[0].GetFlowTarget(), 0);
    EXPECT_FALSE(l.targetLine->IsVisible());
    EXPECT_EQ(l.flowAxis->GetUpperNote(), "");
    EXPECT_EQ(GreenInRow(Paint(), keyRow, keyLeft, keyRight), 0);
}

TEST_F(CompositionTest, TheFlowTargetNeedsExactlyOneSelectedRow) {
    OpenRecords({Ramp("a", 3), Ramp("b", 3)});
    SelectOnly(0);
    frame->recordList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Press(frame->flowTargetButton); // no dialog: the catch-all hook would fail the test
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

} // namespace

namespace {

// Times no meter writes, but a damaged or edited workspace can hold: drawing
// the record and measuring on it must keep every value defined (the
// sanitizer tree checks float-to-integer casts).
TEST_F(CompositionTest, MeasuringTimesBeyondEveryIntegerIsDefined) {
    Storage record = Ramp("daleko", 0);
    const float huge = 3e38f, nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity();
    for (const float t : {1.0f, huge, nan, inf, -inf, 2.0f}) record.AddSample(t, 10, 1.5f, 100);
    OpenRecords({record});
    SelectOnly(0);
    Press(frame->measurePrimaryButton);
    for (int x : {kSize.x / 4, kSize.x / 2, 3 * kSize.x / 4}) ClickAndPaint(x, kSize.y / 2);
    Press(frame->pressureModeButton);
    Press(frame->measureSecondaryButton);
    ClickAndPaint(kSize.x / 2, kSize.y / 2);

    // The read-out shows the time of day the value stands for; what is no
    // time the clock can show leaves it as it was.
    frame->chartState = ChartState{};
    frame->chartState.flowMode = true;
    struct Case {
        const char* text;
        const char* clock;
    };
    for (const Case c :
         {Case{"90061.9 1", "01:01:01"}, Case{"nan 1", "01:01:01"}, Case{"inf 1", "01:01:01"},
          Case{"-inf 1", "01:01:01"}, Case{"1e300 1", "01:01:01"}, Case{"-3e38 1", "01:01:01"}}) {
        wxCommandEvent measured(EVT_SERIES_MEASURED, wxID_ANY);
        measured.SetInt(1);
        measured.SetString(c.text);
        frame->chart->GetEventHandler()->ProcessEvent(measured);
        const wxString clock = frame->lcdClock->GetValue();
        if (c.clock) {
            EXPECT_EQ(clock, c.clock) << c.text;
        }
        EXPECT_TRUE(clock.Matches("??:??:??")) << c.text << ": " << clock;
    }
}

} // namespace
