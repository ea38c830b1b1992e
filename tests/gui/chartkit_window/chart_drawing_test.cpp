// What the layers draw, checked on the pixels of a memory bitmap.
#include "chart_fixture.h"
#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_fxy_vector_pelk.h"
#include "chartkit/mp_info_legend.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_scale_y_pelk.h"
#include "tools/chart_scene.h"

namespace {

const wxColour kMagenta(255, 0, 255);
bool IsGreen(const wxColour& c) { return c.Green() > 90 && c.Red() < 100 && c.Blue() < 100; }
bool IsMagenta(const wxColour& c) { return c.Red() > 150 && c.Blue() > 150 && c.Green() < 100; }
bool NotWhite(const wxColour& c) { return !(c.Red() == 255 && c.Green() == 255 && c.Blue() == 255); }

class ChartDrawingTest : public ChartFixture {
protected:
    void SetUp() override {
        ChartFixture::SetUp();
        flow.SetPen(wxPen(wxColour(0, 0, 255), 2));
        flow.SetContinuity(true);
        pressure.SetPen(wxPen(wxColour(255, 0, 0), 2));
        pressure.SetContinuity(true);
    }
    // Rows `row` pixels below the top edge, 55..75 pixels from the left.
    int KeyPixels(const wxImage& img, int row, const std::function<bool(const wxColour&)>& pred) {
        return Count(img, 55 - size.x / 2, row - 2 - size.y / 2, 75 - size.x / 2, row + 1 - size.y / 2, pred);
    }
    mpFXYVector flow;
    mpFXYVectorPelk pressure;
};

TEST_F(ChartDrawingTest, KeyLinesOnTheirRows) {
    mpFXYVector target, hiddenKey;
    target.SetPen(wxPen(wxColour(0, 160, 0), 3));
    target.SetContinuity(true);
    target.SetAuxiliary(true);
    target.SetHideKey(false);
    hiddenKey.SetPen(wxPen(kMagenta, 3));
    hiddenKey.SetContinuity(true);
    hiddenKey.SetAuxiliary(true);
    for (mpLayer* l : std::initializer_list<mpLayer*>{&flow, &target, &hiddenKey, &pressure})
        window->AddLayer(l);
    const wxImage img = Render(); // empty series still draw their key lines
    EXPECT_GE(KeyPixels(img, 22, IsBlue), 20);
    EXPECT_GE(KeyPixels(img, 35, IsRed), 20);
    EXPECT_GE(KeyPixels(img, 10, IsGreen), 20);
    EXPECT_EQ(Count(img, -size.x / 2, -size.y / 2, size.x / 2 - 1, size.y / 2 - 1, IsMagenta), 0);
    // Nothing else was drawn: the key lines are all there is.
    EXPECT_EQ(KeyPixels(img, 28, IsBlue) + KeyPixels(img, 28, IsRed), 0);
    EXPECT_FALSE(IsBlue(At(img, 80 - size.x / 2, 21 - size.y / 2)));
}

TEST_F(ChartDrawingTest, MarkerSquareAndCrossHair) {
    flow.SetData({0, 10, 20, 30, 40}, {5, 7, 6, 9, 8});
    window->AddLayer(&flow);
    window->Fit();
    window->SetPrimaryMeasuring(true);
    window->SetPointer(PixelX(window->GetView(), 20) + size.x / 2, 0);
    const wxImage img = Render();
    ASSERT_TRUE(flow.IsMarkerShown());
    const wxPoint m = flow.GetMarkerPixel();
    EXPECT_EQ(m.y, PixelY(window->GetView(), 6));
    // Outlined square: edges drawn, inside filled with the background.
    EXPECT_EQ(Count(img, m.x - 3, m.y - 3, m.x + 3, m.y + 3, NotWhite), 0);
    EXPECT_GE(Count(img, m.x - 5, m.y - 4, m.x - 5, m.y + 4, IsGreyish), 7);
    EXPECT_GE(Count(img, m.x + 4, m.y - 4, m.x + 4, m.y + 4, IsGreyish), 7);
    EXPECT_GE(Count(img, m.x - 4, m.y - 5, m.x + 4, m.y - 5, IsGreyish), 7);
    // Grey cross-hair across the whole chart.
    EXPECT_TRUE(IsGreyish(At(img, m.x, -size.y / 2)));
    EXPECT_TRUE(IsGreyish(At(img, m.x, size.y / 2 - 1)));
    EXPECT_TRUE(IsGreyish(At(img, -size.x / 2, m.y)));
    EXPECT_TRUE(IsGreyish(At(img, size.x / 2 - 1, m.y)));

    // With measuring off the square keeps its place, drawn in the series pen.
    window->SetPrimaryMeasuring(false);
    const wxImage after = Render();
    EXPECT_GE(Count(after, m.x - 5, m.y - 4, m.x - 5, m.y + 4, IsBlue), 7);
    // (a 2-pixel pen reaches one pixel further in on the right and bottom edges)
    EXPECT_EQ(Count(after, m.x - 3, m.y - 3, m.x + 2, m.y + 2, NotWhite), 0);
    EXPECT_TRUE(IsWhite(At(after, m.x, -size.y / 2)));
}

// Rows of the left axis's dotted grid lines, found on a column inside the plot.
std::vector<int> GridRows(const wxImage& img, int column) {
    std::vector<int> rows;
    for (int y = 30 - img.GetHeight() / 2 + 1; y < img.GetHeight() / 2 - 50; ++y)
        if (ChartFixture::Count(img, column - 3, y, column + 3, y, [](const wxColour& c) {
                return !(c.Red() == 255 && c.Green() == 255 && c.Blue() == 255);
            }) > 0)
            rows.push_back(y);
    return rows;
}

TEST_F(ChartDrawingTest, GridLinesStop50PixelsShortOfTheRightEdgeWithARightAxis) {
    flow.SetPen(*wxTRANSPARENT_PEN);
    flow.SetData({0, 100}, {0, 100});
    mpScaleY axis("Protok", 2, false, true);
    window->AddLayer(&flow);
    window->AddLayer(&axis);
    window->Fit();
    wxImage img = Render();
    std::vector<int> rows = GridRows(img, 200);
    ASSERT_GE(rows.size(), 3u);
    for (int y : rows) {
        EXPECT_GT(Count(img, 300, y, 349, y, IsGreyish), 5) << y;
        EXPECT_EQ(Count(img, 351, y, 399, y, NotWhite), 0) << y;
    }
    // Without the right axis they run to the edge.
    axis.SetRightAxisPresent(false);
    img = Render();
    rows = GridRows(img, 200);
    ASSERT_GE(rows.size(), 3u);
    for (int y : rows) EXPECT_GT(Count(img, 351, y, 399, y, IsGreyish), 5) << y;
}

TEST_F(ChartDrawingTest, InvisiblePrimarySeriesDrawsNothing) {
    flow.SetData({0, 10, 20}, {1, 5, 2});
    flow.SetName("Naslov");
    flow.SetSubtitle("Podnaslov");
    flow.SetFooter("Podnožje");
    flow.SetMarkerShown(true);
    flow.SetVisible(false);
    window->AddLayer(&flow);
    window->Fit();
    window->SetPrimaryMeasuring(true);
    const wxImage img = Render();
    EXPECT_EQ(Count(img, -size.x / 2, -size.y / 2, size.x / 2 - 1, size.y / 2 - 1, NotWhite), 0);
    // Visible again: curve, key line and titles appear.
    flow.SetVisible(true);
    window->SetPrimaryMeasuring(false);
    EXPECT_GT(Count(Render(), -size.x / 2, -size.y / 2, size.x / 2 - 1, size.y / 2 - 1, NotWhite), 500);
}

TEST_F(ChartDrawingTest, PointsAsPixelsOrDots) {
    flow.SetContinuity(false);
    flow.SetData({0, 50, 100}, {0, 50, 100});
    window->AddLayer(&flow);
    window->Fit();
    const ViewMapping& v = window->GetView();
    const wxPoint p(PixelX(v, 50), PixelY(v, 50));
    flow.SetPen(wxPen(wxColour(0, 0, 255), 1));
    wxImage img = Render();
    EXPECT_TRUE(IsBlue(At(img, p.x, p.y)));
    EXPECT_LE(Count(img, p.x - 3, p.y - 3, p.x + 3, p.y + 3, NotWhite), 2);
    // No key line for points.
    EXPECT_EQ(KeyPixels(img, 22, NotWhite), 0);
    flow.SetPen(wxPen(wxColour(0, 0, 255), 5));
    img = Render();
    EXPECT_GE(Count(img, p.x - 3, p.y - 3, p.x + 3, p.y + 3, IsBlue), 9);
}

TEST_F(ChartDrawingTest, LegendListsMarkedSeriesWithTheirKeys) {
    mpInfoLegend legend(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    legend.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    flow.SetData({0, 10, 20}, {40, 50, 45}, {0.5f, 1.5f, 2.5f}, 0);
    flow.SetValueLabel("Protok");
    flow.SetValueUnit("l/min");
    flow.SetSecondValueLabel("Volumen");
    flow.SetSecondValueUnit("Litre");
    window->AddLayer(&flow);
    window->AddLayer(&legend);
    window->Fit();
    legend.SetPosition(wxPoint(-300, -150));
    // No marker yet: no legend box.
    wxImage img = Render();
    EXPECT_EQ(Count(img, -300, -150, -290, -140, NotWhite), 0);

    window->SetPrimaryMeasuring(true);
    window->SetPointer(PixelX(window->GetView(), 10) + size.x / 2, 0);
    Render();
    window->SetPrimaryMeasuring(false);
    img = Render();
    // Two rows (value and positive second value): box, and a key line per row.
    const wxSize box = legend.GetSize();
    EXPECT_GT(box.x, 60);
    int oneRow = 0;
    {
        wxMemoryDC dc;
        dc.SetFont(legend.GetFont());
        oneRow = dc.GetTextExtent("Protok").y;
    }
    EXPECT_EQ(box.y, 2 * oneRow + 10);
    EXPECT_TRUE(IsGreyish(At(img, -300 + box.x - 3, -150 + box.y - 3))); // light-grey fill
    for (int row = 0; row < 2; ++row) {
        const int middle = -150 + 5 + row * oneRow + oneRow / 2;
        EXPECT_GE(Count(img, -295, middle - 1, -285, middle + 1, IsBlue), 8) << row;
    }
}

TEST_F(ChartDrawingTest, TimeAxisWithoutARecordStartUsesRelativeLabelsAndMargin35) {
    mpScaleX time("Vrijeme (h:m:s)", 2, true, false);
    flow.SetData({0, 3600}, {0, 10});
    window->AddLayer(&flow);
    window->AddLayer(&time);
    window->SetMarginBottom(45);
    window->SetAbsoluteTime(true);
    window->Fit();
    const wxImage img = Render();
    EXPECT_EQ(window->GetMarginBottom(), 35);
    // The axis line, 35 pixels above the bottom edge, from 50 pixels in.
    const int row = size.y / 2 - 35;
    EXPECT_GT(Count(img, -size.x / 2 + 51, row, size.x / 2 - 1, row, IsGreyish), size.x - 60);
    EXPECT_EQ(Count(img, -size.x / 2, row, -size.x / 2 + 48, row, NotWhite), 0);
}

TEST_F(ChartDrawingTest, DrawsOntoAScaledDeviceContextAsWhenPrinting) {
    window->AddLayer(&flow); // empty: only its key line
    wxBitmap page(size.x * 2, size.y * 2);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetUserScale(2, 2);
        dc.SetDeviceOrigin(size.x, size.y);
        window->DrawOnto(dc);
    }
    const wxImage img = page.ConvertToImage();
    auto at = [&](int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
    EXPECT_TRUE(IsBlue(at(2 * 65, 2 * 22 - 1)));
    EXPECT_TRUE(IsWhite(at(5, 5))); // the whole page area is background
    EXPECT_TRUE(IsWhite(at(2 * size.x - 5, 2 * size.y - 5)));
}

TEST_F(ChartDrawingTest, DualAxisSceneShowsBothCurvesTheTargetLegendAndNotes) {
    ChartScene scene(frame);
    scene.SetSampleData();
    const wxImage img = scene.Render(size, size.x * 2 / 3).ConvertToImage();
    const int halfW = size.x / 2, halfH = size.y / 2;
    auto count = [&](const std::function<bool(const wxColour&)>& pred) {
        return Count(img, -halfW, -halfH, halfW - 1, halfH - 1, pred);
    };
    EXPECT_GT(count(IsBlue), 1500); // flow curve
    EXPECT_GT(count(IsRed), 1500);  // pressure curve
    EXPECT_GT(count(IsGreen), 800); // target line
    // The secondary series ends where the data end: 50 pixels in from the
    // right edge, left of the right axis labels.
    const ViewMapping& v = scene.window->GetView();
    EXPECT_EQ(PixelX(v, 3600.5), halfW - 50);
    // Legend (three rows: flow, volume, pressure) and the note box were drawn.
    EXPECT_TRUE(scene.flow.IsMarkerShown());
    EXPECT_TRUE(scene.pressure.IsMarkerShown());
    EXPECT_GT(scene.legend.GetSize().y, 3 * 12);
    EXPECT_GT(scene.notes.GetSize().x, 100);
    const wxPoint n = scene.notes.GetPosition();
    EXPECT_TRUE(IsGreyish(At(img, n.x + 2, n.y + 2)));
    scene.window->DelAllLayers();
}

} // namespace
