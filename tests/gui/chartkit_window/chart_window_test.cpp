// The chart window: slots, bounding-box rule, fit and zoom, the measuring
// events, the note box event and dragging, and mouse navigation.
#include <vector>

#include "chart_fixture.h"
#include "chartkit/chart_events.h"
#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_fxy_vector_pelk.h"
#include "chartkit/mp_info_legend.h"
#include "chartkit/mp_info_text_box.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_scale_y_pelk.h"

namespace {

// What an event carried, copied inside the handler so the test can look at it after Render() has
// returned. The object pointer is for comparison with a test's own series and owns nothing.
struct Received {
    wxString text;
    int which;
    wxObject* object;
};

// Holds the layers as members, so they outlive TearDown, which detaches them from the window. No
// layer is added in SetUp: each test adds what it needs, and so decides the slot numbers that its
// calls to GetLayer and DelLayer rely on.
class ChartWindowTest : public ChartFixture {
protected:
    void SetUp() override {
        // Must come first, because the Bind calls below need the frame that the base class
        // creates.
        ChartFixture::SetUp();
        flow.SetContinuity(true);
        // The values reach only 9, yet the fourth argument of 20 raises the top of this series'
        // box to 20.5. This holds without the target layer too, as the fit test shows with its
        // height of 16 (4.5 to 20.5).
        flow.SetData({0, 10, 20, 30, 40}, {5, 7, 6, 9, 8}, {1, 2, 3, 4, 5}, 20);
        // A flat line at 20 over the same times as the flow, so adding it leaves the time range of
        // the primary box alone.
        target.SetData({0, 40, 40}, {20, 20, 20}, 0);
        target.SetAuxiliary(true);
        pressure.SetContinuity(true);
        pressure.SetData({0, 10, 20, 30, 40}, {2, 3, 2.5f, 4, 3});
        // Bound on the frame and not on the chart: these are command events, which climb from the
        // window that raised them to its parents.
        frame->Bind(EVT_SERIES_MEASURED, [this](wxCommandEvent& e) {
            measured.push_back({e.GetString(), e.GetInt(), e.GetEventObject()});
        });
        // The position travels as two numbers, x in the event's int and y in its extra long, both
        // in centre-origin pixels.
        frame->Bind(EVT_TEXTBOX_PLOTTED, [this](wxCommandEvent& e) {
            notesPlotted.push_back(wxPoint(e.GetInt(), static_cast<int>(e.GetExtraLong())));
        });
    }

