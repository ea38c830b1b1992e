#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "chartkit/minmax_index.h"
#include "chartkit/series_bounds.h"

// Samples a curve holds, never changed once made: curves that show the same
// times or values (a record's flow, volume and pressure curves) share one
// copy. Made from a vector it copies it; made from shared samples it shares.
using SharedSamples = std::shared_ptr<const std::vector<float>>;
inline const SharedSamples& NoSamples() {
    static const SharedSamples none = std::make_shared<const std::vector<float>>();
    return none;
}
class Samples {
public:
    Samples(const std::vector<float>& values)
        : m_values(std::make_shared<const std::vector<float>>(values)) {}
    Samples(std::initializer_list<float> values)
        : m_values(std::make_shared<const std::vector<float>>(values)) {}
    Samples(SharedSamples values) : m_values(values ? std::move(values) : NoSamples()) {}
    const SharedSamples& Shared() const { return m_values; }

private:
    SharedSamples m_values;
};

// The points of one curve: abscissae, ordinates and optional second values,
// stored as 32-bit floats, with the bounds and, for long sorted series, the
// structure the reduced drawing path needs. Those are worked out once per
// SetData, when first asked for: a curve that is never drawn (another mode's)
// costs only its copy.
class SeriesStore {
public:
    SeriesStore() = default;
    SeriesStore(const SeriesStore&) = delete; // the index points into ys
    SeriesStore& operator=(const SeriesStore&) = delete;

    // xs and ys; the second values are emptied.
    void SetData(const Samples& xs, const Samples& ys);
    // xs, ys and zs; the top of the bounds covers target.
    void SetData(const Samples& xs, const Samples& ys, const Samples& zs, double target);
    // xs and ys, second values kept as they were; the top covers target.
    void SetData(const Samples& xs, const Samples& ys, double target);

    std::size_t Count() const { return m_xs->size(); }
    // z is -1 where there is no second value for the index.
    bool GetXYZ(std::size_t index, double& x, double& y, double& z) const;
    // Nearest point in x, lowest index on ties; Count() when empty.
    std::size_t NearestIndex(double xValue) const;

    const SeriesBounds& Bounds() const {
        Analyse();
        return m_bounds;
    }
    const std::vector<float>& Xs() const { return *m_xs; }
    const std::vector<float>& Ys() const { return *m_ys; }
    const std::vector<float>& Zs() const { return *m_zs; }
    // Times ascending without NaN, and every time and value a finite number:
    // the fast paths apply.
    bool Sorted() const {
        Analyse();
        return m_sorted;
    }
    bool ValuesFinite() const {
        Analyse();
        return m_valuesFinite;
    }
    const MinMaxIndex& Index() const {
        Analyse();
        return m_index;
    }

private:
    void Assign(const Samples& xs, const Samples& ys, bool hasTarget, double target);
    void Analyse() const;

    SharedSamples m_xs = NoSamples(), m_ys = NoSamples(), m_zs = NoSamples();
    bool m_hasTarget = false;
    double m_target = 0.0;
    // Worked out from the points above by Analyse.
    mutable bool m_analysed = true;
    mutable SeriesBounds m_bounds;
    mutable bool m_sorted = true;
    mutable bool m_valuesFinite = true;
    mutable MinMaxIndex m_index;
};
