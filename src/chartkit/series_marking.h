#pragma once
#include <cstddef>
#include <functional>

#include <wx/dc.h>
#include <wx/string.h>

#include "chartkit/m4_reduction.h"

class mpLayer;
class mpWindow;

// Pieces of a series' drawing that both series kinds share: the mapping they
// draw with, the key line, the measuring cross-hair and marker square, and
// the measured-point event.

CurvePixelMapping PrimaryCurveMapping(const mpWindow& w);
CurvePixelMapping SecondaryCurveMapping(const mpWindow& w);

// Key line 55 to 75 pixels from the left edge, `row` pixels below the top edge.
void DrawKeyLine(wxDC& dc, const mpWindow& w, int row);

// The pointer's pixel column (centre origin) and the value under it.
int PointerColumn(const mpWindow& w);

// Grey lines through (column, row) across the whole chart area; leaves the
// grey pen selected.
void DrawCrossHair(wxDC& dc, const mpWindow& w, int column, int row);

// 10 x 10 outlined square centred on (x, y) in the current pen and the
// window's background brush.
void DrawMarkerSquare(wxDC& dc, const mpWindow& w, int x, int y);

// The part of the chart curves may draw on: right of the left axis, left of
// the right axis when one is shown, above the time axis and below the
// title rows (centre-origin pixels, right and bottom exclusive).
wxRect PlotArea(const mpWindow& w);

// A marked sample can be drawn where both its values are finite numbers.
bool MarkableSample(double x, double y);

// Sends EVT_SERIES_MEASURED through the window's event handler at once.
void RaiseSeriesMeasured(mpWindow& w, mpLayer& series, const wxString& text, int which);

// Nearest point in x by reading `count` points through `next` (smallest
// distance, lowest index on ties), then fetching it with `getXYZ`.
bool FindNearestByIteration(std::size_t count, const std::function<bool(double&, double&)>& next,
                            const std::function<bool(std::size_t, double&, double&, double&)>& getXYZ,
                            double xValue, double& x, double& y, double& z);