    mpScaleX timeAxis{"Vrijeme (h:m:s)", 2, true, false};
    mpFXYVector flow;
    mpFXYVector target;
    mpFXYVectorPelk pressure;
    std::vector<Received> measured;
    std::vector<wxPoint> notesPlotted;
};

TEST_F(ChartWindowTest, LayersTakeSlotsInOrderAndTheBoundingBoxRule) {
    EXPECT_FALSE(window->AddLayer(nullptr));
    EXPECT_FALSE(window->UpdateBBox()); // no layers
    ASSERT_TRUE(window->AddLayer(&timeAxis));
    EXPECT_FALSE(window->UpdateBBox()); // axes have no box
    window->AddLayer(&flow);
    window->AddLayer(&target);
    window->AddLayer(&pressure);
    ASSERT_EQ(window->CountLayers(), 4);
    EXPECT_EQ(window->GetLayer(1), &flow);
    EXPECT_EQ(window->GetLayer(3), &pressure);
    EXPECT_TRUE(window->HasSecondarySeries());

    ASSERT_TRUE(window->UpdateBBox());
    const BoundingBox& b = window->GetBoundingBox();
    // The first series sets the primary box (its top raised to the target).
    EXPECT_DOUBLE_EQ(b.minX, -0.5);
    // The samples run from 0 to 40 and the box leaves half a unit on each side, hence -0.5 to
    // 40.5. The value ranges get the same margin: 5 becomes 4.5, and the pressure's 2 to 4 becomes
    // 1.5 to 4.5.
    EXPECT_DOUBLE_EQ(b.maxX, 40.5);
    EXPECT_DOUBLE_EQ(b.minY, 4.5);
    EXPECT_DOUBLE_EQ(b.maxY, 20.5);
    // The pressure series, added last, overrides the target line's extent.
    EXPECT_DOUBLE_EQ(b.minY2, 1.5);
    EXPECT_DOUBLE_EQ(b.maxY2, 4.5);

    // Removing a slot in the middle and adding again never replaces a held layer.
    EXPECT_TRUE(window->DelLayer(2));
    // The slot stays empty after the first removal and the later layers do not move up, so a
    // second removal finds nothing and returns false.
    EXPECT_FALSE(window->DelLayer(2));
    window->AddLayer(&target);
    EXPECT_EQ(window->GetLayer(3), &pressure);
    // The free slot 2 is not used again: the new layer goes after the highest one held. The four
    // layers now sit in slots 0, 1, 3 and 4, so the count is no longer the last index plus one.
    EXPECT_EQ(window->GetLayer(4), &target);
    EXPECT_EQ(window->CountLayers(), 4);
}

TEST_F(ChartWindowTest, FitThenZoomInTwiceScalesOnlyThePrimaryMapping) {
    window->AddLayer(&flow);
    window->AddLayer(&pressure);
    window->SetMarginBottom(45);
    window->Fit();
    // 700 is the width of 800 less 100 pixels, and 41 is the box from -0.5 to 40.5. Fit brings the
    // box up to date itself, since the test never calls UpdateBBox.
    EXPECT_DOUBLE_EQ(window->GetScaleX(), 700 / 41.0);
    EXPECT_DOUBLE_EQ(window->GetPosX(), 20);
    EXPECT_DOUBLE_EQ(window->GetScaleY(), 310 / 16.0);
    // The position is the middle of the box: (4.5 + 20.5) / 2 = 12.5, and for the pressure below
    // (1.5 + 4.5) / 2 = 3.
    EXPECT_DOUBLE_EQ(window->GetPosY(), 12.5);
    EXPECT_DOUBLE_EQ(window->GetScaleY2(), 310 / 3.0);
    EXPECT_DOUBLE_EQ(window->GetPosY2(), 3);
    const double sx = window->GetScaleX(), sy = window->GetScaleY(), sy2 = window->GetScaleY2();
    window->ZoomIn();
    window->ZoomIn();
    // One step multiplies the scale by 1.1, so two give 1.21 and the later ZoomOut divides back to
    // 1.1. The comparison is near and not exact because the factors are applied one after the
    // other.
    EXPECT_NEAR(window->GetScaleX() / sx, 1.21, 1e-12);
    EXPECT_NEAR(window->GetScaleY() / sy, 1.21, 1e-12);
    EXPECT_DOUBLE_EQ(window->GetScaleY2(), sy2);
    window->ZoomOut();
    EXPECT_NEAR(window->GetScaleX() / sx, 1.1, 1e-12);
}

TEST_F(ChartWindowTest, OneSeriesOnlyKeepsTheLastSecondaryExtent) {
    window->AddLayer(&flow);
    window->AddLayer(&pressure);
    window->UpdateBBox();
    // Takes the pressure series out after its extent has been worked out once. The next update
    // must leave minY2 and maxY2 as they were, since no remaining layer sets them.
    window->DelLayer(1);
    ASSERT_TRUE(window->UpdateBBox());
    EXPECT_DOUBLE_EQ(window->GetBoundingBox().minY2, 1.5);
    EXPECT_DOUBLE_EQ(window->GetBoundingBox().maxY2, 4.5);
    // Never any secondary extent: Fit keeps a finite secondary scale.
    window->DelLayer(0);
    mpWindow* fresh = new mpWindow(frame, wxID_ANY);
    fresh->SetOffscreenSize(size);
    fresh->AddLayer(&flow);
    fresh->Fit();
    EXPECT_TRUE(std::isfinite(fresh->GetScaleY2()));
    // TearDown clears only `window`, so this second chart has to let go of the shared series
    // itself.
    fresh->DelLayer(0);
}

// Follows one measurement from pointer to event: the pointer's column becomes a time, the nearest
// sample is looked up, the marker is set and the event is raised while the chart is being drawn.
TEST_F(ChartWindowTest, PrimaryMeasuringRaisesTheEventOnEveryRepaint) {
    window->AddLayer(&flow);
    window->AddLayer(&target);
    window->Fit();
    window->SetPrimaryMeasuring(true);
    // Pointer 3 pixels right of time 10: the point at 10 is marked.
    const int column = PixelX(window->GetView(), 10) + 3;
    window->SetPointer(column + size.x / 2, 100);
    // The events come out of drawing, not out of SetPointer, so nothing is measured until a
    // Render().
    Render();
    Render();
    ASSERT_EQ(measured.size(), 2u); // once per repaint; the auxiliary target line never measures
    for (const Received& r : measured) {
        EXPECT_EQ(r.text, "10.000000 7.000000");
        EXPECT_EQ(r.which, 1);
        EXPECT_EQ(r.object, &flow);
    }
    EXPECT_TRUE(flow.IsMarkerShown());
    EXPECT_DOUBLE_EQ(flow.GetMeasuredValue(), 7);
    // The second value comes from the third list given to SetData: the sample at time 10 is the
    // second one, and its entry there is 2.
    EXPECT_DOUBLE_EQ(flow.GetSecondMeasuredValue(), 2);
    // The marker is at the pointer's column and the point's row.
    EXPECT_EQ(flow.GetMarkerPixel(), wxPoint(column, PixelY(window->GetView(), 7)));
    EXPECT_FALSE(target.IsMarkerShown());

    // Left of the first point: the first point is marked, the line stays at the pointer.
    measured.clear();
    window->SetPointer(5, 100);
    Render();
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].text, "0.000000 5.000000");
    // The pointer is in window pixels from the left edge and the marker in pixels from the centre:
    // 5 - 400 = -395. The first sample lies further right, at about (0 - 20) * 17.07 = -341.
    EXPECT_EQ(flow.GetMarkerPixel().x, 5 - size.x / 2);

    // Measuring off: no events, the marker stays.
    measured.clear();
    window->SetPrimaryMeasuring(false);
    Render();
    EXPECT_TRUE(measured.empty());
    EXPECT_TRUE(flow.IsMarkerShown());
}

