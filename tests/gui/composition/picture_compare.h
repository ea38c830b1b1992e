#pragma once
// Pictures compared by what they show: vector drawings are rasterised by
// librsvg and poppler and held against the PNG of the same chart.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

namespace picture {

// The chart's inks, told apart with room for anti-aliasing.
enum class Ink { Blue, Red, Green, Dark };

inline bool IsInk(const unsigned char* p, Ink ink) {
    const int r = p[0], g = p[1], b = p[2];
    switch (ink) {
    case Ink::Blue:
        return b >= 160 && r <= 110 && g <= 110;
    case Ink::Red:
        return r >= 160 && g <= 110 && b <= 110;
    case Ink::Green:
        return g >= 160 && r <= 110 && b <= 110;
    case Ink::Dark:
        return r + g + b < 240;
    }
    return false;
}

inline const char* InkName(Ink ink) {
    switch (ink) {
    case Ink::Blue:
        return "blue";
    case Ink::Red:
        return "red";
    case Ink::Green:
        return "green";
    case Ink::Dark:
        return "dark";
    }
    return "";
}

struct InkStats {
    long count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    std::vector<bool> columns; // columns with any of the ink
};

inline InkStats Stats(const wxImage& img, Ink ink, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    InkStats s;
    if (x1 < 0) x1 = img.GetWidth();
    if (y1 < 0) y1 = img.GetHeight();
    s.columns.assign(static_cast<std::size_t>(img.GetWidth()), false);
    const unsigned char* data = img.GetData();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsInk(data + 3 * (static_cast<std::size_t>(y) * img.GetWidth() + x), ink)) {
                ++s.count;
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
                s.top = std::min(s.top, y);
                s.bottom = std::max(s.bottom, y);
                s.columns[static_cast<std::size_t>(x)] = true;
            }
    return s;
}

// Runs a shell command; true when it exits with 0.
inline bool Run(const std::string& command) {
    const int raw = std::system(command.c_str());
    return raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The same size and every pixel the same.
inline bool SamePicture(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    return std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// How often what occurs in text (in a drawing's or a command's text).
inline std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// An SVG drawn by librsvg at width x height on white.
inline wxImage RasteriseSvg(const std::filesystem::path& svg, int width, int height) {
    const std::filesystem::path png = svg.string() + ".rsvg.png";
    wxImage img;
    if (Run("rsvg-convert -b white -w " + std::to_string(width) + " -h " + std::to_string(height) + " " +
            Quote(svg) + " -o " + Quote(png)))
        img.LoadFile(png.string(), wxBITMAP_TYPE_PNG);
    return img;
}

// One page of a PDF drawn by poppler at dpi.
inline wxImage RasterisePdf(const std::filesystem::path& pdf, int dpi, int page = 1) {
    const std::filesystem::path stem = pdf.string() + ".poppler";
    wxImage img;
    if (Run("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
            std::to_string(page) + " " + Quote(pdf) + " " + Quote(stem)))
        img.LoadFile(stem.string() + ".png", wxBITMAP_TYPE_PNG);
    return img;
}

// What a shell command writes on stdout.
inline std::string CommandOutput(const std::string& command) {
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, got);
        pclose(out);
    }
    return text;
}

// The text poppler extracts from a PDF (what a reader can search and copy).
inline std::string PdfText(const std::filesystem::path& pdf) {
    return CommandOutput("pdftotext -enc UTF-8 " + Quote(pdf) + " -");
}

// Expects drawn to show what reference shows: each ink over the same
// extent, in every column where the reference has it, and in about the
// same amount; the dark ink (texts, axes) about the same in each cell of a
// coarse grid, so that a missing title or axis shows.
inline void ExpectSameChart(const wxImage& reference, const wxImage& drawn) {
    ASSERT_TRUE(reference.IsOk());
    ASSERT_TRUE(drawn.IsOk());
    ASSERT_EQ(drawn.GetSize(), reference.GetSize());
    for (Ink ink : {Ink::Blue, Ink::Red, Ink::Green, Ink::Dark}) {
        SCOPED_TRACE(InkName(ink));
        const InkStats want = Stats(reference, ink), got = Stats(drawn, ink);
        if (want.count == 0) { // not on this chart: not in the drawing either
            EXPECT_LT(got.count, 10);
            continue;
        }
        ASSERT_GT(got.count, 0);
        EXPECT_NEAR(got.left, want.left, 4);
        EXPECT_NEAR(got.right, want.right, 4);
        EXPECT_NEAR(got.top, want.top, 4);
        EXPECT_NEAR(got.bottom, want.bottom, 4);
        const double share = static_cast<double>(got.count) / static_cast<double>(want.count);
        EXPECT_GT(share, 0.6);
        EXPECT_LT(share, 1.6);
        // Coverage in bands of columns: wide enough for a dash pattern that
        // starts elsewhere, narrow enough to show a curve with gaps.
        constexpr std::size_t kBand = 24;
        long covered = 0, wanted = 0;
        for (std::size_t band = 0; band < want.columns.size(); band += kBand) {
            const std::size_t end = std::min(want.columns.size(), band + kBand);
            const auto any = [&](const std::vector<bool>& c) {
                return std::find(c.begin() + band, c.begin() + end, true) != c.begin() + end;
            };
            if (!any(want.columns)) continue;
            ++wanted;
            if (any(got.columns)) ++covered;
        }
        // An info box drawn over a line a pixel higher or lower may hide a
        // few bands of it.
        EXPECT_GE(covered, wanted * 8 / 10)
            << covered << " of " << wanted << " bands of " << kBand << " columns";
    }
    constexpr int kCells = 4;
    const int cw = reference.GetWidth() / kCells, ch = reference.GetHeight() / kCells;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            const long want =
                Stats(reference, Ink::Dark, cx * cw, cy * ch, (cx + 1) * cw, (cy + 1) * ch).count;
            const long got = Stats(drawn, Ink::Dark, cx * cw, cy * ch, (cx + 1) * cw, (cy + 1) * ch).count;
            EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want),
                        0.5 * static_cast<double>(want) + 30)
                << "dark ink in cell " << cx << "," << cy;
        }
}

} // namespace picture
