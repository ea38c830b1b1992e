/*
 * Draws a site's nights as three chart layers: the curves with their band, a date axis and a value
 * scale. TrendChartLayers builds and owns them and hands the chart plain pointers; the chart is
 * then fitted, with the curves' box as the range, while the date axis stays out of the fit. The
 * chart must outlive TrendChartLayers, which takes the layers off before freeing them. TrendChart
 * joins the two on a window with a fixed off-screen size.
 */
#include "drawing/trend_chart.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/font.h>

#include "chartkit/mp_layer.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_window.h"
#include "chartkit/view_mapping.h"
#include "drawing/drawing_font.h"
#include "presentation/archive_view_texts.h"

// Median 10 and MAD 0.2 give 10 + max(1, 0.6) = 11; with MAD 0.5 the second term wins and the
// level is 11.5. A night without a median gives 0, which leaves the curves' highest value as it
// is.
double TrendFlagLevel(const TrendNight& night) {
    if (!night.median) return 0;
    return *night.median + std::max(0.10 * *night.median, 3 * night.mad);
}

namespace {
const wxColour kMnfColour(0, 70, 170), kNetColour(0, 140, 70), kBandColour(240, 170, 40, 90),
    kMedianColour(200, 120, 0), kFlagColour(210, 0, 0);
// Room for the date labels. Show gives it to the chart, and PlotArea reads it back from there.
constexpr int kMarginBottom = 40;

// Within the axes: 50 pixels in from each side, above the date axis.
struct Area {
    int left, right, top, bottom;
};
// The drawing origin is the middle of the chart and y grows downwards. A chart of 900 by 520 with
// a bottom margin of 40 gives left -400, right 400, top -250 and bottom 220.
Area PlotArea(mpWindow& w) {
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    return {50 - halfW, halfW - 50, 10 - halfH, halfH - w.GetMarginBottom()};
}

// The nights: x in days, y in the trend's unit. Its box sets the view.
class mpTrendCurves : public mpLayer {
public:
    // The nights must come in ascending order of day, since the first and last set the range. A
    // day is added at each end, so days 100 to 130 give 99 to 131.
    explicit mpTrendCurves(std::vector<TrendNight> trend) : m_trend(std::move(trend)) {
        m_type = mpLAYER_PLOT;
        for (const TrendNight& n : m_trend) {
            if (!n.defined) continue;
            m_maxY = std::max({m_maxY, n.mnf, n.net, TrendFlagLevel(n)});
        }
        if (!m_trend.empty()) {
            m_minX = static_cast<double>(m_trend.front().day) - 1;
            m_maxX = static_cast<double>(m_trend.back().day) + 1;
        }
    }
    double GetMinX() override { return m_minX; }
    double GetMaxX() override { return m_maxX; }
    // The axis starts at 0 and goes lower only for a negative net flow.
    double GetMinY() override { return std::min(0.0, m_minNet()); }
    // Leaves 5 % free above the highest value; when nothing is above 0, a height of 1 keeps the
    // box from being flat.
    double GetMaxY() override { return m_maxY > 0 ? m_maxY * 1.05 : 1.0; }