TEST_F(ChartWindowTest, SecondaryMeasuringAndEmptySeries) {
    mpFXYVector empty;
    window->AddLayer(&empty);
    window->AddLayer(&pressure);
    window->Fit();
    window->SetSecondaryMeasuring(true);
    // Time 29 lies between the samples at 20 and 30 and is nearer to 30, where the pressure is 4.
    window->SetPointer(PixelX(window->GetView(), 29) + size.x / 2, 0);
    Render();
    ASSERT_EQ(measured.size(), 1u);
    // The secondary series sends its value alone, with a space after it and no time in front,
    // unlike the two numbers of the primary event. A receiver has to look at GetInt() (1 or 2)
    // before taking the text apart.
    EXPECT_EQ(measured[0].text, "4.000000 ");
    EXPECT_EQ(measured[0].which, 2);
    EXPECT_EQ(measured[0].object, &pressure);
    EXPECT_DOUBLE_EQ(pressure.GetMeasuredValue(), 4);
    EXPECT_DOUBLE_EQ(pressure.GetSecondMeasuredValue(), 0); // never set by the secondary series
    // The empty series under primary measuring marks nothing and raises nothing.
    measured.clear();
    window->SetSecondaryMeasuring(false);
    window->SetPrimaryMeasuring(true);
    Render();
    EXPECT_TRUE(measured.empty());
    EXPECT_FALSE(empty.IsMarkerShown());
}

TEST_F(ChartWindowTest, FindNearestXOnUnsortedTimesMatchesSorted) {
    mpFXYVector shuffled;
    shuffled.SetData({30, 0, 20, 10, 40}, {9, 5, 6, 7, 8});
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(shuffled.FindNearestX(14, x, y, z));
    // 14 is 4 away from 10 and 6 away from 20. The answer must not depend on the order in which
    // the samples were given.
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 7);
    // -1 stands for a missing second value: this series was filled without that list, while `flow`
    // gives 2 for the same time.
    EXPECT_EQ(z, -1);
    ASSERT_TRUE(flow.FindNearestX(14, x, y, z));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(z, 2);
    ASSERT_TRUE(flow.FindNearestX(15, x, y, z)); // tie: the earlier point
    EXPECT_EQ(x, 10);
    mpFXYVector empty;
    EXPECT_FALSE(empty.FindNearestX(1, x, y, z));
    // The point iteration.
    flow.Rewind();
    int n = 0;
    while (flow.GetNextXY(x, y)) ++n;
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(flow.GetNextXY(x, y));
    EXPECT_EQ(x, 40); // left alone at the end
}

