#pragma once
#include <cstddef>

#include "chartkit/mp_layer.h"

class SeriesStore;

// A curve on the primary vertical axis: polyline (or points), key line,
// chart title, subtitle and footer, and the primary measuring tool.
class mpFXY : public mpLayer {
public:
    explicit mpFXY(const wxString& name = wxEmptyString, int flags = 0);

    // Point iteration and access.
    virtual void Rewind() = 0;
    virtual bool GetNextXY(double& x, double& y) = 0;
    virtual bool GetXYZ(std::size_t index, double& x, double& y, double& z) = 0;
    virtual std::size_t GetCount() = 0;

    void Plot(wxDC& dc, mpWindow& w) override;
    // Reads every point from the current iteration position (the caller rewinds).
    bool FindNearestX(double xValue, double& x, double& y, double& z) override;

    // An auxiliary series (the flow-target line) takes no part in measuring;
    // its key line is on the 10-pixel row, or absent while the key is hidden.
    void SetAuxiliary(bool auxiliary) { m_auxiliary = auxiliary; }
    bool IsAuxiliary() const { return m_auxiliary; }
    void SetHideKey(bool hide) { m_hideKey = hide; }
    bool GetHideKey() const { return m_hideKey; }

    int GetAlignment() const { return m_flags; }
    // Centre of the marker square at the last drawing.
    wxPoint GetMarkerPixel() const { return wxPoint(m_markX, m_markY); }
    // The sample the marker stands on.
    double GetMarkedX() const { return m_markedX; }
    double GetMarkedY() const { return m_markedY; }

protected:
    // The stored points when the series keeps them in a SeriesStore (fast paths).
    virtual const SeriesStore* GetStore() const { return nullptr; }
    // After the points changed (the filter, a live sample): the marker stays
    // on the sample at its time and shows that sample's new values.
    void RereadMarkedSample();

    int m_flags;
    bool m_auxiliary = false;
    bool m_hideKey = true;
    int m_markX = 0, m_markY = 0;
    double m_markedX = 0, m_markedY = 0;

private:
    void DrawTitles(wxDC& dc, const mpWindow& w);

    wxDECLARE_ABSTRACT_CLASS(mpFXY);
};
