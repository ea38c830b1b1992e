#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "wx_bench_main.h"
#include <wx/app.h>
#include <wx/dcmemory.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "chartkit/mp_window.h"
#include "window/command_ids.h"

namespace {

constexpr int kWeek = 7 * 24 * 3600; // one sample a second
const wxSize kSize(800, 500);
MainFrame* gFrame = nullptr;

// A week of live recording: a daily demand cycle with noise, pressure
// falling as flow rises, and the running volume.
Storage WeekRecord(const wxString& title, unsigned seed) {
    Storage record("5/06/2011 9:07:03", 1000, 1, 0, 0, 1);
    record.SetPressureUnit(98);
    record.SetTitle(title);
    record.SetFlowTarget(40);
    record.SetNotes("Tjedno mjerenje\nglavni vod");
    record.ReserveSamples(kWeek);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0, 1.5f);
    float volume = 0;
    for (int i = 1; i <= kWeek; ++i) {
        const float t = static_cast<float>(i);
        const float flow = std::max(0.0f, 20 + 15 * std::sin(t / 13751.0f) + noise(rng));
        volume += flow / 60;
        record.AddSample(t, flow, 4.1f - 0.03f * flow + noise(rng) / 50, volume);
    }
    return record;
}

void Paint() {
    wxBitmap bitmap(kSize, 24);
    wxMemoryDC dc(bitmap);
    gFrame->chart->RenderTo(dc, kSize);
}

void Press(int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    gFrame->ProcessWindowEvent(press);
}

// Back to flow mode, with or without the pressure overlay.
void FlowMode(bool overlay) {
    if (!gFrame->chartState.flowMode) Press(ID_FLOW_MODE);
    if (gFrame->chartState.pressure != overlay) Press(ID_PRESSURE_MODE);
}

// Selecting a row: the other of the two week records each time.
void BM_ShowRecordAndPaint(benchmark::State& state) {
    FlowMode(state.range(0) != 0);
    int index = 0;
    for (auto _ : state) {
        gFrame->ShowRecord(index);
        Paint();
        index = 1 - index;
    }
}

// One mode button and one paint, round the five charts.
void BM_ModeSwitchAndPaint(benchmark::State& state) {
    FlowMode(false);
    gFrame->ShowRecord(0);
    const int cycle[] = {ID_PRESSURE_MODE, ID_VOLUME_MODE,   ID_PRESSURE_MODE, ID_FLOW_MODE,
                         ID_FLOW_MODE,     ID_PRESSURE_MODE, ID_PRESSURE_MODE, ID_FLOW_MODE};
    std::size_t step = 0;
    for (auto _ : state) {
        Press(cycle[step]);
        Paint();
        step = (step + 1) % std::size(cycle);
    }
}

// ShowRecord alone.
void BM_ShowRecordOnly(benchmark::State& state) {
    FlowMode(state.range(0) != 0);
    int index = 0;
    for (auto _ : state) {
        gFrame->ShowRecord(index);
        index = 1 - index;
    }
}

// The paint alone, for scale.
void BM_PaintOnly(benchmark::State& state) {
    FlowMode(state.range(0) != 0);
    gFrame->ShowRecord(0);
    for (auto _ : state) Paint();
}

BENCHMARK(BM_ShowRecordAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowRecordOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeSwitchAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWxBenchmarks(
        argc, argv,
        [] {
            gAppSettings = DefaultAppSettings();
            gFrame = new MainFrame("bench", wxDefaultPosition, wxSize(440, 440), MainFrame::Start::Offscreen);
            gFrame->chart->SetOffscreenSize(kSize);
            gFrame->session.records.push_back(WeekRecord("Tjedan 1", 1));
            gFrame->session.records.push_back(WeekRecord("Tjedan 2", 2));
            gFrame->RefreshRecordList();
        },
        [] {
            gFrame->session.workSaved = true;
            gFrame->Destroy();
        });
}
