#pragma once
#include <array>
#include <cstdint>

// A plausible water flow and pressure over time: slow demand swings, short
// bursts and noise; pressure falls as flow rises. Pure function of the sample
// index, so a run can be reproduced from its seed.
struct Calibration {
    std::uint8_t scale = 17;
    std::uint8_t zero = 25;
    std::uint8_t fineScale = 50;
};

// The meter's 3-byte packing of a raw flow (14 bits) and raw pressure (10 bits).
std::array<std::uint8_t, 3> PackSample(std::uint16_t rawFlow, std::uint16_t rawPressure);

// Sample `index` of a run sampled every intervalSeconds.
std::array<std::uint8_t, 3> ProfileSample(std::uint64_t index, double intervalSeconds, std::uint32_t seed,
                                          const Calibration& calibration);
