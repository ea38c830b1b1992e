#include "drawing/drawing_font.h"

#include <cmath>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <mutex>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#endif

namespace {

// DejaVu Sans: ascender 1901 and descender 483 in 2048 units to the em.
constexpr double kLineSpacing = (1901.0 + 483.0) / 2048.0;
// How far hinting and rounding move a line's measured height.
constexpr int kHintingSlack = 2;

#ifdef _WIN32
// The shipped font files, for this process only (nothing is installed into
// Windows): next to the programs when installed (bin\..\share\pmxflow\fonts)
// or in the build folder (share\pmxflow\fonts beside the programs).
void TakeShippedFonts() {
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    for (const wxString& relative :
         {wxString("..\\share\\pmxflow\\fonts"), wxString("share\\pmxflow\\fonts")}) {
        wxFileName folder = wxFileName::DirName(program.GetPath() + "\\" + relative);
        folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        int taken = 0;
        for (const wchar_t* file : {L"DejaVuSans.ttf", L"DejaVuSans-Bold.ttf"}) {
            const wxString path = folder.GetPath(wxPATH_GET_SEPARATOR) + file;
            if (wxFileName::FileExists(path) && AddFontResourceExW(path.wc_str(), FR_PRIVATE, nullptr) > 0)
                ++taken;
        }
        if (taken > 0) return;
    }
}
#endif

} // namespace

wxFont DrawingFont(int points, bool bold) {
#ifdef _WIN32
    static std::once_flag taken;
    std::call_once(taken, TakeShippedFonts);
#endif
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_SWISS).FaceName(kDrawingFontFace);
    if (bold) info.Bold();
    return wxFont(info);
}

int DrawingLineHeight(int points, int measured) {
    const int own = static_cast<int>(std::ceil(points * 96.0 / 72.0 * kLineSpacing));
    return std::abs(measured - own) <= kHintingSlack ? own : measured;
}

int DrawingLineHeight(wxDC& dc, int points, bool bold) {
    dc.SetFont(DrawingFont(points, bold));
    return DrawingLineHeight(points, dc.GetTextExtent("Ag").y);
}
