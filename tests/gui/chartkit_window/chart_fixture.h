#pragma once
#include <functional>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "gui_harness.h"
#include "chartkit/mp_window.h"

// A chart window in a hidden frame that draws at a fixed size into memory
// bitmaps.
class ChartFixture : public ::testing::Test {
public:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "chart test");
        window = new mpWindow(frame, wxID_ANY);
        window->SetOffscreenSize(size);
    }
    void TearDown() override {
        // Layers live in the tests and may be gone already: detach without reading them.
        window->DelAllLayers();
        frame->Destroy();
        gui::PumpEvents();
    }

    wxImage Render() { return Render(*window); }
    wxImage Render(mpWindow& w) {
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            w.RenderTo(dc, size);
        }
        return bitmap.ConvertToImage();
    }

    // Pixel at centre-origin coordinates.
    static wxColour At(const wxImage& img, int x, int y) {
        const int px = x + img.GetWidth() / 2, py = y + img.GetHeight() / 2;
        return wxColour(img.GetRed(px, py), img.GetGreen(px, py), img.GetBlue(px, py));
    }
    static bool IsWhite(const wxColour& c) { return c.Red() == 255 && c.Green() == 255 && c.Blue() == 255; }
    static bool IsBlue(const wxColour& c) { return c.Blue() > 150 && c.Red() < 120 && c.Green() < 120; }
    static bool IsRed(const wxColour& c) { return c.Red() > 150 && c.Blue() < 120 && c.Green() < 120; }
    static bool IsGreyish(const wxColour& c) {
        return !IsWhite(c) && std::abs(c.Red() - c.Green()) < 20 && std::abs(c.Green() - c.Blue()) < 20;
    }
    // Number of pixels in a rectangle (centre origin, inclusive) that satisfy pred.
    static int Count(const wxImage& img, int x0, int y0, int x1, int y1,
                     const std::function<bool(const wxColour&)>& pred) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (pred(At(img, x, y))) ++n;
        return n;
    }

    wxSize size{800, 400};
    wxFrame* frame = nullptr;
    mpWindow* window = nullptr;
};
