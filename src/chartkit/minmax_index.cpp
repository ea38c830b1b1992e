/*
 * Builds two levels of minimum and maximum summaries over a borrowed float array and answers a
 * range query from the largest summaries that fit inside it, with single values at the edges.
 * Build must run before Query and again whenever the values change, because the summaries are
 * copies while the edges are read from the array itself.
 */
#include "chartkit/minmax_index.h"

#include <algorithm>

namespace {
using Range = MinMaxIndex::Range;

inline void Widen(Range& r, float v) {
    if (v < r.min) r.min = v;
    if (v > r.max) r.max = v;
}
inline void Widen(Range& r, const Range& o) {
    if (o.min < r.min) r.min = o.min;
    if (o.max > r.max) r.max = o.max;
}

// Rounds the group count up, so the last group may be short: 10000 values give 157 blocks, and
// those give 3 supers.
template <class T> std::vector<Range> Summaries(const T& source, std::size_t n, std::size_t per) {
    std::vector<Range> out((n + per - 1) / per);
    for (std::size_t b = 0; b < out.size(); ++b) {
        const std::size_t begin = b * per, end = std::min(n, begin + per);
        Range r{source(begin).min, source(begin).max};
        for (std::size_t i = begin + 1; i < end; ++i) Widen(r, source(i));
        out[b] = r;
    }
    return out;
}
} // namespace

void MinMaxIndex::Build(const float* values, std::size_t n) {
    m_values = values;
    m_count = n;
    m_blocks.assign((n + kBlock - 1) / kBlock, Range{});
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const std::size_t begin = b * kBlock, end = std::min(n, begin + kBlock);
        float lo = values[begin], hi = values[begin];
        for (std::size_t i = begin + 1; i < end; ++i) {
            lo = std::min(lo, values[i]);
            hi = std::max(hi, values[i]);
        }
        m_blocks[b] = Range{lo, hi};
    }
    constexpr std::size_t perSuper = kSuper / kBlock;
    m_supers = Summaries([this](std::size_t b) { return m_blocks[b]; }, m_blocks.size(), perSuper);
}

void MinMaxIndex::Clear() {
    m_values = nullptr;
    m_count = 0;
    m_blocks.clear();
    m_supers.clear();
}

// Query(60, 4300) reads values 60 to 63, blocks 1 to 63, no super (the next would end at 8192),
// blocks 64 to 66 and values 4288 to 4299. A summary is used only when it lies wholly inside the
// range, since a partly covered one would bring in outside values.
MinMaxIndex::Range MinMaxIndex::Query(std::size_t begin, std::size_t end) const {
    Range r{m_values[begin], m_values[begin]};
    std::size_t i = begin;
    // Single values up to a block boundary, blocks up to a super boundary,
    // supers, then the same steps down again.
    while (i < end && i % kBlock != 0) Widen(r, m_values[i++]);
    while (i + kBlock <= end && i % kSuper != 0) {
        Widen(r, m_blocks[i / kBlock]);
        i += kBlock;
    }
    while (i + kSuper <= end) {
        Widen(r, m_supers[i / kSuper]);
        i += kSuper;
    }
    while (i + kBlock <= end) {
        Widen(r, m_blocks[i / kBlock]);
        i += kBlock;
    }
    while (i < end) Widen(r, m_values[i++]);
    return r;
}
