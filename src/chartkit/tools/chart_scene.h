#pragma once
#include <memory>

#include <wx/bitmap.h>

#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_fxy_vector_pelk.h"
#include "chartkit/mp_info_legend.h"
#include "chartkit/mp_info_text_box.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_scale_y_pelk.h"
#include "chartkit/mp_window.h"

// A sample dual-axis chart as the main window composes one: flow against
// time on the left axis with its target line, pressure on the right axis,
// legend and note box. Used to look at what the kit draws.
struct ChartScene {
    explicit ChartScene(wxWindow* parent);

    // An hour of samples, one every `intervalSeconds`.
    void SetSampleData(double intervalSeconds = 5.0);
    // Draws at the given size; the first pass marks a pressure point with
    // the secondary tool, the second a flow point with the primary tool
    // (cross-hair shown) at the same pointer column.
    wxBitmap Render(const wxSize& size, int pointerX);

    mpWindow* window;
    mpScaleX timeAxis{"Vrijeme (h:m:s)", 2, true, true};
    mpScaleY flowAxis{"Protok (litra/min)", 2, true, true};
    mpScaleYPelk pressureAxis{"Tlak (bar)", 5, true};
    mpFXYVector flow;
    mpFXYVector target;
    mpFXYVectorPelk pressure;
    mpInfoLegend legend{wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH};
    mpInfoTextBox notes{wxRect(200, 20, 40, 40), wxTRANSPARENT_BRUSH};
};