    void Plot(wxDC& dc, mpWindow& w) override {
        const Area a = PlotArea(w);
        // A chart too small for its margins has no plot area; at 100 wide, left and right are both
        // 0.
        if (a.right <= a.left || a.bottom <= a.top) return;
        const ViewMapping& v = w.GetView();
        // Keeps zoomed or panned curves off the axes. It must be undone after the circles, or
        // whatever is drawn next on this context would be cut as well.
        dc.SetClippingRegion(a.left, a.top, a.right - a.left, a.bottom - a.top);
        // The band from the median up to the flag level, one column per night.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kBandColour));
        for (const TrendNight& n : m_trend) {
            if (!n.median) continue;
            // Half a day to each side makes the columns of neighbouring nights meet; at least one
            // pixel keeps a narrow or flat one visible.
            const int x0 = PixelX(v, n.day - 0.5), x1 = PixelX(v, n.day + 0.5);
            const int yTop = PixelY(v, TrendFlagLevel(n)), yMedian = PixelY(v, *n.median);
            dc.DrawRectangle(x0, yTop, std::max(1, x1 - x0), std::max(1, yMedian - yTop));
        }
        // Drawn from back to front: median, net flow, then minimum night flow, which so stays on
        // top where they cross.
        DrawLine(dc, v, wxPen(kMedianColour, 1, wxPENSTYLE_SHORT_DASH), [](const TrendNight& n) {
            return n.median ? std::optional<double>(*n.median) : std::nullopt;
        });
        DrawLine(dc, v, wxPen(kNetColour, 2),
                 [](const TrendNight& n) { return n.defined ? std::optional<double>(n.net) : std::nullopt; });
        DrawLine(dc, v, wxPen(kMnfColour, 2),
                 [](const TrendNight& n) { return n.defined ? std::optional<double>(n.mnf) : std::nullopt; });
        dc.SetPen(wxPen(kFlagColour, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (const TrendNight& n : m_trend)
            if (n.flagged) dc.DrawCircle(PixelX(v, static_cast<double>(n.day)), PixelY(v, n.mnf), 5);
        dc.DestroyClippingRegion();
        DrawKey(dc, a);
        if (m_trend.empty()) {
            dc.SetTextForeground(*wxBLACK);
            const wxString text = kTrendNoNights;
            const wxSize size = dc.GetTextExtent(text);
            // The origin is the chart's middle, so moving back by half the text's size centres it.
            dc.DrawText(text, -size.x / 2, -size.y / 2);
        }
    }

private:
    // Value returns an optional, empty for a night to leave out. A night that starts a run gets a
    // stroke one pixel long, so that one standing alone still shows: days 5, 6 and 8 give a stroke
    // at 5, a line from 5 to 6 and a stroke at 8.
    template <class Value> void DrawLine(wxDC& dc, const ViewMapping& v, const wxPen& pen, Value value) {
        dc.SetPen(pen);
        bool have = false;
        wxPoint last;
        std::int64_t lastDay = 0;
        for (const TrendNight& n : m_trend) {
            const std::optional<double> y = value(n);
            if (!y) {
                have = false; // a night without a value breaks the line
                continue;
            }
            const wxPoint p(PixelX(v, static_cast<double>(n.day)), PixelY(v, *y));
            // Nights apart by more than a day are not joined either.
            if (have && n.day - lastDay == 1)
                dc.DrawLine(last, p);
            else
                dc.DrawLine(p.x, p.y, p.x + 1, p.y);
            last = p;
            lastDay = n.day;
            have = true;
        }
    }
    void DrawKey(wxDC& dc, const Area& a) {
        dc.SetFont(Font());
        int y = a.top + 4;
        const int x = a.right - 150;
        const struct {
            const wchar_t* text;
            wxColour colour;
            bool band;
        } keys[] = {{kTrendMnfKey, kMnfColour, false},
                    {kTrendNetKey, kNetColour, false},
                    {kTrendMedianKey, kMedianColour, true},
                    {kTrendFlaggedKey, kFlagColour, false}};
        for (const auto& k : keys) {
            // The band's sample is filled first, so the dashed median line lies over it as in the
            // plot.
            if (k.band) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(kBandColour));
                dc.DrawRectangle(x, y + 2, 24, 10);
            }
            dc.SetPen(wxPen(k.colour, 2, k.band ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
            // The flagged entry is told by its colour alone, so kFlagColour must differ from the
            // other key colours.
            if (k.colour == kFlagColour) {
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawCircle(x + 12, y + 7, 5);
            } else {
                dc.DrawLine(x, y + 7, x + 24, y + 7);
            }
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText(k.text, x + 30, y);
            y += 16;
        }
    }
    double m_minNet() const {
        double low = 0;
        for (const TrendNight& n : m_trend)
            if (n.defined) low = std::min(low, n.net);
        return low;
    }

    std::vector<TrendNight> m_trend;
    // An empty trend keeps this range of 0 to 1 in x.
    double m_minX = 0, m_maxX = 1, m_maxY = 0;
};

// The date axis at the bottom: labels at whole days, as many as fit.
class mpTrendDateAxis : public mpLayer {
public:
    mpTrendDateAxis() {
        m_type = mpLAYER_AXIS;
        m_pen = *wxGREY_PEN;
    }
    // Leaves the axis out of the fit, so the nights alone set the range of days.
    bool HasBBox() override { return false; }
    void Plot(wxDC& dc, mpWindow& w) override {
        const Area a = PlotArea(w);
        const ViewMapping& v = w.GetView();
        dc.SetPen(m_pen);
        dc.SetFont(Font());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawLine(a.left, a.bottom, a.right, a.bottom);
        const int labelWidth = dc.GetTextExtent("28.12.2026.").x + 12;
        // Without a positive scale the loop over the days would not move right and could not end.
        if (v.scaleX <= 0) return;
        // A step of whole days whose labels do not overlap.
        double step = 1;
        // With labels 80 wide and 7 pixels a day, 7 days give 49 and 14 give 98, so the step is
        // 14. When none is wide enough, 730 remains.
        for (double s : {1.0, 2.0, 7.0, 14.0, 30.0, 61.0, 91.0, 182.0, 365.0, 730.0}) {
            step = s;
            if (s * v.scaleX >= labelWidth) break;
        }
        // Counted in multiples of the step from day 0, so the labels keep their days while the
        // chart is panned: a left edge at 100.3 with step 7 starts at 105.
        const double first = std::ceil(ValueAtPixelX(v, a.left) / step) * step;
        for (double day = first; PixelX(v, day) <= a.right; day += step) {
            const int px = PixelX(v, day);
            dc.DrawLine(px, a.bottom, px, a.bottom + 4);
            const wxString text = ArchiveDayText(static_cast<std::int64_t>(day));
            const int tw = dc.GetTextExtent(text).x;
            // A label may reach somewhat past the plot area; beyond that its tick stays without a
            // text.
            if (px - tw / 2 < a.left - 40 || px + tw / 2 > a.right + 48) continue;
            dc.DrawText(text, px - tw / 2, a.bottom + 5);
        }
    }
};
} // namespace

TrendChartLayers::TrendChartLayers(mpWindow& chart) : m_chart(chart) {}

// This runs before m_layers is destroyed, so the chart drops its pointers while the layers still
// exist.
TrendChartLayers::~TrendChartLayers() { m_chart.DelAllLayers(); }

// May be called again: the old layers leave the chart before they are freed. flowUnit only picks
// the axis title; the values are drawn as given.
void TrendChartLayers::Show(const std::vector<TrendNight>& trend, int flowUnit) {
    m_chart.DelAllLayers();
    m_layers.clear();
    m_layers.push_back(std::make_unique<mpTrendCurves>(trend));
    m_layers.push_back(std::make_unique<mpTrendDateAxis>());
    m_layers.push_back(std::make_unique<mpScaleY>(TrendAxisTitle(flowUnit)));
    // A font of their own: the toolkit's default one needs a display.
    for (const auto& layer : m_layers) {
        layer->SetFont(DrawingFont(9));
        m_chart.AddLayer(layer.get());
    }
    m_chart.SetMarginBottom(kMarginBottom);
    m_chart.Fit();
}

TrendChart::TrendChart(const std::vector<TrendNight>& trend, int flowUnit, wxSize size)
    : m_chart(std::make_unique<mpWindow>()) {
    // The size comes first, because Show fits the trend to it.
    m_chart->SetOffscreenSize(size);
    m_layers = std::make_unique<TrendChartLayers>(*m_chart);
    m_layers->Show(trend, flowUnit);
}

// The layers go first, as their destructor still uses the chart.
TrendChart::~TrendChart() { m_layers.reset(); }
