#include "sim/meter/meter_image.h"

#include "sim/meter/flow_profile.h"

std::optional<MeterMemory> BuildImage(const ImageSpec& spec, std::string* error) {
    const std::uint32_t block = BlockLengthFor(spec.firmware);
    std::uint64_t bytes = 0;
    for (const ImageEventSpec& e : spec.events)
        bytes += 3ull * e.samples;
    const std::uint64_t room = TableStart(static_cast<std::uint32_t>(spec.events.size())) - block;
    if (spec.events.size() > 0xFFFF || bytes > room) {
        if (error)
            *error = "the events need " + std::to_string(bytes) + " sample bytes; the memory holds " +
                     std::to_string(room) + " with this many events";
        return std::nullopt;
    }
    MeterMemory m = ErasedMemory(spec.settings, spec.firmware);
    const double interval = (65536 - spec.settings.sampleRateCode) / 4096.0;
    const Calibration calibration{spec.settings.pressureScale, spec.settings.pressureZero,
                                  spec.settings.pressureFineScale};
    std::uint32_t at = block;
    for (std::size_t i = 0; i < spec.events.size(); ++i) {
        const ImageEventSpec& e = spec.events[i];
        for (std::uint32_t s = 0; s < e.samples; ++s) {
            const auto bytes3 =
                ProfileSample(s, interval, spec.seed + static_cast<std::uint32_t>(i) * 7919, calibration);
            m[at++] = bytes3[0];
            m[at++] = bytes3[1];
            m[at++] = bytes3[2];
        }
        AppendEvent(m, {e.start, at});
    }
    return m;
}

ImageSpec DemoImageSpec() {
    ImageSpec spec;
    spec.events = {
        {{2024, 5, 13, 6, 45, 10}, 1800},
        {{2024, 5, 13, 18, 2, 0}, 5400},
        {{2024, 5, 14, 7, 30, 5}, 900},
    };
    spec.seed = 2024;
    return spec;
}
