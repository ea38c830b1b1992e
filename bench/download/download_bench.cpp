// A full memory is one event whose samples reach the table: 1,024 sample
// chunks besides the version, block and table reads. Here the "transfer" is
// the stand-in's simulated meter, far cheaper than a USB round trip, so the
// ratio to the bare loop is a strict upper bound of our own share.
#include <benchmark/benchmark.h>

#include <vector>

#include <usb.h>

#include "meter/meter_download.h"
#include "sim/meter/meter_image.h"
#include "sim/usb_standin/standin_bus.h"

namespace {
constexpr std::uint32_t kFullSamples = (0x1FFFF - 9 - 41) / 3; // 43,668

ImagePlan FullPlan() {
    ImagePlan plan;
    plan.events = {{{2024, 5, 13, 6, 45, 10}, kFullSamples}};
    return plan;
}

struct Setup {
    Setup() : meter(clock, *BuildImage(FullPlan(), nullptr), SimulatedMeter::Options{}) {
        standin::Bus::Get().Reset();
        standin::Bus::Get().SetRecording(false);
        standin::Bus::Get().AttachMeter(1, meter);
    }
    ~Setup() { standin::Bus::Get().Reset(); }
    ManualClock clock;
    SimulatedMeter meter;
};

constexpr int kTransfers = 3 + (3 * kFullSamples + 127) / 128; // version, block, table, samples

void PerTransfer(benchmark::State& state) {
    state.counters["transfer"] =
        benchmark::Counter(static_cast<double>(kTransfers) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DownloadFullMemory(benchmark::State& state) {
    Setup setup;
    PelkUSB usb;
    usb.FindDevice();
    for (auto _ : state) {
        AppSettings settings;
        MeterDownload d = DownloadMeterMemory(usb, settings);
        if (d.decoded.records.size() != 1) state.SkipWithError("no record");
        benchmark::DoNotOptimize(d);
    }
    PerTransfer(state);
}

// The decoding alone, from the image in memory.
void BM_DecodeFullMemory(benchmark::State& state) {
    const MeterMemory image = *BuildImage(FullPlan(), nullptr);
    for (auto _ : state) {
        MemoryDecodeResult r = DecodeMemoryImage(image, 0x0403, 0);
        benchmark::DoNotOptimize(r);
    }
}

// The same transfers, straight into one buffer, nothing decoded.
void BM_BareControlLoop(benchmark::State& state) {
    Setup setup;
    usb_init();
    usb_find_busses();
    usb_find_devices();
    struct usb_device* dev = usb_get_busses()->devices;
    std::vector<std::uint8_t> out(0x20000);
    for (auto _ : state) {
        usb_dev_handle* h = usb_open(dev);
        usb_control_msg(h, 0xC0, 41, 0, 0, reinterpret_cast<char*>(out.data()), 2, 500);
        usb_control_msg(h, 0xC0, 23, 0, 0x2900, reinterpret_cast<char*>(out.data()), 41, 1000);
        usb_control_msg(h, 0xC0, 23, 0xFFF6, 0x0901, reinterpret_cast<char*>(out.data()), 9, 1000);
        for (std::uint32_t at = 41; at < 41 + 3 * kFullSamples; at += 128)
            usb_control_msg(h, 0xC0, 23, at & 0xFFFF, 0x8000 | (at >> 16),
                            reinterpret_cast<char*>(out.data() + at), 128, 1000);
        usb_close(h);
        benchmark::ClobberMemory();
    }
    PerTransfer(state);
}
} // namespace

BENCHMARK(BM_BareControlLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadFullMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFullMemory)->Unit(benchmark::kMillisecond);
