/*
 * Times drawing a flow record as a line chart into an off-screen bitmap, once through mpFXYVector
 * and once through EverySegmentSeries, over the same samples. Each paint benchmark takes a cached
 * record, loads its series and builds a Chart before the timed loop, so the loop holds painting
 * alone. The data must be set before the Chart exists, because its constructor fits the view to
 * the layers. A third benchmark times SetData without a chart.
 */
#include <cmath>
#include <map>
#include <random>

#include <benchmark/benchmark.h>

#include "wx_bench_main.h"
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_window.h"
#include "tools/every_segment_series.h"

namespace {

struct Samples {
    std::vector<float> times, flows;
};

// A week-like live record: one sample a second, a daily demand cycle and noise.
const Samples& RecordOf(std::size_t n) {
    // Benchmark functions can be entered several times per size, so each record is generated once;
    // map nodes stay put, keeping returned references valid as sizes are added.
    static std::map<std::size_t, Samples> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    Samples s;
    s.times.resize(n);
    s.flows.resize(n);
    std::mt19937 rng(42);
    std::normal_distribution<float> noise(0, 1.5f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i);
        s.times[i] = t;
        // One cycle is 2π × 13751 ≈ 86,400 samples, a day at one a second.
        s.flows[i] = 20 + 12 * std::sin(t / 13751.0f) + noise(rng);
    }
    return cache.emplace(n, std::move(s)).first->second;
}

const wxSize kSize(800, 400);
// Parent of each chart's window, so it must be set before a Chart is built.
wxFrame* gFrame = nullptr;

class Chart {
public:
    explicit Chart(mpLayer& series) : window(new mpWindow(gFrame, wxID_ANY)), bitmap(kSize) {
        const wxFont bold(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
        timeAxis.SetFont(bold);
        flowAxis.SetFont(bold);
        series.SetPen(wxPen(wxColour(0, 0, 255), 2));
        series.SetContinuity(true);
        window->SetOffscreenSize(kSize);
        window->SetMarginBottom(35);
        window->AddLayer(&timeAxis);
        window->AddLayer(&flowAxis);
        window->AddLayer(&series);
        window->Fit();
    }
    ~Chart() {
        // The axes are members and the series is the caller's, so the window lets go of them
        // before any is destroyed.
        window->DelAllLayers();
        window->Destroy();
    }
    void Paint() {
        wxMemoryDC dc(bitmap);
        window->RenderTo(dc, kSize);
    }

private:
    mpScaleX timeAxis{"Vrijeme (h:m:s)", 2, true, false};
    mpScaleY flowAxis{"Protok (litra/min)", 2, true, false};
    mpWindow* window;
    wxBitmap bitmap;
};

void BM_PaintReduced(benchmark::State& state) {
    const Samples& s = RecordOf(static_cast<std::size_t>(state.range(0)));
    mpFXYVector series;
    series.SetData(s.times, s.flows);
    Chart chart(series);
    for (auto _ : state) chart.Paint();
}

void BM_PaintEverySegment(benchmark::State& state) {
    const Samples& s = RecordOf(static_cast<std::size_t>(state.range(0)));
    EverySegmentSeries series;
    series.SetData(s.times, s.flows);
    Chart chart(series);
    for (auto _ : state) chart.Paint();
}

void BM_SetData(benchmark::State& state) {
    const Samples& s = RecordOf(static_cast<std::size_t>(state.range(0)));
    mpFXYVector series;
    for (auto _ : state) series.SetData(s.times, s.flows);
}

BENCHMARK(BM_PaintReduced)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintEverySegment)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Fixed at one pass, so the library doesn't choose the repeat count at this size.
BENCHMARK(BM_PaintEverySegment)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetData)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWxBenchmarks(
        argc, argv, [] { gFrame = new wxFrame(nullptr, wxID_ANY, "bench"); }, [] { gFrame->Destroy(); });
}
