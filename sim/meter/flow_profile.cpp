/*
 * Turns a sample index into one packed flow and pressure reading. ProfileSample adds sine swings,
 * bursts and hashed noise, derives pressure from flow, scales both to raw counts and hands them to
 * PackSample. No state survives a call, so equal arguments give equal bytes.
 */
#include "sim/meter/flow_profile.h"

#include <algorithm>
#include <cmath>

namespace {
// Uniform in [0, 1), a hash of seed and index.
double Noise(std::uint32_t seed, std::uint64_t index) {
    std::uint64_t z = index * 0x9E3779B97F4A7C15ull + seed + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits and divides by 2^53, so the result is exact in a double and stays
    // below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}
} // namespace

std::array<std::uint8_t, 3> PackSample(std::uint16_t rawFlow, std::uint16_t rawPressure) {
    rawFlow &= 0x3FFF;
    rawPressure &= 0x3FF;
    // Flow 300 (0x12C) with pressure 600 (0x258) packs to 2C 81 58; the middle byte carries
    // pressure bits 8 and 9 on top.
    return {static_cast<std::uint8_t>(rawFlow & 0xFF),
            static_cast<std::uint8_t>((rawFlow >> 8) | ((rawPressure >> 8) << 6)),
            static_cast<std::uint8_t>(rawPressure & 0xFF)};
}

std::array<std::uint8_t, 3> ProfileSample(std::uint64_t index, double intervalSeconds, std::uint32_t seed,
                                          const Calibration& c) {
    const double t = static_cast<double>(index) * intervalSeconds;
    const double phase = (seed % 997) * 0.37;
    double flow = 28.0 + 18.0 * std::sin(t / 900.0 + phase) + 6.0 * std::sin(t / 53.0 + 2.0 * phase);
    if (std::fmod(t + seed, 400.0) < 40.0) flow += 25.0; // a tap opened for a while
    flow += (Noise(seed, index) - 0.5) * 4.0;
    flow = std::clamp(flow, 0.0, 16383.0);
    double psi = 62.0 - 0.35 * flow + (Noise(seed ^ 0x5A5A5A5Au, index) - 0.5) * 1.5;
    psi = std::max(psi, 0.0);
    const double countsPerPsi = c.scale + c.fineScale / 100.0;
    // Clamped before packing because PackSample's mask would wrap larger values. With the
    // defaults, 50 psi gives 25 + 50 * 17.5 = 900.
    const double pressure = std::clamp(c.zero + psi * countsPerPsi, 0.0, 1023.0);
    return PackSample(static_cast<std::uint16_t>(std::lround(flow)),
                      static_cast<std::uint16_t>(std::lround(pressure)));
}
