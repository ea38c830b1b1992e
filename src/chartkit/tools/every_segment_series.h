#pragma once
#include <vector>

#include "chartkit/mp_fxy.h"

// A primary-axis series that keeps no store, so the chart draws it through
// the point iteration, one line per segment: the reference picture for the
// reduced drawing in tests and benchmarks.
class EverySegmentSeries : public mpFXY {
public:
    EverySegmentSeries() = default;
    void SetData(const std::vector<float>& xs, const std::vector<float>& ys) {
        m_xs = xs;
        m_ys = ys;
        m_index = 0;
    }
    void Rewind() override { m_index = 0; }
    bool GetNextXY(double& x, double& y) override {
        if (m_index >= m_xs.size()) return false;
        x = m_xs[m_index];
        y = m_ys[m_index];
        ++m_index;
        return true;
    }
    bool GetXYZ(std::size_t index, double& x, double& y, double& z) override {
        if (index >= m_xs.size()) return false;
        x = m_xs[index];
        y = m_ys[index];
        z = -1;
        return true;
    }
    std::size_t GetCount() override { return m_xs.size(); }

private:
    std::vector<float> m_xs, m_ys;
    std::size_t m_index = 0;
};