TEST_F(ChartWindowTest, NoteBoxRaisesItsEventAndFollowsADragOnce) {
    mpInfoTextBox notes(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    // The starting place is (-50, -50) from the centre, whatever the rectangle passed to the
    // constructor says.
    EXPECT_EQ(notes.GetPosition(), wxPoint(-50, -50));
    window->AddLayer(&notes);
    Render();
    EXPECT_TRUE(notesPlotted.empty()); // no text, no box, no event
    notes.SetText("Prva linija\nDruga");
    Render();
    ASSERT_EQ(notesPlotted.size(), 1u);
    EXPECT_EQ(notesPlotted[0], wxPoint(-50, -50));
    EXPECT_GT(notes.GetSize().y, 20);

    // A left drag of (+10, +5) that started on the box moves it once.
    window->SetPointer(-45 + size.x / 2, -45 + size.y / 2);
    // The delta is the old pointer place minus the new one, so (-10, -5) means a move to the right
    // and down. Drawing uses it up, which is why the second Render() below leaves the box where it
    // is.
    window->SetDragDelta(wxPoint(-10, -5));
    Render();
    EXPECT_EQ(notes.GetPosition(), wxPoint(-40, -45));
    Render();
    EXPECT_EQ(notes.GetPosition(), wxPoint(-40, -45));
    EXPECT_EQ(window->GetNoteBoxPosition(), wxRealPoint(-40, -45));

    // Half the size: half the position.
    size = wxSize(400, 200);
    window->SetOffscreenSize(size);
    Render();
    // -40 * 400 / 800 = -20 and -45 * 200 / 400 = -22.5, which ends up at -23.
    EXPECT_EQ(notes.GetPosition(), wxPoint(-20, -23));

    // Placing it keeps it inside the chart.
    notes.SetPosition(wxPoint(5000, -5000), *window);
    // Each coordinate is held to half the chart's size, here 200 and 100, as the origin is in the
    // centre.
    EXPECT_EQ(notes.GetPosition(), wxPoint(200, -100));
}

// Goes through 100 one-pixel widenings and back. If each step scaled the rounded position left by
// the one before, the rounding errors would add up and the box would not return to -50.
TEST_F(ChartWindowTest, ResizingBackRestoresAnInfoBoxExactly) {
    mpInfoTextBox notes(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    notes.SetText("Napomena");
    window->AddLayer(&notes);
    Render();
    ASSERT_EQ(notes.GetPosition(), wxPoint(-50, -50));
    // Wider pixel by pixel, then back.
    for (int w = 800; w <= 900; ++w) {
        size = wxSize(w, 400);
        window->SetOffscreenSize(size);
        Render();
    }
    // -50 * 900 / 800 = -56.25, which lands on -57, so the position is rounded down. This agrees
    // with -22.5 becoming -23 in the test above.
    EXPECT_EQ(notes.GetPosition(), wxPoint(-57, -50));
    for (int w = 900; w >= 800; --w) {
        size = wxSize(w, 400);
        window->SetOffscreenSize(size);
        Render();
    }
    EXPECT_EQ(notes.GetPosition(), wxPoint(-50, -50));
    EXPECT_EQ(notes.GetUserPosition(), wxPoint(-50, -50));
    EXPECT_FALSE(notes.TakeDragged()) << "resizing is no drag";
    EXPECT_EQ(notesPlotted.back(), wxPoint(-50, -50));
}

TEST_F(ChartWindowTest, InfoBoxDrags) {
    mpInfoTextBox notes(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    mpInfoLegend legend(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    window->AddLayer(&flow);
    window->AddLayer(&legend);
    window->AddLayer(&notes);
    window->Fit();
    Render();
    wxEvtHandler* h = window->GetEventHandler();
    // Drags in centre-origin coordinates by sending real mouse events through the window's
    // handler, so hit testing and the adding up of steps are covered too. It draws once at the
    // end, and the boxes move only then.
    const auto leftDrag = [&](wxPoint from, std::vector<wxPoint> steps) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_x = from.x + size.x / 2;
        down.m_y = from.y + size.y / 2;
        h->ProcessEvent(down);
        for (wxPoint to : steps) {
            wxMouseEvent move(wxEVT_MOTION);
            move.m_x = to.x + size.x / 2;
            move.m_y = to.y + size.y / 2;
            // A motion event counts as a left drag by its button flag, and a hand-made event has
            // the flag clear until it is set.
            move.m_leftDown = true;
            h->ProcessEvent(move);
        }
        Render(); // several steps before one drawing
    };

    // An empty note box and a legend without rows (at the centre) are not
    // there: a drag over them moves nothing.
    leftDrag({-45, -45}, {{-40, -40}});
    leftDrag({5, 5}, {{25, 25}});
    EXPECT_EQ(notes.GetPosition(), wxPoint(-50, -50));
    EXPECT_EQ(legend.GetPosition(), wxPoint(0, 0));
    EXPECT_FALSE(notes.TakeDragged());

    // Steps that arrive before one drawing add up.
    notes.SetText("Napomena");
    Render();
    // The steps are (+1, 0), (+4, +2) and (+5, +3), together (+10, +5), which takes the box from
    // (-50, -50) to (-40, -45). Keeping only the last step would leave it at (-45, -47).
    leftDrag({-45, -45}, {{-44, -45}, {-40, -43}, {-35, -40}});
    EXPECT_EQ(notes.GetPosition(), wxPoint(-40, -45));
    // Reading the flag clears it, so one drag is reported to one caller, once.
    EXPECT_TRUE(notes.TakeDragged());
    EXPECT_FALSE(notes.TakeDragged());

    // Dragged far out, the box stays whole in the top left corner, right
    // of the left axis's numbers.
    leftDrag({-35, -40}, {{-2000, -2000}});
    const wxRect r = notes.GetRectangle();
    // -400 + 51 = -349: the box stops just past the 50 pixels kept for the left axis. The top has
    // no such strip, so y goes right up to the edge at -200.
    EXPECT_EQ(r.x, -size.x / 2 + 51);
    EXPECT_EQ(r.y, -size.y / 2);
}

TEST_F(ChartWindowTest, TheMarkerStaysOnItsSampleThroughZoomPanAndResize) {
    flow.SetPen(wxPen(*wxBLUE, 1));
    window->AddLayer(&flow);
    window->AddLayer(&pressure);
    window->Fit();
    window->SetPrimaryMeasuring(true);
    window->SetPointer(PixelX(window->GetView(), 30) + 2 + size.x / 2, 100);
    Render();
    // Measuring is switched off before the checks, because while it is on the marker follows the
    // pointer's column, here 2 pixels beside the sample. Once it is off, the marker has to go back
    // to the sample itself.
    window->SetPrimaryMeasuring(false);
    window->SetSecondaryMeasuring(true);
    window->SetPointer(PixelX(window->GetView(), 10) + size.x / 2, 100);
    Render();
    window->SetSecondaryMeasuring(false);
    ASSERT_TRUE(flow.IsMarkerShown());
    ASSERT_TRUE(pressure.IsMarkerShown());

    // Draws first and then reads the marker, since its pixel is worked out again from the current
    // view on drawing. The default of 9 is the flow at time 30.
    const auto expectOnSamples = [&](const char* step, double flowValue = 9) {
        SCOPED_TRACE(step);
        const wxImage picture = Render();
        const ViewMapping& v = window->GetView();
        EXPECT_EQ(flow.GetMarkerPixel(), wxPoint(PixelX(v, 30), PixelY(v, flowValue)));
        EXPECT_DOUBLE_EQ(flow.GetMeasuredValue(), flowValue) << "the legend's number";
        EXPECT_EQ(pressure.GetMarkerPixel(), wxPoint(PixelX(v, 10), PixelY2(v, 3)));
        // The square's outline in the series pen, around the sample.
        const wxPoint m = flow.GetMarkerPixel();
        // Looks only at the two rows at the top edge of the square. The sample at time 30 is a
        // peak in both data sets, so the curve falls away below it and adds no blue there.
        EXPECT_GT(Count(picture, m.x - 5, m.y - 5, m.x + 5, m.y - 4, IsBlue), 5);
    };
    expectOnSamples("as measured");
    window->ZoomIn();
    window->ZoomIn();
    expectOnSamples("zoomed");
    window->SetView(PanView(window->GetView(), 0, 0, 30, -20));
    expectOnSamples("panned");
    size = wxSize(700, 450);
    window->SetOffscreenSize(size);
    window->Fit();
    expectOnSamples("resized and fitted");
    flow.SetData({0, 10, 20, 30, 40}, {5, 7, 6, 12, 8}, {1, 2, 3, 4, 5}, 20);
    // The sample at t = 30 changes its value (the filter): the marker moves
    // with it and reads the new value.
    expectOnSamples("data replaced", 12);
}

TEST_F(ChartWindowTest, CurvesStayInsideThePlotArea) {
    window->AddLayer(&flow);
    window->AddLayer(&pressure);
    window->SetMarginBottom(45);
    window->Fit();
    // Eight steps scale by 1.1 to the power of 8, about 2.14, so the curves are much larger than
    // the plot area and would run over the axes if they were not clipped.
    for (int i = 0; i < 8; ++i) window->ZoomIn();
    window->SetView(PanView(window->GetView(), 0, 0, -100, -60));
    // Thick pens make any overdraw show.
    flow.SetPen(wxPen(*wxBLUE, 6));
    pressure.SetPen(wxPen(*wxRED, 6));
    const wxImage picture = Render();
    const int halfW = size.x / 2, halfH = size.y / 2;
    // The plot area leaves out 50 pixels on the left and right, 30 at the top and 45 at the
    // bottom. Without this check the zero counts below would also pass on a chart that draws no
    // curve at all.
    EXPECT_GT(Count(picture, 50 - halfW, 30 - halfH, halfW - 51, halfH - 46, IsBlue), 0)
        << "the curve is shown";
    EXPECT_EQ(Count(picture, -halfW, 30 - halfH, 49 - halfW, halfH - 1, IsBlue), 0)
        << "left of the left axis";
    EXPECT_EQ(Count(picture, 50 - halfW, halfH - 45, halfW - 51, halfH - 1, IsBlue), 0)
        << "below the time axis";
    EXPECT_EQ(Count(picture, halfW - 50, 40 - halfH, halfW - 1, halfH - 1, IsRed), 0)
        << "right of the right axis";
    EXPECT_EQ(Count(picture, 80 - halfW, -halfH, halfW - 51, 29 - halfH,
                    [](const wxColour& c) { return IsBlue(c) || IsRed(c); }),
              0)
        << "over the titles (the key lines are left of x = 80)";
}

TEST_F(ChartWindowTest, RightAxisLabelsAreNotCutAtTheTop) {
    mpScaleYPelk right("Tlak", 5, true);
    right.SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    window->AddLayer(&right);
    const int halfH = size.y / 2;
    ViewMapping v;
    v.scaleY2 = 100; // ticks every 1.0, 100 pixels apart
    // The tick's row is (posY2 - 5) * 100 from the centre, which is -(200 - top). For top = 3,
    // posY2 is 3.03 and the tick is drawn at row -197, three pixels below the edge at -200.
    for (int top : {0, 1, 2, 3, 4, 5, 6}) {
        // A tick at value 5 lies `top` pixels below the top edge.
        v.posY2 = 5 - (halfH - top) / 100.0;
        window->SetView(v);
        const wxImage picture = Render();
        const int labelLeft = size.x / 2 - 44;
        // Scans one row of 31 pixels where the labels stand. Only dark pixels count as text, so
        // lighter lines there do not disturb the check.
        const int inkInTopRow =
            Count(picture, labelLeft, -halfH, labelLeft + 30, -halfH,
                  [](const wxColour& c) { return c.Red() < 100 && c.Green() < 100 && c.Blue() < 100; });
        EXPECT_EQ(inkInTopRow, 0) << "a label cut by the top edge, tick " << top << " pixels down";
    }
}

TEST_F(ChartWindowTest, LegendStartsAtTheCentre) {
    mpInfoLegend legend(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    EXPECT_EQ(legend.GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(legend.GetLayerType(), mpLAYER_INFO);
    EXPECT_FALSE(legend.HasBBox());
}

// Makes an event with no buttons or modifier keys set. A drag needs the button flag added by hand.
wxMouseEvent Mouse(wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.m_x = x;
    e.m_y = y;
    return e;
}

// Takes the event by value because ProcessEvent wants a modifiable reference, which a temporary
// from Mouse() cannot bind to.
void Send(wxEvtHandler* h, wxMouseEvent e) { h->ProcessEvent(e); }

TEST_F(ChartWindowTest, MouseNavigation) {
    window->AddLayer(&flow);
    window->AddLayer(&pressure);
    ViewMapping v;
    v.scaleX = 2, v.scaleY = 4, v.scaleY2 = 8, v.posX = 100, v.posY = 10, v.posY2 = 1;
    window->SetView(v);
    wxEvtHandler* h = window->GetEventHandler();

    // Right-drag pans (and, having moved, opens no menu on release).
    Send(h, Mouse(wxEVT_RIGHT_DOWN, 100, 100));
    wxMouseEvent drag = Mouse(wxEVT_MOTION, 110, 120);
    drag.m_rightDown = true;
    h->ProcessEvent(drag);
    Send(h, Mouse(wxEVT_RIGHT_UP, 110, 120));
    // The pointer moved (+10, +20) pixels, each divided by its own scale: 100 - 10 / 2 = 95, 10 +
    // 20 / 4 = 15 and 1 + 20 / 8 = 3.5. Values grow upwards while pixels grow downwards, hence the
    // different signs.
    EXPECT_DOUBLE_EQ(window->GetPosX(), 95);
    EXPECT_DOUBLE_EQ(window->GetPosY(), 15);
    EXPECT_DOUBLE_EQ(window->GetPosY2(), 3.5);

    // Wheel: Ctrl zooms, Shift scrolls sideways, alone scrolls up and down.
    wxMouseEvent wheel = Mouse(wxEVT_MOUSEWHEEL, 0, 0);
    // Rotation equal to the delta is one notch of the wheel.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetControlDown(true);
    h->ProcessEvent(wheel);
    EXPECT_NEAR(window->GetScaleX(), 2.2, 1e-12);
    EXPECT_NEAR(window->GetScaleY(), 4.4, 1e-12);
    EXPECT_DOUBLE_EQ(window->GetScaleY2(), 8);
    wheel.SetControlDown(false);
    wheel.SetShiftDown(true);
    const double posX = window->GetPosX(), posY = window->GetPosY();
    h->ProcessEvent(wheel);
    // The step is 120 pixels per notch, about 54.5 time units at this scale. The cast to float
    // repeats the precision the window uses; without it the exact comparison would not hold.
    EXPECT_DOUBLE_EQ(window->GetPosX(), posX + static_cast<float>(-120 / 2.2));
    wheel.SetShiftDown(false);
    h->ProcessEvent(wheel);
    EXPECT_DOUBLE_EQ(window->GetPosY(), posY - static_cast<float>(-120 / 4.4));
    // Unlike the right-drag, the plain wheel moves only the primary axis and leaves the pressure
    // where it was.
    EXPECT_DOUBLE_EQ(window->GetPosY2(), 3.5);

    // A left click sets the pointer; a left drag records the step.
    Send(h, Mouse(wxEVT_LEFT_DOWN, 300, 200));
    EXPECT_EQ(window->GetPointerX(), 300);
    wxMouseEvent leftDrag = Mouse(wxEVT_MOTION, 290, 190);
    leftDrag.m_leftDown = true;
    h->ProcessEvent(leftDrag);
    // Old place minus new: (300, 200) - (290, 190). This is the same sign as SetDragDelta takes.
    EXPECT_EQ(window->GetDragDelta(), wxPoint(10, 10));
    EXPECT_EQ(window->GetPointerY(), 190);

    // With mouse navigation off, the wheel changes nothing.
    window->EnableMouseNavigation(false);
    const double scale = window->GetScaleX();
    wheel.SetControlDown(true);
    h->ProcessEvent(wheel);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), scale);
}

TEST_F(ChartWindowTest, SidewaysWheelKeysAndCursor) {
    window->AddLayer(&flow);
    ViewMapping v;
    v.scaleX = 2, v.scaleY = 4, v.scaleY2 = 8, v.posX = 100, v.posY = 10, v.posY2 = 1;
    window->SetView(v);
    wxEvtHandler* h = window->GetEventHandler();

    // A touchpad's sideways swipe moves along time, not up and down.
    wxMouseEvent wheel = Mouse(wxEVT_MOUSEWHEEL, 0, 0);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
    h->ProcessEvent(wheel);
    // 100 + 120 / 2 = 160. A positive turn on this axis moves forward in time, while the same turn
    // with Shift held on a normal wheel moves back.
    EXPECT_DOUBLE_EQ(window->GetPosX(), 160);
    EXPECT_DOUBLE_EQ(window->GetPosY(), 10);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), 2);

    // Arrows pan by 40 pixels, + and - zoom, Home fits.
    const auto key = [&](wxEventType type, int code) {
        wxKeyEvent e(type);
        e.m_keyCode = code;
        // Codes below 128 are characters, so '+' carries itself. Keys such as WXK_RIGHT have
        // higher codes and stand for no character.
        e.m_uniChar = code < 128 ? code : 0;
        h->ProcessEvent(e);
    };
    key(wxEVT_KEY_DOWN, WXK_RIGHT);
    // 160 + 40 / 2 = 180; the two steps left that follow give 140. Upwards, 40 pixels are 40 / 4 =
    // 10 units.
    EXPECT_DOUBLE_EQ(window->GetPosX(), 180);
    key(wxEVT_KEY_DOWN, WXK_LEFT);
    key(wxEVT_KEY_DOWN, WXK_LEFT);
    EXPECT_DOUBLE_EQ(window->GetPosX(), 140);
    key(wxEVT_KEY_DOWN, WXK_UP);
    EXPECT_DOUBLE_EQ(window->GetPosY(), 20);
    key(wxEVT_KEY_DOWN, WXK_DOWN);
    EXPECT_DOUBLE_EQ(window->GetPosY(), 10);
    key(wxEVT_CHAR, '+');
    EXPECT_NEAR(window->GetScaleX(), 2.2, 1e-12);
    key(wxEVT_CHAR, '-');
    EXPECT_NEAR(window->GetScaleX(), 2, 1e-12);
    // The keypad's plus is sent as a key-down event, where the one on the main keys came as a
    // character, so both ways in are covered.
    key(wxEVT_KEY_DOWN, WXK_NUMPAD_ADD);
    EXPECT_NEAR(window->GetScaleY(), 4.4, 1e-12);
    key(wxEVT_KEY_DOWN, WXK_HOME);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), 700 / 41.0);
    EXPECT_DOUBLE_EQ(window->GetPosX(), 20);

    // Right button up brings the standard cursor back, also while measuring.
    window->SetPrimaryMeasuring(true);
    Send(h, Mouse(wxEVT_RIGHT_DOWN, 100, 100));
    wxMouseEvent drag = Mouse(wxEVT_MOTION, 120, 100);
    drag.m_rightDown = true;
    h->ProcessEvent(drag);
    Send(h, Mouse(wxEVT_RIGHT_UP, 120, 100));
    EXPECT_TRUE(window->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
}

