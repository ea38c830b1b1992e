#pragma once
// A site's trend as a chart: the minimum night flow and the net night flow
// per night over months, the rolling median with the band up to where a
// night is flagged, and the flagged nights marked. The archive view shows it
// in its window (zoom and pan as the main chart); pmxflow-cli draws it off
// screen for a picture.
#include <memory>
#include <vector>

#include <wx/gdicmn.h>

#include "archive/site_archive.h"

class mpLayer;
class mpWindow;

// What flags a night: above median + max(10 % of it, 3 MADs).
double TrendFlagLevel(const TrendNight& night);

// The trend's layers on a chart. The chart does not own them: this object
// takes them off again when it goes.
class TrendChartLayers {
public:
    explicit TrendChartLayers(mpWindow& chart);
    ~TrendChartLayers();
    TrendChartLayers(const TrendChartLayers&) = delete;
    TrendChartLayers& operator=(const TrendChartLayers&) = delete;

    // Shows the trend (values in flowUnit, 0..3), fitted to the chart.
    void Show(const std::vector<TrendNight>& trend, int flowUnit);

private:
    mpWindow& m_chart;
    std::vector<std::unique_ptr<mpLayer>> m_layers;
};

// The trend on a chart that only draws, at its own size (pictures).
class TrendChart {
public:
    TrendChart(const std::vector<TrendNight>& trend, int flowUnit, wxSize size);
    ~TrendChart();
    mpWindow& Chart() const { return *m_chart; }

private:
    std::unique_ptr<mpWindow> m_chart;
    std::unique_ptr<TrendChartLayers> m_layers;
};
