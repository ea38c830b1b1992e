#include "chartkit/series_store.h"

#include <algorithm>
#include <cmath>

#include "chartkit/nearest_point.h"

void SeriesStore::Assign(const std::vector<float>& xs, const std::vector<float>& ys, bool hasTarget,
                         double target) {
    // Parallel vectors of different lengths would make the point iteration
    // read past the shorter one: keep the common part.
    const std::size_t n = std::min(xs.size(), ys.size());
    m_xs.assign(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
    m_ys.assign(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(n));
    m_hasTarget = hasTarget;
    m_target = target;
    m_analysed = false;
}

void SeriesStore::Analyse() const {
    if (m_analysed) return;
    m_analysed = true;
    const std::size_t n = m_xs.size();
    m_bounds = ComputeSeriesBounds(m_xs.data(), m_ys.data(), n);
    m_sorted = IsSortedWithoutNaN(m_xs.data(), n);
    const auto finite = [](float v) { return std::isfinite(v); };
    m_valuesFinite =
        std::all_of(m_ys.begin(), m_ys.end(), finite) && std::all_of(m_xs.begin(), m_xs.end(), finite);
    if (m_sorted && m_valuesFinite && n > 0)
        m_index.Build(m_ys.data(), n);
    else
        m_index.Clear();
    if (m_hasTarget) m_bounds = RaiseToTarget(m_bounds, m_target);
}

void SeriesStore::SetData(const std::vector<float>& xs, const std::vector<float>& ys) {
    Assign(xs, ys, false, 0.0);
    m_zs.clear();
}

void SeriesStore::SetData(const std::vector<float>& xs, const std::vector<float>& ys,
                          const std::vector<float>& zs, double target) {
    Assign(xs, ys, true, target);
    m_zs = zs;
}

void SeriesStore::SetData(const std::vector<float>& xs, const std::vector<float>& ys, double target) {
    Assign(xs, ys, true, target);
}

bool SeriesStore::GetXYZ(std::size_t index, double& x, double& y, double& z) const {
    if (index >= m_xs.size()) return false;
    x = m_xs[index];
    y = m_ys[index];
    z = index < m_zs.size() ? static_cast<double>(m_zs[index]) : -1.0;
    return true;
}

std::size_t SeriesStore::NearestIndex(double xValue) const {
    if (Sorted()) return NearestIndexSorted(m_xs.data(), m_xs.size(), xValue);
    return NearestIndexLinear(m_xs.data(), m_xs.size(), xValue);
}
