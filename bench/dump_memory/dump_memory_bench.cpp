// A whole-memory read is 1,024 control transfers. The transport's own work
// per transfer (chunk arithmetic, one 128-byte copy) should vanish beside the
// transfer itself; here the "transfer" is the stand-in's simulated meter, far
// cheaper than a USB round trip, so the ratio is a strict upper bound.
#include <benchmark/benchmark.h>

#include <vector>

#include <usb.h>

#include "device/pelk_usb.h"
#include "sim/meter/meter_image.h"
#include "sim/usb_standin/standin_bus.h"

namespace {
constexpr std::size_t kMemory = 0x20000;
constexpr int kTransfers = kMemory / 128;

struct Setup {
    explicit Setup(bool recording)
        : meter(clock, *BuildImage(DemoImagePlan(), nullptr), SimulatedMeter::Options{}) {
        standin::Bus::Get().Reset();
        standin::Bus::Get().SetRecording(recording);
        standin::Bus::Get().AttachMeter(1, meter);
    }
    ~Setup() { standin::Bus::Get().Reset(); }
    ManualClock clock;
    SimulatedMeter meter;
};

void PerTransfer(benchmark::State& state) {
    state.counters["transfer"] =
        benchmark::Counter(static_cast<double>(kTransfers) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OurReadMemory(benchmark::State& state, bool recording) {
    Setup setup(recording);
    PelkUSB usb;
    usb.FindDevice();
    std::vector<std::uint8_t> out(kMemory);
    for (auto _ : state) {
        if (recording) standin::Bus::Get().ClearEvents();
        benchmark::DoNotOptimize(usb.ReadMemory(0, out.size(), out.data()));
        benchmark::ClobberMemory();
    }
    PerTransfer(state);
}

// The straightforward form: one open, usb_control_msg straight into the destination.
void BareLoop(benchmark::State& state) {
    Setup setup(false);
    usb_init();
    usb_find_busses();
    usb_find_devices();
    struct usb_device* dev = usb_get_busses()->devices;
    std::vector<std::uint8_t> out(kMemory);
    for (auto _ : state) {
        usb_dev_handle* h = usb_open(dev);
        for (std::uint32_t at = 0; at < kMemory; at += 128)
            usb_control_msg(h, 0xC0, 23, at & 0xFFFF, 0x8000 | (at >> 16),
                            reinterpret_cast<char*>(out.data() + at), 128, 1000);
        usb_close(h);
        benchmark::ClobberMemory();
    }
    PerTransfer(state);
}

void BM_ReadMemory(benchmark::State& state) { OurReadMemory(state, false); }
void BM_ReadMemoryRecorded(benchmark::State& state) { OurReadMemory(state, true); }
void BM_BareControlLoop(benchmark::State& state) { BareLoop(state); }
} // namespace

BENCHMARK(BM_BareControlLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMemoryRecorded)->Unit(benchmark::kMicrosecond);
