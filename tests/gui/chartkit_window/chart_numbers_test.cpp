// Samples that are not finite numbers, and labels and titles that must not
// run into each other or off the chart.
#include <cmath>

#include "chart_fixture.h"
#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_fxy_vector_pelk.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_scale_y_pelk.h"

namespace {

bool NotWhite(const wxColour& c) { return !ChartFixture::IsWhite(c); }

// Bounding box (centre origin) of the pixels where pred holds for (a, b).
wxRect Where(const wxImage& a, const wxImage& b,
             const std::function<bool(const wxColour&, const wxColour&)>& pred, int x0, int x1) {
    wxRect box;
    for (int y = -a.GetHeight() / 2; y < a.GetHeight() / 2; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pred(ChartFixture::At(a, x, y), ChartFixture::At(b, x, y))) box.Union(wxRect(x, y, 1, 1));
    return box;
}

class ChartNumbersTest : public ChartFixture {
protected:
    void SetUp() override {
        ChartFixture::SetUp();
        const wxFont font(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
        for (mpLayer* l : std::initializer_list<mpLayer*>{&timeAxis, &leftAxis, &rightAxis, &flow, &pressure})
            l->SetFont(font);
        flow.SetPen(wxPen(*wxBLUE, 2));
        flow.SetContinuity(true);
        pressure.SetPen(wxPen(*wxRED, 2));
        pressure.SetContinuity(true);
        window->SetMarginBottom(35);
    }
    int Columns(const wxImage& img, int x0, int x1, const std::function<bool(const wxColour&)>& pred) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            if (Count(img, x, 30 - size.y / 2, x, size.y / 2 - 36, pred) > 0) ++n;
        return n;
    }
    mpScaleX timeAxis{"Vrijeme (h:m:s)", 2, true, false};
    mpScaleY leftAxis{"Protok (litra/min)", 2, true, false};
    mpScaleYPelk rightAxis{"Tlak (bar)", 5, true};
    mpFXYVector flow;
    mpFXYVectorPelk pressure;
};

TEST_F(ChartNumbersTest, SamplesThatAreNotFiniteNumbersLeaveAGap) {
    const float inf = INFINITY;
    window->AddLayer(&timeAxis);
    window->AddLayer(&leftAxis);
    window->AddLayer(&flow);
    window->AddLayer(&rightAxis);
    window->AddLayer(&pressure);
    // An inf time, a NaN flow, and an inf pressure among ordinary samples.
    flow.SetData({0, 10, 20, inf, 30, 40, 50, 60}, {5, 6, 7, 8, 7, NAN, 6, 5});
    pressure.SetData({0, 10, 20, 30, 40, 50, 60}, {2, 3, inf, 3, 2, 3, 2});
    window->Fit();
    const ViewMapping& v = window->GetView();
    EXPECT_TRUE(std::isfinite(v.scaleX) && v.scaleX > 1) << "the time range comes from the finite times";
    EXPECT_TRUE(std::isfinite(v.scaleY2) && v.scaleY2 > 1) << "the pressure axis has a scale";
    const wxImage img = Render();

    // The curve spreads over the width, and leaves out the samples around
    // the gaps: nothing between t = 20 and 30 nor between 40 and 60.
    EXPECT_GT(Columns(img, PixelX(v, 0) + 2, PixelX(v, 20) - 2, IsBlue), PixelX(v, 20) - PixelX(v, 0) - 8);
    EXPECT_EQ(Columns(img, PixelX(v, 20) + 3, PixelX(v, 30) - 3, IsBlue), 0) << "no segment to the inf time";
    EXPECT_EQ(Columns(img, PixelX(v, 40) + 3, PixelX(v, 50) - 3, IsBlue), 0) << "no spike for the NaN";
    EXPECT_EQ(Columns(img, PixelX(v, 10) + 3, PixelX(v, 30) - 3, IsRed), 0)
        << "no segment to the inf pressure";
    EXPECT_GT(Columns(img, PixelX(v, 30) + 2, PixelX(v, 60) - 2, IsRed), 0);

    // Time labels below the axis, pressure labels right of the right axis.
    const int row = size.y / 2 - 35;
    EXPECT_GT(Count(img, 60 - size.x / 2, row + 6, size.x / 2 - 60, row + 18, NotWhite), 20);
    EXPECT_GT(Count(img, size.x / 2 - 44, 30 - size.y / 2, size.x / 2 - 20, row - 1, NotWhite), 20);
}

TEST_F(ChartNumbersTest, WideValueLabelsStayClearOfTheAxisTitle) {
    window->AddLayer(&leftAxis);
    const int left = -size.x / 2, axis = 50 - size.x / 2;
    // Ticks 5000 or 25000 apart: labels of five and six digits.
    for (double top : {40000.0, 250000.0}) {
        SCOPED_TRACE(top);
        ViewMapping v;
        v.scaleY = (size.y - 70) / top;
        v.posY = top / 2;
        window->SetView(v);
        // A blank title takes the same room and draws nothing: the labels alone.
        leftAxis.SetName(" ");
        const wxImage labelsOnly = Render();
        leftAxis.SetName("Protok (litra/min)");
        const wxImage both = Render();
        const wxRect labels = Where(
            labelsOnly, labelsOnly, [](const wxColour& a, const wxColour&) { return NotWhite(a); }, left,
            axis - 2);
        const wxRect title = Where(
            labelsOnly, both, [](const wxColour& a, const wxColour& b) { return a != b; }, left, axis - 2);
        ASSERT_GT(labels.width, 25) << "wide labels are shown";
        ASSERT_GT(title.height, 60) << "the title is shown";
        EXPECT_FALSE(labels.Intersects(title)) << "labels " << labels.x << ".." << labels.GetRight()
                                               << ", title " << title.x << ".." << title.GetRight();
    }
}

TEST_F(ChartNumbersTest, TheLastTimeLabelIsNotCutAtTheRightEdge) {
    window->AddLayer(&timeAxis);
    ViewMapping v;
    v.scaleX = 1.0; // ticks every 125 s
    for (int shift = 0; shift < 125; shift += 5) {
        // Moves a tick through the last 60 pixels of the chart.
        v.posX = 7500 - size.x / 2 + shift;
        window->SetView(v);
        const wxImage img = Render();
        EXPECT_EQ(Count(img, size.x / 2 - 1, size.y / 2 - 31, size.x / 2 - 1, size.y / 2 - 15, NotWhite), 0)
            << "shift " << shift;
    }
}

TEST_F(ChartNumbersTest, LongTitlesKeepClearOfTheKeys) {
    mpScaleY axis{"Protok (litra/min)", 2, true, false};
    axis.SetFont(flow.GetFont());
    axis.SetUpperNote("Cilj protoka");
    axis.SetLowerNote("Protok");
    window->AddLayer(&axis);
    window->AddLayer(&flow);
    flow.SetData({0, 10}, {5, 6});
    flow.SetPen(wxPen(*wxWHITE, 2)); // only the texts show
    window->Fit();
    const wxImage notesOnly = Render();
    flow.SetName(wxString('W', 200));
    flow.SetSubtitle(wxString('W', 200));
    const wxImage withTitles = Render();
    // The key column and its notes look the same.
    wxBitmap probe(10, 10);
    wxMemoryDC dc(probe);
    dc.SetFont(axis.GetFont());
    const int notesRight = 80 + dc.GetTextExtent("Cilj protoka").x;
    int changed = 0;
    for (int y = -size.y / 2; y < 40 - size.y / 2; ++y)
        for (int x = -size.x / 2; x < notesRight + 4 - size.x / 2; ++x)
            if (At(notesOnly, x, y) != At(withTitles, x, y)) ++changed;
    EXPECT_EQ(changed, 0);
    EXPECT_GT(Count(withTitles, notesRight + 20 - size.x / 2, 6 - size.y / 2, size.x / 2 - 10,
                    18 - size.y / 2, NotWhite),
              100)
        << "the title is drawn";
    EXPECT_EQ(Count(withTitles, size.x / 2 - 7, -size.y / 2, size.x / 2 - 1, 40 - size.y / 2, NotWhite), 0)
        << "and ends inside the chart";
}

} // namespace
