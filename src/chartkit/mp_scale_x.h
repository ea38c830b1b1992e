#pragma once
#include "chartkit/mp_layer.h"

// The time axis at the bottom: ticks or dotted grid lines every power of
// five seconds, relative ("01:02:05") or clock-time labels with a date line,
// and the axis title.
class mpScaleX : public mpLayer {
public:
    // alignment: 2 above the bottom margin (the one charts use), 0 at the
    // top, 1 at value 0 of the primary vertical mapping.
    explicit mpScaleX(const wxString& title = wxT("X"), int alignment = 2, bool ticks = true,
                      bool rightAxisPresent = false);

    bool HasBBox() override { return false; }
    void Plot(wxDC& dc, mpWindow& w) override;

    void SetTicks(bool ticks) { m_ticks = ticks; }
    bool GetTicks() const { return m_ticks; }
    void SetRightAxisPresent(bool present) { m_rightAxisPresent = present; }
    bool GetRightAxisPresent() const { return m_rightAxisPresent; }
    int GetAlignment() const { return m_alignment; }

private:
    int m_alignment;
    bool m_ticks;
    bool m_rightAxisPresent;

    wxDECLARE_CLASS(mpScaleX);
};
