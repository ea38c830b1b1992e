/*
 * Draws the flow curves of several nights over one shared clock axis and passes the drawing to the
 * chart export code to become file bytes. The layout is computed first from the size and the data;
 * it fixes the plot area, the axis limits and the legend rows, and curves, grid and marks are all
 * placed through it. Painting runs from grid and axes to curves, minimum flow marks and legend,
 * later steps covering earlier ones. A night's index in curves.nights picks its colour throughout.
 * The drawing code knows nothing of the file format.
 */
#include "drawing/nights_picture.h"

#include "drawing/drawing_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "analysis/record_analysis.h"
#include "presentation/nights_texts.h"

namespace {

constexpr int kLeft = 72, kTop = 40, kBottom = 48, kRowHeight = 18;

wxString Text(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

wxString Formatted(const char* form, const wxString& a) { return wxString::Format(Text(form), a); }

// 1, 2 or 5 times a power of ten, at least step.
double NiceStep(double step) {
    // step must be above zero for the logarithm. For 24 the power is 10; 10 and 20 are too small,
    // so the result is 50.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= step) return m * power;
    // Reached only if rounding leaves 10 * power a hair below step.
    return 10 * power;
}

// The modulo carries the clock past midnight: from minute 1380 (23:00), 7200 seconds on is minute
// 1500, which wraps to 60 and reads 01:00.
wxString ClockText(int fromMinute, double seconds) {
    const long minute = (fromMinute + std::lround(seconds / 60.0)) % 1440;
    return wxString::Format("%02ld:%02ld", minute / 60, minute % 60);
}

} // namespace

wxColour NightColour(std::size_t k) {
    static const unsigned char kColours[][3] = {
        {31, 119, 180}, {214, 39, 40},   {44, 160, 44},  {255, 127, 14}, {148, 103, 189},
        {140, 86, 75},  {227, 119, 194}, {23, 190, 207}, {188, 189, 34}, {127, 127, 127},
    };
    // Ten colours, so night 10 shares night 0's. Curve, MNF mark and legend row must pass the same
    // k to match.
    const auto& c = kColours[k % (sizeof kColours / sizeof kColours[0])];
    return wxColour(c[0], c[1], c[2]);
}

NightsLayout LayoutNightsPicture(const NightCurves& curves, const wxSize& size) {
    NightsLayout layout;
    // At 800 pixels wide the legend takes 170, the plot 548 from x = 72 to 620, and the legend
    // starts at 640.
    const int legendWidth = std::min(170, size.x / 4);
    layout.legendX = size.x - legendWidth + 10;
    layout.plot = wxRect(kLeft, kTop, std::max(1, size.x - legendWidth - kLeft - 10),
                         std::max(1, size.y - kTop - kBottom));
    // NightsPoint divides by xMax and yMax, so neither may be zero; yMax keeps its default of 1
    // when no flow is above zero.
    layout.xMax = curves.lengthS > 0 ? curves.lengthS : 1;
    double highest = 0;
    for (const NightCurve& night : curves.nights) {
        for (const double y : night.y)
            if (std::isfinite(y)) highest = std::max(highest, y);
        if (night.mnfDefined) highest = std::max(highest, night.mnf);
    }
    if (highest > 0) {
        const double step = NiceStep(highest / 5);
        // The 2 percent keeps the highest value off the top edge: 23 gives a step of 5, and 23.46
        // rounds up to 25.
        layout.yMax = std::ceil(highest * 1.02 / step) * step;
    }
    // One row for the MNF key; when the nights do not fit, one for the rest.
    const int rows = std::max(1, (size.y - kTop - kBottom) / kRowHeight - 1);
    const int nights = static_cast<int>(curves.nights.size());
    // With room for 16 rows, 16 nights are all named; of 20, 15 are named and the last row counts
    // the other 5.
    layout.legendRows = nights <= rows ? nights : std::max(0, rows - 1);
    return layout;
}

wxPoint NightsPoint(const NightsLayout& layout, double x, double y) {
    const wxRect& p = layout.plot;
    // Values outside the axes are pulled to just beyond the plot's edge, not dropped, so a
    // negative flow runs slightly below the axis.
    const double fx = std::clamp(x / layout.xMax, -0.01, 1.01), fy = std::clamp(y / layout.yMax, -0.01, 1.01);
    return wxPoint(p.x + static_cast<int>(std::lround(fx * (p.width - 1))),
                   p.y + p.height - 1 - static_cast<int>(std::lround(fy * (p.height - 1))));
}

void DrawNightsPicture(wxDC& dc, const wxSize& size, const NightCurves& curves) {
    const NightsLayout layout = LayoutNightsPicture(curves, size);
    const wxRect& plot = layout.plot;
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);

    const wxString window = Text(NightWindowText(curves.fromMinute, curves.toMinute));
    const wxString title = curves.title.empty()
                               ? Formatted(nights_texts::kTitleWindowOnly, window)
                               : wxString::Format(Text(nights_texts::kTitle), Text(curves.title), window);
    dc.SetFont(DrawingFont(11, true));
    dc.DrawText(title, kLeft, 10);

