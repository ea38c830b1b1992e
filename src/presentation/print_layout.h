#pragma once

// Where the chart lands on a printed page: the chart window's pixels are
// scaled so that its width fills the page width, and its centre sits on the
// page centre. A page or chart without width draws nothing (scale 0).
struct PrintLayout {
    float scale = 0.0f; // user scale, both directions
    int originX = 0;    // device origin: the page centre
    int originY = 0;
    bool drawsChart = false;
};

PrintLayout LayoutChartOnPage(int pageWidth, int pageHeight, int chartWidth);