TEST_F(ChartWindowTest, ScrollBarsMoveTheView) {
    window->AddLayer(&flow);
    window->Fit();
    for (int i = 0; i < 5; ++i) window->ZoomIn(); // data wider and taller than the chart
    // A copy, as the expected positions below must be worked out from the box as it was before any
    // scrolling.
    const BoundingBox box = window->GetBoundingBox();
    const double sx = window->GetScaleX(), sy = window->GetScaleY();
    // The box is 700 pixels wide after Fit and about 1127 after five zoom steps, so there is room
    // to scroll by more than the 58 pixels used below.
    ASSERT_GT((box.maxX - box.minX) * sx, size.x + 100);
    const auto scroll = [&](wxEventType type, int orientation, int position = 0) {
        wxScrollWinEvent e(type, position, orientation);
        window->GetEventHandler()->ProcessEvent(e);
        return window->GetScrollPos(orientation);
    };
    int at = scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxHORIZONTAL, 50);
    EXPECT_EQ(at, 50);
    // The thumb position is the distance in pixels from the left end of the data to the left edge
    // of the chart. Half a chart further on is the centre, which is what posX holds.
    EXPECT_DOUBLE_EQ(window->GetPosX(), (size.x / 2 + 50) / sx + box.minX);
    at = scroll(wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL);
    // One line is 8 pixels, counted from the 50 set just before, so these scrolls depend on their
    // order.
    EXPECT_EQ(at, 58);
    EXPECT_DOUBLE_EQ(window->GetPosX(), (size.x / 2 + 58) / sx + box.minX);
    at = scroll(wxEVT_SCROLLWIN_TOP, wxHORIZONTAL);
    EXPECT_EQ(at, 0);
    EXPECT_DOUBLE_EQ(window->GetPosX(), (size.x / 2) / sx + box.minX);
    // Past the end: held at range - page.
    at = scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxHORIZONTAL, 1000000);
    EXPECT_EQ(at, window->GetScrollRange(wxHORIZONTAL) - size.x);
    at = scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 30);
    EXPECT_EQ(at, 30);
    // Counted from the top of the data, since the vertical bar grows downwards while the values
    // grow upwards.
    EXPECT_DOUBLE_EQ(window->GetPosY(), box.maxY - (size.y / 2 + 30) / sy);
}

