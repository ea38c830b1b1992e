#pragma once
#include <vector>

#include "chartkit/series_store.h"

// A curve whose points are held in memory as 32-bit floats. Shared by the
// primary-axis (mpFXY) and secondary-axis (mpFXYPelk) vector series.
template <class Curve> class mpVectorCurve : public Curve {
public:
    mpVectorCurve(const wxString& name, int flags) : Curve(name, flags) {}

    // Takes xs and ys (vectors are copied, shared samples shared) and empties
    // the second values.
    void SetData(const Samples& xs, const Samples& ys) {
        m_store.SetData(xs, ys);
        m_readIndex = 0;
        this->RereadMarkedSample();
    }
    // Takes all three; the bounds reach up to target (0 where there is none).
    void SetData(const Samples& xs, const Samples& ys, const Samples& zs, double target) {
        m_store.SetData(xs, ys, zs, target);
        m_readIndex = 0;
        this->RereadMarkedSample();
    }
    // Takes xs and ys and keeps the second values; the bounds reach up to target.
    void SetData(const Samples& xs, const Samples& ys, double target) {
        m_store.SetData(xs, ys, target);
        m_readIndex = 0;
        this->RereadMarkedSample();
    }

    double GetMinX() override { return m_store.Bounds().minX; }
    double GetMaxX() override { return m_store.Bounds().maxX; }
    double GetMinY() override { return m_store.Bounds().minY; }
    double GetMaxY() override { return m_store.Bounds().maxY; }

    void Rewind() override { m_readIndex = 0; }
    bool GetNextXY(double& x, double& y) override {
        if (m_readIndex >= m_store.Count()) return false;
        x = m_store.Xs()[m_readIndex];
        y = m_store.Ys()[m_readIndex];
        ++m_readIndex;
        return true;
    }
    bool GetXYZ(std::size_t index, double& x, double& y, double& z) override {
        return m_store.GetXYZ(index, x, y, z);
    }
    std::size_t GetCount() override { return m_store.Count(); }
    // Binary search when the times are sorted; no allocation.
    bool FindNearestX(double xValue, double& x, double& y, double& z) override {
        const std::size_t n = m_store.Count();
        if (n < 1) return false;
        m_readIndex = n; // as after reading every point
        return m_store.GetXYZ(m_store.NearestIndex(xValue), x, y, z);
    }

    const SeriesStore& GetData() const { return m_store; }

protected:
    const SeriesStore* GetStore() const override { return &m_store; }

private:
    SeriesStore m_store;
    std::size_t m_readIndex = 0;
};
