#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/meter/simulated_meter.h"
#include "sim/usb_standin/standin_bus.h"

// Meters on the stand-in's busses, a test clock, and the bus trace.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override { standin::Bus::Get().Reset(); }
    void TearDown() override { standin::Bus::Get().Reset(); }

    // A meter whose memory byte i is (i * 7 + i / 256) & 0xFF, so every
    // chunk's content tells where it came from.
    SimulatedMeter& AddMeter(int bus, std::uint16_t firmware = 0x0403) {
        MeterMemory memory(kMeterMemorySize);
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = Pattern(i);
        SimulatedMeter::Options options;
        options.firmware = firmware;
        meters.push_back(std::make_unique<SimulatedMeter>(clock, std::move(memory), options));
        standin::Bus::Get().AttachMeter(bus, *meters.back());
        return *meters.back();
    }

    static std::uint8_t Pattern(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + i / 256); }

    static void Faults(SimulatedMeter& meter, const std::string& script) {
        std::string error;
        auto parsed = FaultScript::Parse(script, &error);
        ASSERT_TRUE(parsed) << error;
        meter.SetFaults(std::move(*parsed));
    }

    // The trace since the last call.
    static std::string Trace() {
        std::string text = standin::Bus::Get().Trace();
        standin::Bus::Get().ClearEvents();
        return text;
    }

    ManualClock clock;
    std::vector<std::unique_ptr<SimulatedMeter>> meters;
};
