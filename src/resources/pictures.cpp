/*
 * Looks a name up in the compiled-in SVG table and renders what it finds; a miss travels on as
 * null, then an invalid bundle, then an invalid bitmap or icon, with no error raised.
 */
#include "resources/pictures.h"
#include "resources/picture_table.h"

namespace pmx {

const char* FindPictureSvg(std::string_view name) {
    // A linear scan: of two equal names the first one wins.
    for (std::size_t i = 0; i < kPictureCount; ++i)
        if (name == kPictureTable[i].name) return kPictureTable[i].svg;
    return nullptr;
}

wxBitmapBundle PictureBundle(std::string_view name, const wxSize& size) {
    const char* svg = FindPictureSvg(name);
    if (!svg) return wxBitmapBundle();
    return wxBitmapBundle::FromSVG(svg, size);
}

wxBitmap Picture(std::string_view name, const wxSize& size) {
    wxBitmapBundle bundle = PictureBundle(name, size);
    if (!bundle.IsOk()) return wxBitmap();
    return bundle.GetBitmap(size);
}

wxIcon AppIcon() {
    wxIcon icon;
    wxBitmap bitmap = Picture("app_icon", wxSize(48, 48));
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

} // namespace pmx
