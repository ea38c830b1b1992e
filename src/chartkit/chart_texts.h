#pragma once
#include <wx/string.h>

// Number texts of the axes, the legend and the measuring events, and the
// rules that keep axis labels from crowding.

// Decimals that show a tick value of step 5^exponent exactly: none from 1
// on, then one per halving of the power of five (0.2: 1, 0.04: 2, ...).
int TickDecimals(int tickExponent);
// Left value axis: no decimals for steps of 5 and more (exponent >= 1), one
// for a step of 1, and as many as finer steps need.
wxString LeftAxisLabel(double value, int tickExponent);
// Right value axis: one decimal, or as many as finer steps need.
wxString RightAxisLabel(double value, int tickExponent);
// A number's label with the decimal comma when comma is set.
wxString CroatianNumber(wxString label, bool comma);
// Legend value: " %.2f " below 30, " %.0f " from 30 on.
wxString LegendValueText(double value);
// EVT_SERIES_MEASURED texts: "x y" for a primary-axis series, "y " for the secondary one.
wxString PrimaryMeasuredText(double x, double y);
wxString SecondaryMeasuredText(double y);
// The text before the first blank (all of it when there is none).
wxString FirstWord(const wxString& text);

// Time-axis labels: a label fits when its left end is more than 10 pixels
// right of the right end of the last label drawn.
constexpr int kNoLabelRightEnd = -65535;
inline bool TimeLabelFits(int left, int lastRight) { return left > lastRight + 10; }
// Value-axis labels (drawn bottom up): a label fits when its bottom stays 4
// pixels above the top of the last label drawn. Ticks are 26 to 128 pixels
// apart, so with labels of one line every tick keeps its number.
constexpr int kNoLabelTop = 65536;
inline bool ValueLabelFits(int top, int height, int lastTop) { return top + height + 4 <= lastTop; }

// Axis labels shrink to fit beside their axis's title, never below this.
constexpr double kSmallestLabelPoints = 5.0;

// Added to a curve's title while the moving average smooths it.
extern const char* const kSmoothedMark;
