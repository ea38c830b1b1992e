#pragma once
#include <vector>

#include "charts/mp_fxy.h"
#include "charts/series_store.h"

// A primary-axis curve whose points are held in memory as 32-bit floats.
class mpFXYVector : public mpFXY {
public:
    explicit mpFXYVector(const wxString& name = wxEmptyString, int flags = 0);

    // Copies xs and ys and empties the second values.
    void SetData(const std::vector<float>& xs, const std::vector<float>& ys);
    // Copies all three; the bounds reach up to target (0 where there is none).
    void SetData(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& zs,
                 double target);
    // Copies xs and ys and keeps the second values; the bounds reach up to target.
    void SetData(const std::vector<float>& xs, const std::vector<float>& ys, double target);

    double GetMinX() override { return m_store.Bounds().minX; }
    double GetMaxX() override { return m_store.Bounds().maxX; }
    double GetMinY() override { return m_store.Bounds().minY; }
    double GetMaxY() override { return m_store.Bounds().maxY; }

    void Rewind() override { m_readIndex = 0; }
    bool GetNextXY(double& x, double& y) override;
    bool GetXYZ(std::size_t index, double& x, double& y, double& z) override;
    std::size_t GetCount() override { return m_store.Count(); }
    // Binary search when the times are sorted; no allocation.
    bool FindNearestX(double xValue, double& x, double& y, double& z) override;

    const SeriesStore& GetData() const { return m_store; }

protected:
    const SeriesStore* GetStore() const override { return &m_store; }

private:
    SeriesStore m_store;
    std::size_t m_readIndex = 0;

    wxDECLARE_CLASS(mpFXYVector);
};
