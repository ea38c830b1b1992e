#pragma once
// The font of the charts, pictures and the field report: DejaVu Sans on
// every system, so that a report or picture made on Windows reads and looks
// as the one made on Linux. Linux has it installed; the Windows programs
// ship it (share\pmxflow\fonts) and take it for themselves on first use.
#include <wx/dc.h>
#include <wx/font.h>

wxFont DrawingFont(int points, bool bold = false);

// The face DrawingFont asks for.
inline constexpr const char* kDrawingFontFace = "DejaVu Sans";

// The height of a line of DrawingFont(points, bold) in dc, in the 96 pixels
// an inch that the report and pictures are laid out in; dc is left with
// that font. Each system's text measure rounds the font's hinted height its
// own way; where it is within a pixel or two of the font's own figure, that
// figure is taken, so that a page lays out alike on every system. A dc of
// another scale keeps its own measure.
int DrawingLineHeight(wxDC& dc, int points, bool bold = false);
// The choice itself, for a line measured as measured pixels.
int DrawingLineHeight(int points, int measured);
