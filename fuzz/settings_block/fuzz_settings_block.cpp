// Any bytes as the settings block: decoding reads nothing past the input, and
// what it decodes writes back and decodes to the same block, so that the
// settings dialog never sends the meter values it did not read.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/settings_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto block = DecodeSettingsBlock(bytes);
    if (block.has_value() != (size >= kShortSettingsBlockLength)) std::abort();
    if (!block) return 0;
    if (block->isLong != (size >= kLongSettingsBlockLength)) std::abort();
    const std::vector<std::uint8_t> encoded = EncodeSettingsBlock(*block);
    if (encoded.size() != SettingsBlockLength(block->isLong ? kLongSettingsFirmware : 0)) std::abort();
    const auto again = DecodeSettingsBlock(encoded);
    if (!again || !(*again == *block)) std::abort();
    const std::uint16_t firmware = size >= 2 ? static_cast<std::uint16_t>(data[0] | (data[1] << 8)) : 0;
    const AppSettings applied = ApplySettingsBlock(DefaultAppSettings(), firmware, *block);
    if (applied.flowUnit > 3) std::abort();
    return 0;
}
