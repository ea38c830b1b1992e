#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "drawn_chart.h"
#include "wx_bench_main.h"
#include <wx/dcmemory.h>

#include "chartkit/mp_window.h"
#include "drawing/chart_composer.h"
#include "records/storage.h"
#include "presentation/record_list_texts.h"
#include "settings/app_settings.h"

namespace {

constexpr int kWeek = 7 * 24 * 3600; // one sample a second
const wxSize kSize(800, 500);

// The chart, and the texts of every row of the record list (what its
// refresh works out).
struct ListedChart : DrawnChart {
    ListedChart() : DrawnChart(kSize) {}
    void ListTexts() {
        for (const Storage& record : records)
            benchmark::DoNotOptimize(RecordRow(record, record.GetFlowUnit()));
    }
};
ListedChart* gChart = nullptr;

// A live record a week long, with two downloaded records below it.
Storage LiveRecord(int samples) {
    Storage record("14/05/2024 09:05:07", 1000, 1, 0, 0, 1);
    record.SetCalibration(25, 17, 50, 'b');
    record.SetTitle(L"Uživo 3");
    record.ReserveSamples(samples);
    for (int i = 0; i < samples; ++i) record.AddRawSample(200 + (i * 7919) % 300, 300 + (i * 104729) % 200);
    return record;
}

void Paint() {
    wxBitmap bitmap(kSize, 24);
    wxMemoryDC dc(bitmap);
    gChart->chart->RenderTo(dc, kSize);
}

// What the live timer does after its USB read: one sample appended, the
// list's texts worked out again, the record shown (the chart takes its
// vectors) and painted.
void BM_LiveTickAtAWeek(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        gChart->records[0].AddRawSample(250 + i % 50, 320);
        gChart->ListTexts();
        gChart->Show(0);
        Paint();
        ++i;
    }
}

// The parts alone (appending alone would grow the record by millions).
void BM_ListTextsOnly(benchmark::State& state) {
    for (auto _ : state) gChart->ListTexts();
}
void BM_ShowRecordOnly(benchmark::State& state) {
    for (auto _ : state) gChart->Show(0);
}

// The straightforward alternative for scale: copying the record per tick,
// which appending in place avoids.
void BM_CopyRecord(benchmark::State& state) {
    for (auto _ : state) {
        Storage copy = gChart->records[0];
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(BM_LiveTickAtAWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTextsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowRecordOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRecord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWxBenchmarks(
        argc, argv,
        [] {
            gAppSettings = DefaultAppSettings();
            gChart = new ListedChart;
            gChart->records.push_back(LiveRecord(kWeek));
            gChart->records.push_back(LiveRecord(3600));
            gChart->records.push_back(LiveRecord(5400));
            gChart->Show(0);
        },
        [] { delete gChart; });
}
