#pragma once
// The font of the charts, pictures and the field report: DejaVu Sans on
// every system, so that a report or picture made on Windows reads and looks
// as the one made on Linux. Linux has it installed; the Windows programs
// ship it (share\pmxflow\fonts) and take it for themselves on first use.
#include <wx/font.h>

wxFont DrawingFont(int points, bool bold = false);

// The face DrawingFont asks for.
inline constexpr const char* kDrawingFontFace = "DejaVu Sans";
