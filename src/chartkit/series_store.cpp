/*
 * Keeps a curve's points as shared sample vectors and answers lookups on them. Storing new points
 * only marks the derived state stale; the first read of bounds, sort order or index runs Analyse,
 * which fills mutable members from const methods. Until then the index may still refer to the
 * previous ordinates, so derived members must be read through their accessors.
 */
#include "chartkit/series_store.h"

#include <algorithm>
#include <cmath>

#include "chartkit/nearest_point.h"

namespace {

// The first n samples: the same ones when there are no more.
SharedSamples FirstSamples(const SharedSamples& samples, std::size_t n) {
    if (samples->size() == n) return samples;
    return std::make_shared<const std::vector<float>>(samples->begin(),
                                                      samples->begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace

void SeriesStore::Assign(const Samples& xs, const Samples& ys, bool hasTarget, double target) {
    // Parallel vectors of different lengths would make the point iteration
    // read past the shorter one: keep the common part.
    const std::size_t n = std::min(xs.Shared()->size(), ys.Shared()->size());
    // A vector already n long stays shared with other curves, a longer one is copied: 5 times with
    // 3 values store 3 points.
    m_xs = FirstSamples(xs.Shared(), n);
    m_ys = FirstSamples(ys.Shared(), n);
    m_hasTarget = hasTarget;
    m_target = target;
    m_analysed = false;
}

void SeriesStore::Analyse() const {
    if (m_analysed) return;
    m_analysed = true;
    const std::vector<float>& xs = *m_xs;
    const std::vector<float>& ys = *m_ys;
    const std::size_t n = xs.size();
    m_bounds = ComputeSeriesBounds(xs.data(), ys.data(), n);
    m_sorted = IsSortedWithoutNaN(xs.data(), n);
    const auto finite = [](float v) { return std::isfinite(v); };
    // Infinity at the end of ascending times passes the sort test, so the times are checked here
    // too.
    m_valuesFinite = std::all_of(ys.begin(), ys.end(), finite) && std::all_of(xs.begin(), xs.end(), finite);
    if (m_sorted && m_valuesFinite && n > 0)
        m_index.Build(ys.data(), n);
    else
        m_index.Clear();
    // Must follow ComputeSeriesBounds, which replaces the whole box. With no samples the top is 1,
    // and a target of 40 raises it to 40.5.
    if (m_hasTarget) m_bounds = RaiseToTarget(m_bounds, m_target);
}

void SeriesStore::SetData(const Samples& xs, const Samples& ys) {
    Assign(xs, ys, false, 0.0);
    m_zs = NoSamples();
}

void SeriesStore::SetData(const Samples& xs, const Samples& ys, const Samples& zs, double target) {
    Assign(xs, ys, true, target);
    m_zs = zs.Shared();
}

void SeriesStore::SetData(const Samples& xs, const Samples& ys, double target) {
    Assign(xs, ys, true, target);
}

bool SeriesStore::GetXYZ(std::size_t index, double& x, double& y, double& z) const {
    if (index >= m_xs->size()) return false;
    x = (*m_xs)[index];
    y = (*m_ys)[index];
    // The second values are not cut to the common length, so they need their own range check.
    z = index < m_zs->size() ? static_cast<double>((*m_zs)[index]) : -1.0;
    return true;
}

std::size_t SeriesStore::NearestIndex(double xValue) const {
    // Binary search needs ascending times without NaN; both searches give the same index, so only
    // the cost differs.
    if (Sorted()) return NearestIndexSorted(m_xs->data(), m_xs->size(), xValue);
    return NearestIndexLinear(m_xs->data(), m_xs->size(), xValue);
}
