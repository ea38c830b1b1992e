#pragma once
#include <memory>
#include <vector>

#include <wx/gdicmn.h>

#include "chartkit/mp_window.h"
#include "drawing/chart_composer.h"
#include "records/storage.h"
#include "settings/app_settings.h"

// The main window's chart, drawing only (no window), and the records of its
// list: what the benchmarks of showing and live ticking drive.
struct DrawnChart {
    std::unique_ptr<mpWindow> chart = std::make_unique<mpWindow>();
    ChartLayers layers;
    ChartState state;
    std::unique_ptr<ChartComposer> composer;
    std::vector<Storage> records;

    explicit DrawnChart(const wxSize& size) {
        chart->SetOffscreenSize(size);
        composer = std::make_unique<ChartComposer>(*chart, layers, state);
        state.flowMode = true;
        composer->Rebuild();
    }
    ~DrawnChart() { chart->DelAllLayers(); }
    void Show(int index) {
        composer->ShowRecord(records[index], gAppSettings.flowUnit, gAppSettings.absoluteTime);
    }
};
