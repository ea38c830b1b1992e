#pragma once
#include <cstddef>

#include "chartkit/mp_layer.h"

class SeriesStore;

// A curve on the secondary (right-hand) vertical axis: polyline (or
// points), key line on the 35-pixel row, and the secondary measuring tool.
class mpFXYPelk : public mpLayer {
public:
    explicit mpFXYPelk(const wxString& name = wxEmptyString, int flags = 0);

    virtual void Rewind() = 0;
    virtual bool GetNextXY(double& x, double& y) = 0;
    virtual bool GetXYZ(std::size_t index, double& x, double& y, double& z) = 0;
    virtual std::size_t GetCount() = 0;

    void Plot(wxDC& dc, mpWindow& w) override;
    bool FindNearestX(double xValue, double& x, double& y, double& z) override;

    int GetAlignment() const { return m_flags; }
    // Centre of the marker square at the last drawing.
    wxPoint GetMarkerPixel() const { return wxPoint(m_markX, m_markY); }
    // The sample the marker stands on.
    double GetMarkedX() const { return m_markedX; }
    double GetMarkedY() const { return m_markedY; }

protected:
    virtual const SeriesStore* GetStore() const { return nullptr; }
    // After the points changed: the marker shows its sample's new value.
    void RereadMarkedSample();

    int m_flags;
    int m_markX = 0, m_markY = 0;
    double m_markedX = 0, m_markedY = 0;

    wxDECLARE_ABSTRACT_CLASS(mpFXYPelk);
};
