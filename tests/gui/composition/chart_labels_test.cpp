// Texts around the chart read from its picture: every value tick keeps its
// number, the right axis's numbers stay off its title, the note box off all
// numbers, a long title keeps its date, and smoothed curves say so.
#include <algorithm>
#include <vector>

#include "chartkit/chart_texts.h"
#include "chartkit/mp_window.h"
#include "chartkit/tick_step.h"
#include "composition_fixture.h"
#include "window/command_ids.h"

namespace {

bool Dark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 90 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
}

// Whether any dark pixel lies in the columns [left, right) of rows [top, bottom).
bool InkIn(const wxImage& image, int left, int right, int top, int bottom) {
    for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.GetWidth()); ++x)
            if (Dark(image, x, y)) return true;
    return false;
}

// Flow and pressure rising together; pressure in tenths around 60.
Storage Rising(int samples, float flowStep, float pressureStep) {
    std::vector<Sample> rising;
    for (int i = 1; i <= samples; ++i)
        rising.push_back({static_cast<float>(i), flowStep * i - 30, 60.0f + pressureStep * i, 10.0f * i});
    Storage record = RecordOf(rising);
    record.SetTitle("dizanje");
    return record;
}

class ChartLabelsTest : public CompositionTest {};

TEST_F(ChartLabelsTest, EveryValueTickKeepsItsNumber) {
    // Ranges whose ticks fall from 26 to 128 pixels apart on either axis.
    for (float step : {0.7f, 1.0f, 1.3f, 1.9f, 2.6f, 3.3f, 4.1f}) {
        SCOPED_TRACE(step);
        OpenRecords({Rising(40, step, step / 10)});
        SelectOnly(0);
        if (!frame->chartState.pressure) Press(ID_PRESSURE_MODE);
        ASSERT_TRUE(frame->chartState.flowMode && frame->chartState.pressure);
        const wxImage picture = Paint();
        const ViewMapping& v = frame->chart->GetView();
        const int halfW = kSize.x / 2, halfH = kSize.y / 2, margin = frame->chart->GetMarginBottom();
        // Left: numbers end 4 pixels left of the axis at x = 50.
        for (double y : TickValues(v.posY - halfH / v.scaleY, v.posY + halfH / v.scaleY,
                                   TickStep(TickExponent(v.scaleY)))) {
            const int py = PixelY(v, y);
            if (!(40 - halfH < py && py < halfH - margin - 8)) continue;
            EXPECT_TRUE(InkIn(picture, 20, 46, py + halfH - 3, py + halfH + 4)) << "left tick " << y;
        }
        // Right: numbers start 6 pixels right of the axis 50 pixels from the edge.
        for (double y : TickValues(v.posY2 - halfH / v.scaleY2, v.posY2 + halfH / v.scaleY2,
                                   TickStep(TickExponent(v.scaleY2)))) {
            const int py = PixelY2(v, y);
            if (!(10 - halfH < py && py < halfH - 38)) continue;
            EXPECT_TRUE(InkIn(picture, halfW * 2 - 44, halfW * 2 - 30, py + halfH - 3, py + halfH + 4))
                << "right tick " << y;
        }
    }
}

TEST_F(ChartLabelsTest, RightAxisNumbersStayLeftOfItsTitle) {
    OpenRecords({Rising(40, 1.0f, 0.13f)});
    SelectOnly(0);
    Press(ID_PRESSURE_MODE);
    mpScaleYPelk& axis = *frame->layers.pressureAxisRight;
    const wxString title = axis.GetName();
    ASSERT_FALSE(title.empty());
    // The same axis with a title that draws nothing shows where the numbers end.
    axis.SetName(wxString(' ', title.length()));
    const wxImage numbers = Paint();
    axis.SetName(title);
    const wxImage both = Paint();
    const int from = kSize.x - 44;
    int numbersRight = -1, titleLeft = kSize.x;
    for (int x = from; x < kSize.x; ++x)
        for (int y = 0; y < kSize.y; ++y) {
            if (Dark(numbers, x, y)) numbersRight = std::max(numbersRight, x);
            if (both.GetRed(x, y) != numbers.GetRed(x, y) || both.GetBlue(x, y) != numbers.GetBlue(x, y))
                titleLeft = std::min(titleLeft, x);
        }
    ASSERT_GE(numbersRight, from) << "no numbers drawn";
    ASSERT_LT(titleLeft, kSize.x) << "no title drawn";
    EXPECT_LT(numbersRight, titleLeft);
}

