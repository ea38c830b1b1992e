#pragma once
#include <wx/datetime.h>
#include <wx/window.h>

// The chart window: an ordered set of layers drawn over a view mapping with a
// primary and a secondary vertical scale. (Grows into the full chart kit.)
class mpWindow : public wxWindow {
public:
    mpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);

    void ZoomIn();
    void ZoomOut();
    void UpdateAll();
    void Fit();

    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    double GetScaleY2() const { return m_scaleY2; }
    double GetPosX() const { return m_posX; }
    double GetPosY() const { return m_posY; }

    void SetMarginBottom(int pixels) { m_marginBottom = pixels; }
    int GetMarginBottom() const { return m_marginBottom; }
    void SetAbsoluteTime(bool on) { m_absoluteTime = on; }
    bool GetAbsoluteTime() const { return m_absoluteTime; }
    void SetRecordStartTime(const wxDateTime& t) { m_recordStartTime = t; }

private:
    double m_scaleX = 1.0, m_scaleY = 1.0, m_scaleY2 = 1.0;
    double m_posX = 150.0, m_posY = 100.0, m_posY2 = 0.0;
    int m_marginBottom = 30;
    bool m_absoluteTime = false;
    wxDateTime m_recordStartTime;
};
