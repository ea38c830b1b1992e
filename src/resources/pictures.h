#pragma once
#include <string_view>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/icon.h>

namespace pmx {

// The SVG text of a built-in picture, or nullptr when there is none of that name.
const char* FindPictureSvg(std::string_view name);

// A built-in picture rendered at the given size; an invalid bitmap when the
// name is unknown, so a missing picture shows as nothing rather than failing.
wxBitmap Picture(std::string_view name, const wxSize& size);

// The same picture as a bundle (for menus and controls that scale).
wxBitmapBundle PictureBundle(std::string_view name, const wxSize& size);

// The application icon (app_icon.svg).
wxIcon AppIcon();

} // namespace pmx
