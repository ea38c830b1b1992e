#pragma once
// The nights of records side by side on one clock axis, from the night
// window's start to its end: one curve per night in its own colour, named
// in the legend, each minimum night flow marked over its averaging span.
// A plain drawing on any device context; the picture files come from the
// chart's writers.
#include <string>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "analysis/night_curves.h"
#include "drawing/chart_export.h"

// Where the picture puts things at a size.
struct NightsLayout {
    wxRect plot;        // the curves' area
    double yMax = 1;    // flow at the plot's top (0 at its bottom)
    double xMax = 1;    // seconds from the window's start at its right edge
    int legendX = 0;    // left edge of the legend
    int legendRows = 0; // nights named (the rest counted in one row)
};
NightsLayout LayoutNightsPicture(const NightCurves& curves, const wxSize& size);
// The picture's point of (seconds from the window's start, flow).
wxPoint NightsPoint(const NightsLayout& layout, double x, double y);
// The colour of night k (a few, then again from the first).
wxColour NightColour(std::size_t k);

void DrawNightsPicture(wxDC& dc, const wxSize& size, const NightCurves& curves);

bool RenderNightsPicture(const NightCurves& curves, const wxSize& size, ChartFormat format,
                         std::string& bytes, wxString& reason);
// Written atomically: on failure the old file (or none) stays.
ChartExportResult WriteNightsPicture(const NightCurves& curves, const wxSize& size, ChartFormat format,
                                     const wxString& path);
