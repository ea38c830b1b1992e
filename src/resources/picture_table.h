#pragma once
#include <cstddef>

namespace pmx {

// One picture compiled into the program: its name (the SVG file name without
// ".svg") and its SVG text.
struct PictureSource {
    const char* name;
    const char* svg;
};

extern const PictureSource kPictureTable[];
extern const std::size_t kPictureCount;

} // namespace pmx
