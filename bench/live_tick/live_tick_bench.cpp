#include <benchmark/benchmark.h>

#include "wx_bench_main.h"
#include <wx/dcmemory.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "chartkit/mp_window.h"

namespace {

constexpr int kWeek = 7 * 24 * 3600; // one sample a second
const wxSize kSize(800, 500);
MainFrame* gFrame = nullptr;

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
    gFrame->chart->RenderTo(dc, kSize);
}

// What the live timer does after its USB read: one sample appended, the list
// rebuilt, the record shown (the chart takes its vectors) and painted.
void BM_LiveTickAtAWeek(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        gFrame->session.records[0].AddRawSample(250 + i % 50, 320);
        gFrame->RefreshRecordList();
        gFrame->ShowRecord(0);
        Paint();
        ++i;
    }
}

// The parts alone (appending alone would grow the record by millions).
void BM_RefreshRecordListOnly(benchmark::State& state) {
    for (auto _ : state) gFrame->RefreshRecordList();
}
void BM_ShowRecordOnly(benchmark::State& state) {
    for (auto _ : state) gFrame->ShowRecord(0);
}

// The straightforward alternative for scale: copying the record per tick,
// which appending in place avoids.
void BM_CopyRecord(benchmark::State& state) {
    for (auto _ : state) {
        Storage copy = gFrame->session.records[0];
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(BM_LiveTickAtAWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshRecordListOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowRecordOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRecord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWxBenchmarks(
        argc, argv,
        [] {
            gAppSettings = DefaultAppSettings();
            gFrame = new MainFrame("bench", wxDefaultPosition, wxSize(440, 440), MainFrame::Start::Offscreen);
            gFrame->chart->SetOffscreenSize(kSize);
            gFrame->session.records.push_back(LiveRecord(kWeek));
            gFrame->session.records.push_back(LiveRecord(3600));
            gFrame->session.records.push_back(LiveRecord(5400));
            gFrame->RefreshRecordList();
            gFrame->ShowRecord(0);
        },
        [] {
            gFrame->session.workSaved = true;
            gFrame->Destroy();
        });
}
