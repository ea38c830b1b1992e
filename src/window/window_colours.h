#pragma once
#include <wx/colour.h>

// Background of the main window, the tips dialog and the picture buttons.
inline wxColour WindowBackground() { return wxColour(236, 233, 216); }
