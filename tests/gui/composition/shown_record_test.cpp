// What the chart's record keeps while the user works on it: averages never
// stored unseen, the note position the user gave, the shown record through
// selection changes and deletes, values that are not finite numbers, and the
// pointer read-out in the status bar.
#include <cmath>
#include <limits>

#include <wx/listctrl.h>
#include <wx/statusbr.h>

#include "settings/app_settings.h"
#include "chartkit/chart_events.h"
#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "window/command_ids.h"
#include "window/widgets/lcd_display.h"
#include "records/workspace_file.h"

namespace {

void CtrlToggle(wxListCtrl* list, long row, bool selected) {
    list->SetItemState(row, selected ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    gui::PumpEvents(1);
}

TEST_F(CompositionTest, ARecordLeavingTheChartGetsItsMeasuredValuesBack) {
    Storage noisy = Ramp("a", 12);
    for (int i = 0; i < 12; i += 3) noisy.AddSample(20.0f + i, 500.0f * (i % 2), 1, 0);
    OpenRecords({noisy, Ramp("b", 5)});
    const std::vector<float> raw = frame->session.records[0].GetFlows();
    SelectOnly(0);
    Press(frame->filterButton);
    ASSERT_TRUE(frame->session.records[0].IsFiltered());
    ASSERT_NE(frame->session.records[0].GetFlows(), raw);

    SelectOnly(1);
    EXPECT_FALSE(frame->filterButton->IsShownOn());
    EXPECT_FALSE(frame->session.records[0].IsFiltered()) << "averaged while no longer shown";
    EXPECT_EQ(frame->session.records[0].GetFlows(), raw);
    // What is saved now holds the measurements.
    frame->session.workspacePath = Path("saved.vqd");
    frame->SaveWorkspace();
    const WorkspaceReadResult back = ReadWorkspaceBytes(gui::FileText(dir / "saved.vqd"), "saved.vqd");
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[0].GetFlows(), raw);
}

TEST_F(CompositionTest, TheNoteKeepsThePlaceTheUserGave) {
    Storage record = Ramp("a", 9);
    record.SetNotes("Ventil zatvoren");
    record.SetNotesPosition(-50, -60);
    OpenRecords({record});
    SelectOnly(0);
    frame->session.workSaved = true;
    Paint();
    // The window widened pixel by pixel and back, drawn at every size.
    for (int w = 800; w <= 900; ++w) {
        frame->chart->SetOffscreenSize(wxSize(w, 400));
        Paint();
    }
    for (int w = 900; w >= 800; --w) {
        frame->chart->SetOffscreenSize(wxSize(w, 400));
        Paint();
    }
    EXPECT_EQ(frame->layers.noteBox->GetPosition(), wxPoint(-50, -60));
    EXPECT_EQ(frame->session.records[0].GetNotesX(), -50);
    EXPECT_EQ(frame->session.records[0].GetNotesY(), -60);
    EXPECT_TRUE(frame->session.workSaved) << "nothing the user did";

    // A drag is stored, and the work is no longer saved.
    frame->chart->SetPointer(-45 + kSize.x / 2, -55 + kSize.y / 2);
    frame->chart->SetDragDelta(wxPoint(-20, 10));
    Paint();
    EXPECT_EQ(frame->session.records[0].GetNotesX(), -30);
    EXPECT_EQ(frame->session.records[0].GetNotesY(), -70);
    EXPECT_FALSE(frame->session.workSaved);
}

TEST_F(CompositionTest, CtrlDeselectingLeavesTheButtonsOnTheSelectedRowAndADeleteKeepsTheShownIndexRight) {
    OpenRecords({Ramp("prvi", 3), Ramp("drugi", 4), Ramp("treci", 9)});
    SelectOnly(2);
    ASSERT_EQ(frame->session.shownRecordIndex, 2);
    CtrlToggle(frame->recordList, 0, true);  // rows 0 and 2 selected
    CtrlToggle(frame->recordList, 2, false); // row 2 off again; the focus stays on it
    ASSERT_TRUE(RowSelected(0));
    ASSERT_EQ(frame->recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 2);
    EXPECT_TRUE(frame->deleteButton->IsEnabled());
    EXPECT_EQ(frame->ActionRecordIndex(), 0);

    Press(frame->deleteButton);
    ASSERT_EQ(frame->session.records.size(), 2u);
    EXPECT_EQ(frame->session.records[0].GetTitle(), "drugi") << "the selected row went, not the focused one";
    // Whatever the chart shows now, the shown index names that record, so
    // that a measuring click writes into it.
    const int shown = frame->session.shownRecordIndex;
    ASSERT_GE(shown, 0);
    ASSERT_LT(shown, 2);
    EXPECT_TRUE(
        frame->layers.flowSeries->GetName().StartsWith(frame->session.records[shown].GetTitle() + " "));
    EXPECT_EQ(frame->layers.flowSeries->GetData().Count(),
              static_cast<std::size_t>(frame->session.records[shown].SampleCount()));
    SelectOnly(shown);
    Press(frame->measurePrimaryButton);
    ClickAndPaint(kSize.x / 2, kSize.y / 2);
    EXPECT_NE(frame->session.records[shown].GetFlowDescription(), "");
    EXPECT_EQ(frame->session.records[1 - shown].GetFlowDescription(), "");
}

TEST_F(CompositionTest, ValuesThatAreNotFiniteNumbersAreShownWithoutHarm) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const float times[] = {0, 1, nan, 3, inf, 5, 3e38f, -inf};
    const float values[] = {1, nan, 3, inf, 5, 3e38f, -inf, 2};
    std::vector<Sample> samples;
    for (int i = 0; i < 8; ++i) samples.push_back({times[i], values[i], values[7 - i], values[i]});
    Storage odd = RecordOf(samples);
    odd.SetTitle("odd");
    OpenRecords({odd, Ramp("b", 3)});
    ASSERT_EQ(frame->session.records[0].SampleCount(), 8);
    SelectOnly(0);
    for (int mode : {ID_FLOW_MODE, ID_VOLUME_MODE, ID_PRESSURE_MODE}) {
        Press(mode);
        for (int tool : {ID_MEASURE_PRIMARY, ID_MEASURE_SECONDARY}) {
            Press(tool);
            for (int x : {0, 60, kSize.x / 2, kSize.x - 1}) ClickAndPaint(x, kSize.y / 2);
        }
        frame->chart->ZoomIn();
        frame->chart->Fit();
        Paint();
    }
    // A measured time of inf or 3e38 leaves the clock as it was.
    frame->lcdClock->SetSeconds(7);
    for (const char* text :
         {"inf 4.0", "nan 4.0", "300000000000000000000000000000000000000.0 4.0", "-inf 1"}) {
        wxCommandEvent measured(EVT_SERIES_MEASURED, wxID_ANY);
        measured.SetInt(1);
        measured.SetString(text);
        frame->chartState.flowMode = true;
        frame->chart->GetEventHandler()->ProcessEvent(measured);
        EXPECT_EQ(frame->lcdClock->GetValue(), "00:00:07") << text;
    }
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

TEST_F(CompositionTest, ThePointerReadsTheSampleUnderItIntoTheStatusBar) {
    OpenRecords({Ramp("a", 9)});
    SelectOnly(0);
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = kSize.x / 2; // the centre column is time 5
    move.m_y = 100;
    move.SetEventObject(frame->chart);
    frame->chart->ProcessWindowEvent(move);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Vrijeme 00:00:05   Protok 50 l/min   Tlak 1.90 Bar");
    EXPECT_EQ(frame->session.records[0].GetFlowDescription(), "") << "reading is not measuring";
    EXPECT_EQ(frame->flowLcd->GetValue(), "0.0");
}

} // namespace