TEST_F(ChartLabelsTest, ALongTitleKeepsItsDate) {
    OpenRecords({Rising(40, 1.0f, 0.1f)});
    SelectOnly(0);
    // Too long for the chart's width: two dates must still tell two pictures apart.
    const wxString longTitle(L"Mjerenje u šahtu kod vodotornja, ulica Ivana Gundulića, drugi priključak "
                             L"prema školi, treće mjerenje nakon popravka ventila");
    std::vector<wxImage> titleRows;
    for (const char* date : {"05\\03\\10 14:31:00", "06\\03\\10 14:31:00"}) {
        frame->layers.flowSeries->SetName(longTitle + " " + date);
        titleRows.push_back(Paint().GetSubImage(wxRect(0, 0, kSize.x, 24)));
    }
    EXPECT_FALSE(std::equal(titleRows[0].GetData(), titleRows[0].GetData() + kSize.x * 24 * 3,
                            titleRows[1].GetData()));
}

// The note box's light grey over any axis's numbers, wherever it was put.
TEST_F(ChartLabelsTest, TheNoteBoxKeepsOffTheAxisNumbers) {
    const int halfW = kSize.x / 2, halfH = kSize.y / 2;
    // Light grey pixels where the numbers are; a few are drawn without a box.
    const auto greyOverNumbers = [this](const Storage& record) {
        OpenRecords({record});
        SelectOnly(0);
        if (!frame->chartState.pressure) Press(ID_PRESSURE_MODE);
        Paint();
        const wxImage picture = Paint(); // the second knows the box's size
        const int bottom = kSize.y - frame->chart->GetMarginBottom();
        int grey = 0;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x)
                if ((x < 50 || x > kSize.x - 50 || y > bottom) && picture.GetRed(x, y) == 192 &&
                    picture.GetGreen(x, y) == 192 && picture.GetBlue(x, y) == 192)
                    ++grey;
        return grey;
    };
    const int withoutBox = greyOverNumbers(Rising(40, 1.0f, 0.1f));
    for (const wxPoint at : {wxPoint(-halfW, -20), wxPoint(halfW - 20, 0), wxPoint(0, halfH - 10)}) {
        SCOPED_TRACE(wxString::Format("box at %d,%d", at.x, at.y).utf8_string());
        Storage record = Rising(40, 1.0f, 0.1f);
        record.SetNotes(L"Ventil zatvoren\nu 14:35");
        record.SetNotesPosition(at.x, at.y);
        EXPECT_EQ(greyOverNumbers(record), withoutBox);
    }
}

TEST_F(ChartLabelsTest, SmoothedCurvesSaySo) {
    OpenRecords({Rising(40, 1.0f, 0.1f)});
    SelectOnly(0);
    const wxString mark = wxString::FromUTF8(kSmoothedMark);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "filter on" : "filter off");
        Press(frame->filterButton);
        ASSERT_EQ(frame->session.records[0].IsFiltered(), on);
        for (mpLayer* series : {static_cast<mpLayer*>(frame->layers.flowSeries.get()),
                                static_cast<mpLayer*>(frame->layers.volumeSeries.get()),
                                static_cast<mpLayer*>(frame->layers.pressureSeries.get()),
                                static_cast<mpLayer*>(frame->layers.pressureSeries2.get())})
            EXPECT_EQ(series->GetName().EndsWith(" " + mark), on) << series->GetName();
    }
}

} // namespace
