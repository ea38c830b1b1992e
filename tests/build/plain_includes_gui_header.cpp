// Compiled as plain code by the test beside it: must not build. wx/bitmap.h
// is a GUI header that would otherwise compile as wxBase code.
#include <wx/string.h>
#include <wx/bitmap.h>

int PlainGuardProbe() { return 0; }
