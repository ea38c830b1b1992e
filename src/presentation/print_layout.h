#pragma once

// Where the chart lands on a printed page. Lengths are in the page's logical
// units (what the printout maps one screen pixel to); the chart keeps its
// on-screen proportions and is as large as fits in the area given, at its
// top and centred across it. A chart or area without size draws nothing
// (scale 0).
struct ChartPlacement {
    double scale = 0.0;                  // chart pixels to logical units, both directions
    double centreX = 0.0, centreY = 0.0; // where the chart's centre goes
    double width = 0.0, height = 0.0;    // the chart's size on the page
    bool drawsChart = false;
};

ChartPlacement PlaceChartInArea(double left, double top, double width, double height, int chartWidth,
                                int chartHeight);

// Millimetres to logical units when one logical unit is one screen pixel of
// pixelsPerInch.
double MillimetresToUnits(double millimetres, double pixelsPerInch);
