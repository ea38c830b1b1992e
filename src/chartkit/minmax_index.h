#pragma once
#include <cstddef>
#include <vector>

// Minimum and maximum of any index range of a float array, from per-block
// summaries built in one pass: a query reads at most a few hundred values
// whatever the range, and the queries of consecutive ranges together read
// about n / 4096 summaries. The array must outlive the index and hold no NaN.
class MinMaxIndex {
public:
    struct Range {
        float min = 0, max = 0;
    };

    void Build(const float* values, std::size_t n);
    void Clear();

    // [begin, end) with begin < end <= n.
    Range Query(std::size_t begin, std::size_t end) const;

    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kSuper = 4096;

private:
    const float* m_values = nullptr;
    std::size_t m_count = 0;
    std::vector<Range> m_blocks; // per kBlock values
    std::vector<Range> m_supers; // per kSuper values
};
