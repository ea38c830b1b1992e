#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "analysis/pressure_changes.h"
#include "analysis/record_analysis.h"

namespace {

// n samples at one second from 5 March 2026 00:00: a daily flow profile
// with a night minimum, pressure that dips now and then.
struct Samples {
    std::vector<float> times, flows, pressures, volumes;
    explicit Samples(std::size_t n) : times(n), flows(n), pressures(n), volumes(n) {
        float volume = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double hour = std::fmod(static_cast<double>(i + 1) / 3600.0, 24.0);
            times[i] = static_cast<float>(i + 1);
            flows[i] = static_cast<float>(20 + 15 * std::sin((hour - 9) / 24 * 2 * M_PI) + (i % 13) * 0.37);
            pressures[i] = static_cast<float>(3.2 + 0.8 * std::cos(static_cast<double>(i) / 900.0) -
                                              (i % 5000 < 30 ? 1.5 : 0));
            volume += flows[i] / 60.0f;
            volumes[i] = volume;
        }
    }
};

const std::int64_t kStart = 20517LL * 86400; // 2026-03-05 00:00

// Every option on: leakage per connection and per km from zone pressures,
// pressure events, steps and changes.
AnalysisOptions Options() {
    AnalysisOptions o;
    o.lowPressure = 2.0;
    o.pressureStep = 1.0;
    o.nightUse = 0.5;
    o.n1 = 1.15;
    o.azpOffset = 4;
    o.properties = 150;
    o.connections = 120;
    o.mainsKm = 3.5;
    o.pressureChange = 1.0;
    o.withinS = 60;
    return o;
}

const Samples& Data(std::size_t n) {
    static const Samples week(604800);
    if (n == week.times.size()) return week;
    static const Samples large(10000000);
    return large;
}

void BM_Analysis(benchmark::State& state) {
    const Samples& s = Data(static_cast<std::size_t>(state.range(0)));
    const AnalysisOptions o = Options();
    for (auto _ : state) {
        RecordAnalysis a = AnalyseSamples(s.times, s.flows, s.pressures, s.volumes, 1.0, kStart, o);
        benchmark::DoNotOptimize(a);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Analysis)->Arg(604800)->Arg(10000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The straightforward minimum night flow on the week: every candidate hour
// of every night summed afresh (O(n·A)), to show what the sliding sum saves.
void BM_NightFlowSummedAfresh(benchmark::State& state) {
    const Samples& s = Data(604800);
    const double from = 2 * 3600, to = 4 * 3600, average = 3600;
    for (auto _ : state) {
        double lowest = 1e300;
        for (std::size_t i = 0; i < s.times.size(); ++i) {
            const double clock = std::fmod(kStart + static_cast<double>(s.times[i]), 86400.0);
            if (clock < from || clock + average > to) continue;
            double sum = 0;
            std::size_t k = i;
            for (; k < s.times.size() && s.times[k] < s.times[i] + average; ++k) sum += s.flows[k];
            lowest = std::min(lowest, sum / static_cast<double>(k - i));
        }
        benchmark::DoNotOptimize(lowest);
    }
}
BENCHMARK(BM_NightFlowSummedAfresh)->Unit(benchmark::kMillisecond);

// The straightforward pressure changes on the week: every sample's window
// scanned afresh for its least and greatest (O(n·T)), against the sliding
// minimum and maximum.
void BM_PressureChangesScannedAfresh(benchmark::State& state) {
    const Samples& s = Data(604800);
    const double within = 60, change = 1.0;
    for (auto _ : state) {
        std::size_t members = 0;
        for (std::size_t i = 0; i < s.times.size(); ++i) {
            float low = s.pressures[i], high = s.pressures[i];
            for (std::size_t j = i; j-- > 0 && s.times[j] >= s.times[i] - within;) {
                low = std::min(low, s.pressures[j]);
                high = std::max(high, s.pressures[j]);
            }
            members += (s.pressures[i] - low >= change) + (high - s.pressures[i] >= change);
        }
        benchmark::DoNotOptimize(members);
    }
}
BENCHMARK(BM_PressureChangesScannedAfresh)->Unit(benchmark::kMillisecond);

void BM_PressureChanges(benchmark::State& state) {
    const Samples& s = Data(604800);
    for (auto _ : state) {
        PressureChanges c = FindPressureChanges(s.times, s.pressures, 1.0, 60, kStart);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_PressureChanges)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
