#pragma once
// A record's whole chart composed as the main window composes it, on a chart
// that only draws (no window), at a size of its own: what pmxflow-cli render
// draws, and the field report's chart from both front ends, whatever the
// window's zoom.
#include <memory>

#include <wx/gdicmn.h>

#include "drawing/chart_layers.h"

class ChartComposer;
class Storage;
class mpWindow;

// The field report's chart: landscape, its texts readable at the page's width.
inline constexpr int kReportChartWidth = 800, kReportChartHeight = 500;

class RecordChart {
public:
    // mode: the window's modes (flow, volume, pressure) and line settings;
    // measuring marks and the nights layer are left out. croatianForms: dates
    // and numbers as the field report writes them (27.3.2025., 2,5).
    RecordChart(const Storage& record, const ChartState& mode, int flowUnitSelection, bool absoluteTime,
                wxSize size, bool croatianForms = false);
    ~RecordChart();
    RecordChart(const RecordChart&) = delete;
    RecordChart& operator=(const RecordChart&) = delete;

    mpWindow& Chart() const { return *m_chart; }

private:
    std::unique_ptr<mpWindow> m_chart;
    ChartLayers m_layers;
    ChartState m_state;
    std::unique_ptr<ChartComposer> m_composer;
};
