// Any bytes as the meter's memory, in both block layouts: the decoding must
// not crash or read outside the block, table and sample area it is given
// (each is copied into a buffer of exactly its size, so the address
// sanitizer sees any overrun), and what it keeps must fit the sample area.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/init.h>

#include "meter/memory_image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxInitialize();
    return 0;
}

namespace {
void Check(const std::vector<std::uint8_t>& memory, std::uint16_t firmware) {
    const std::size_t L = SettingsBlockLength(firmware);
    const std::vector<std::uint8_t> block(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(L));
    const std::uint16_t n = static_cast<std::uint16_t>(memory[2] | (memory[3] << 8));
    const auto tableAt = TableAddress(n, L);
    if (!tableAt) {
        if (!DecodeMemoryImage(block, {}, {}, 0).tableNotFound) std::abort();
        return;
    }
    const std::vector<std::uint8_t> table(memory.begin() + *tableAt, memory.begin() + *tableAt + 9 * n);
    const TableCheck check = CheckTable(table, L);
    if (check.sampleAreaEnd < L || check.sampleAreaEnd > *tableAt) std::abort();
    const std::vector<std::uint8_t> samples(memory.begin() + static_cast<std::ptrdiff_t>(L),
                                            memory.begin() + check.sampleAreaEnd);
    const MemoryDecodeResult r = DecodeMemoryImage(block, table, samples, firmware & 3);
    if (r.records.size() > n || r.records.size() + r.problems.size() < n) std::abort();
    std::size_t sampleBytes = 0;
    for (const Storage& s : r.records) sampleBytes += 3 * static_cast<std::size_t>(s.SampleCount());
    if (sampleBytes > samples.size()) std::abort();
    if (r.Damaged() == DamagedTableText(r).empty()) std::abort();
}
} // namespace

// A whole image is taken as it is. A shorter input is a compact image, so
// that small inputs reach the table: 41 bytes of block, then the table's
// entries (as many as the block's count asks for, where they fit), then
// samples from the end of the block; the rest of the memory is erased.
std::vector<std::uint8_t> Memory(const std::uint8_t* data, std::size_t size) {
    if (size >= kMemoryImageSize) return std::vector<std::uint8_t>(data, data + kMemoryImageSize);
    std::vector<std::uint8_t> memory(kMemoryImageSize, 0xFF);
    std::size_t used = std::min<std::size_t>(size, 41);
    std::copy(data, data + used, memory.begin());
    const std::uint16_t n = static_cast<std::uint16_t>(memory[2] | (memory[3] << 8));
    if (const auto tableAt = TableAddress(n, 41)) {
        const std::size_t table = std::min<std::size_t>(size - used, std::size_t{9} * n);
        std::copy(data + used, data + used + table, memory.begin() + *tableAt);
        used += table;
        const std::size_t samples = std::min<std::size_t>(size - used, *tableAt - 41);
        std::copy(data + used, data + used + samples, memory.begin() + 41);
    }
    return memory;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> memory = Memory(data, size);
    Check(memory, 0x0403);
    Check(memory, 0x0300);
    return 0;
}
