/*
 * Builds a complete memory image from a plan. BuildImage first checks that samples and table fit
 * together, then writes the settings block, then lays down each event's samples followed by its
 * table entry, oldest first.
 */
#include "sim/meter/meter_image.h"

#include "sim/meter/flow_profile.h"

std::optional<MeterMemory> BuildImage(const ImagePlan& plan, std::string* error) {
    const std::uint32_t block = BlockLengthFor(plan.firmware);
    std::uint64_t bytes = 0;
    // The 64-bit factor keeps the sum from wrapping at large sample counts.
    for (const ImageEventPlan& e : plan.events) bytes += 3ull * e.samples;
    const std::uint32_t top = TableStart(plan.events.size());
    const std::uint64_t room = top > block ? top - block : 0;
    if (plan.events.size() > 0xFFFF || bytes > room) {
        if (error)
            *error = "the events need " + std::to_string(bytes) + " sample bytes; the memory holds " +
                     std::to_string(room) + " with this many events";
        return std::nullopt;
    }
    MeterMemory m = ErasedMemory(plan.settings, plan.firmware);
    // The code counts up to 65536 in 1/4096 s steps: 0xF000 leaves 4096 steps, which is one
    // second.
    const double interval = (65536 - plan.settings.sampleRateCode) / 4096.0;
    const Calibration calibration{plan.settings.pressureScale, plan.settings.pressureZero,
                                  plan.settings.pressureFineScale};
    std::uint32_t at = block;
    for (std::size_t i = 0; i < plan.events.size(); ++i) {
        const ImageEventPlan& e = plan.events[i];
        for (std::uint32_t s = 0; s < e.samples; ++s) {
            const auto bytes3 =
                ProfileSample(s, interval, plan.seed + static_cast<std::uint32_t>(i) * 7919, calibration);
            m[at++] = bytes3[0];
            m[at++] = bytes3[1];
            m[at++] = bytes3[2];
        }
        // The entry comes after the samples because it records the address just past them.
        AppendEvent(m, {e.start, at});
    }
    return m;
}

ImagePlan DemoImagePlan() {
    ImagePlan plan;
    plan.events = {
        {{2024, 5, 13, 6, 45, 10}, 1800},
        {{2024, 5, 13, 18, 2, 0}, 5400},
        {{2024, 5, 14, 7, 30, 5}, 900},
    };
    plan.seed = 2024;
    return plan;
}
