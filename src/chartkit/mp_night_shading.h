#pragma once
#include <vector>

#include "chartkit/mp_layer.h"

// Shades time spans (night windows) behind the curves and marks a level
// over part of each (the minimum night flow over its averaging span). Has no
// bounding box: it never changes what fitting shows. Off the chart, it costs
// nothing; on it, one rectangle and one line per span in view.
class mpNightShading : public mpLayer {
public:
    struct Span {
        double from = 0, to = 0; // x values (elapsed seconds)
        bool marked = false;     // a level to mark
        double level = 0;        // y value on the primary scale
        double markFrom = 0, markTo = 0;
    };

    mpNightShading();
    void SetSpans(std::vector<Span> spans) { m_spans = std::move(spans); }
    const std::vector<Span>& GetSpans() const { return m_spans; }
    // Marks drawn (the primary scale holds flow) or shading only.
    void SetMarksShown(bool shown) { m_marksShown = shown; }
    bool GetMarksShown() const { return m_marksShown; }

    bool HasBBox() override { return false; }
    void Plot(wxDC& dc, mpWindow& w) override;

private:
    std::vector<Span> m_spans;
    bool m_marksShown = true;
};