    // Grid and axes.
    dc.SetFont(DrawingFont(9));
    const wxPen grid(wxColour(220, 220, 220), 1);
    const double yStep = NiceStep(layout.yMax / 5);
    // Repeated adding can drift just above yMax; the half step keeps a line due at the top from
    // being lost.
    for (double y = 0; y <= layout.yMax + yStep / 2; y += yStep) {
        const wxPoint at = NightsPoint(layout, 0, y);
        dc.SetPen(grid);
        dc.DrawLine(plot.x, at.y, plot.GetRight(), at.y);
        const wxString label = wxString::FromCDouble(y, yStep < 1 ? (yStep < 0.1 ? 2 : 1) : 0);
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, plot.x - 6 - extent.x, at.y - extent.y / 2);
    }
    static const int kMinuteSteps[] = {1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360};
    int xStep = 360;
    for (const int m : kMinuteSteps) {
        // The smallest step giving at most eight intervals: six hours would need 12 of 30 minutes,
        // so it takes 60 minutes and 6 intervals.
        if (layout.xMax / (m * 60.0) <= 8) {
            xStep = m;
            break;
        }
    }
    for (double x = 0; x <= layout.xMax + 1; x += xStep * 60.0) {
        const wxPoint at = NightsPoint(layout, x, 0);
        dc.SetPen(grid);
        dc.DrawLine(at.x, plot.y, at.x, plot.GetBottom());
        const wxString label = ClockText(curves.fromMinute, x);
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, at.x - extent.x / 2, plot.GetBottom() + 6);
    }
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(plot.x, plot.GetBottom(), plot.GetRight() + 1, plot.GetBottom());
    dc.DrawLine(plot.x, plot.y, plot.x, plot.GetBottom());
    const wxString flowAxis = Formatted(nights_texts::kFlowAxis, Text(curves.flowUnit));
    // Text turned by 90 degrees runs upwards from its starting point, so half its length is added
    // to centre it.
    dc.DrawRotatedText(flowAxis, 8, plot.y + plot.height / 2 + dc.GetTextExtent(flowAxis).x / 2, 90);
    const wxString timeAxis = Text(nights_texts::kTimeAxis);
    dc.DrawText(timeAxis, plot.x + plot.width / 2 - dc.GetTextExtent(timeAxis).x / 2, size.y - 20);

    if (curves.nights.empty()) {
        const wxString none = Text(nights_texts::kNoNights);
        const wxSize extent = dc.GetTextExtent(none);
        dc.DrawText(none, plot.x + (plot.width - extent.x) / 2, plot.y + (plot.height - extent.y) / 2);
        // Leaves the axes with the notice in the middle, and no legend or MNF key.
        return;
    }

    // The curves, then every MNF over them so that none hides under a later curve.
    std::vector<wxPoint> points;
    for (std::size_t k = 0; k < curves.nights.size(); ++k) {
        const NightCurve& night = curves.nights[k];
        points.clear();
        // i runs over x and indexes y too, so y must be at least as long. Values that are not
        // finite are skipped, and the line joins the neighbours straight across the gap.
        for (std::size_t i = 0; i < night.x.size(); ++i)
            if (std::isfinite(night.y[i])) points.push_back(NightsPoint(layout, night.x[i], night.y[i]));
        dc.SetPen(wxPen(NightColour(k), 2));
        if (points.size() > 1)
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        else if (points.size() == 1)
            dc.DrawPoint(points[0]);
    }
    for (std::size_t k = 0; k < curves.nights.size(); ++k) {
        const NightCurve& night = curves.nights[k];
        if (!night.mnfDefined) continue;
        const wxPoint from = NightsPoint(layout, night.mnfFrom, night.mnf);
        const wxPoint to = NightsPoint(layout, night.mnfTo, night.mnf);
        dc.SetPen(wxPen(NightColour(k), 4));
        dc.DrawLine(from, to);
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.SetBrush(wxBrush(NightColour(k)));
        // Both ends of the span have the same flow, so from.y serves for the middle as well.
        dc.DrawCircle((from.x + to.x) / 2, from.y, 5);
    }

    // The legend: a key line and the night's name; the MNF mark last.
    int y = plot.y;
    // row moves y down for the next entry, so a key line or circle must be drawn before row is
    // called for its name.
    auto row = [&](const wxString& name) {
        const wxSize extent = dc.GetTextExtent(name);
        dc.DrawText(name, layout.legendX + 28, y + (kRowHeight - extent.y) / 2);
        y += kRowHeight;
    };
    for (int k = 0; k < layout.legendRows; ++k) {
        dc.SetPen(wxPen(NightColour(static_cast<std::size_t>(k)), 3));
        dc.DrawLine(layout.legendX, y + kRowHeight / 2, layout.legendX + 22, y + kRowHeight / 2);
        row(Text(curves.nights[static_cast<std::size_t>(k)].name));
    }
    const int left = static_cast<int>(curves.nights.size()) - layout.legendRows;
    if (left > 0) row(wxString::Format(Text(nights_texts::kMore), left));
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(layout.legendX + 11, y + kRowHeight / 2, 5);
    row(Text(nights_texts::kMnfKey));
}

bool RenderNightsPicture(const NightCurves& curves, const wxSize& size, ChartFormat format,
                         std::string& bytes, wxString& reason) {
    return RenderDrawing([&](wxDC& dc) { DrawNightsPicture(dc, size, curves); }, size, format, bytes, reason);
}

ChartExportResult WriteNightsPicture(const NightCurves& curves, const wxSize& size, ChartFormat format,
                                     const wxString& path) {
    ChartExportResult result;
    std::string bytes;
    // The reason for a failure goes straight into result.message, and path is not touched until
    // the bytes are complete.
    if (!RenderNightsPicture(curves, size, format, bytes, result.message)) return result;
    return WriteBytesAtomically(bytes, path);
}