TEST_F(ChartWindowTest, PopupMenuCommandsActAtTheClick) {
    window->AddLayer(&flow);
    window->Fit();
    const ViewMapping fitted = window->GetView();
    const auto command = [&](int id) { gui::Command(window, id); };
    window->SetPopupPoint(wxPoint(600, 100));
    command(mpID_CENTER);
    // The click at (600, 100) is 200 pixels right of the centre at (400, 200) and 100 above it, so
    // both positions increase.
    EXPECT_DOUBLE_EQ(window->GetPosX(), fitted.posX + 200 / fitted.scaleX);
    EXPECT_DOUBLE_EQ(window->GetPosY(), fitted.posY + 100 / fitted.scaleY);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), fitted.scaleX);

    command(mpID_FIT);
    EXPECT_DOUBLE_EQ(window->GetPosX(), fitted.posX);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), fitted.scaleX);

    window->SetPopupPoint(wxPoint(300, 250));
    command(mpID_ZOOM_IN);
    // Zooming in also makes the clicked point the new centre: (300, 250) is 100 pixels left of the
    // middle and 50 below it. The distance is taken at the scale before the zoom.
    EXPECT_DOUBLE_EQ(window->GetPosX(), fitted.posX - 100 / fitted.scaleX);
    EXPECT_DOUBLE_EQ(window->GetPosY(), fitted.posY - 50 / fitted.scaleY);
    EXPECT_NEAR(window->GetScaleX(), fitted.scaleX * 1.1, 1e-12);
    command(mpID_ZOOM_OUT);
    EXPECT_NEAR(window->GetScaleX(), fitted.scaleX, 1e-12);
    EXPECT_DOUBLE_EQ(window->GetPosX(), fitted.posX - 100 / fitted.scaleX) << "zoom out keeps the centre";
}

