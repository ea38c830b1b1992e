#pragma once
#include <cstddef>
#include <functional>

#include <wx/dc.h>

#include "chartkit/m4_reduction.h"
#include "chartkit/series_store.h"

// Drawing of a curve's points with the pen already set on the device context.

// Every segment with its own line (the first point as a line to itself).
// A sample that is not a finite number breaks the line: it is left out, and
// the next one starts anew.
void DrawEverySegment(wxDC& dc, const float* xs, const float* ys, std::size_t n, const CurvePixelMapping& m);

// The points of a stored series: polyline when continuous, otherwise each
// point as a dot (a zero-length line for pens wider than one pixel). A
// continuous series with sorted times is reduced per pixel column over the
// chart width (centred on the origin) and looks the same as drawing every
// segment; other series take the plain path.
void DrawStoredCurve(wxDC& dc, const SeriesStore& store, const CurvePixelMapping& m, int chartWidth,
                     bool continuous);

// The same for points delivered one by one (series without a store).
void DrawIteratedCurve(wxDC& dc, const std::function<bool(double&, double&)>& next,
                       const CurvePixelMapping& m, bool continuous);
