#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/meter/calendar.h"
#include "sim/meter/meter_memory.h"

// Realistic memory images: the same 131,072 raw bytes that a dump of the
// meter's memory gives.
struct ImageEventPlan {
    CivilTime start;
    std::uint32_t samples = 0;
};

struct ImagePlan {
    std::uint16_t firmware = 0x0403; // selects the 41-byte block; others the 21-byte one
    MeterSettings settings;
    std::vector<ImageEventPlan> events; // oldest first
    std::uint32_t seed = 1;
};

// The image, or none with the reason in *error (the events do not fit).
std::optional<MeterMemory> BuildImage(const ImagePlan& plan, std::string* error);

// Three events over two days at one sample a second.
ImagePlan DemoImagePlan();