TEST_F(ChartWindowTest, PaintsOnScreenThroughItsBuffer) {
    // Ends the fixed drawing size, so the chart takes its size from the real client area, as the
    // checks at the end of the test confirm.
    window->SetOffscreenSize(wxDefaultSize);
    frame->SetClientSize(640, 360);
    window->SetSize(frame->GetClientSize());
    frame->Show();
    window->AddLayer(&timeAxis);
    window->AddLayer(&flow);
    window->Fit();
    window->SetPrimaryMeasuring(true);
    // A real event loop for a moment: GTK draws from its frame clock.
    for (int i = 0; i < 10 && measured.empty(); ++i) {
        // Asks again in each round and stops at the first measurement, as one refresh may not be
        // painted within its 100 ms. If nothing is drawn, the loop gives up after ten rounds.
        window->Refresh();
        gui::RunEventLoop(100);
    }
    // The paint handler ran the layers at the client size.
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(window->GetScrX(), window->GetClientSize().x);
    EXPECT_EQ(window->GetScrY(), window->GetClientSize().y);
    EXPECT_GT(window->GetScrX(), 500);
}

// The static event-table entries compile and reach a handler.
class TableFrame : public wxFrame {
public:
    TableFrame() : wxFrame(nullptr, wxID_ANY, "table") {}
    int series = 0, notes = 0;

private:
    void OnMeasured(wxCommandEvent&) { ++series; }
    void OnNotes(wxCommandEvent&) { ++notes; }
    wxDECLARE_EVENT_TABLE();
};
// wxID_ANY accepts the events from any sender, so the chart needs no fixed id. They come up from
// the chart to this frame as its parent.
wxBEGIN_EVENT_TABLE(TableFrame, wxFrame)
    EVT_SERIES_MEASURED(wxID_ANY, TableFrame::OnMeasured)
    EVT_TEXTBOX_PLOTTED(wxID_ANY, TableFrame::OnNotes)
wxEND_EVENT_TABLE()

TEST_F(ChartWindowTest, StaticEventTableEntriesReceiveBothEvents) {
    auto* tableFrame = new TableFrame;
    auto* chart = new mpWindow(tableFrame, wxID_ANY);
    chart->SetOffscreenSize(size);
    mpInfoTextBox notes(wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH);
    notes.SetText("x");
    chart->AddLayer(&flow);
    chart->AddLayer(&notes);
    chart->Fit();
    chart->SetPrimaryMeasuring(true);
    Render(*chart);
    EXPECT_EQ(tableFrame->series, 1);
    EXPECT_EQ(tableFrame->notes, 1);
    // Destroy() deletes a frame later, from the event loop, when `notes` is already gone. The
    // layers are therefore detached first, and since slots do not move up, the second one is still
    // in slot 1.
    chart->DelLayer(0);
    chart->DelLayer(1);
    tableFrame->Destroy();
}

} // namespace
