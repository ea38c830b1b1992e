#pragma once
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/object.h>
#include <wx/pen.h>
#include <wx/string.h>

class mpWindow;

// Layer kinds; the legend lists the two series kinds.
enum mpLayerType {
    mpLAYER_UNDEF = 0,
    mpLAYER_AXIS = 1,
    mpLAYER_PLOT = 2,      // primary-axis series
    mpLAYER_PLOT_PELK = 3, // secondary-axis series
    mpLAYER_INFO = 4,
};

// One thing drawn on a chart (curve, axis, info box). The chart window holds
// layers by pointer and draws them in slot order; it never owns them.
class mpLayer : public wxObject {
public:
    mpLayer();
    ~mpLayer() override = default;

    virtual bool HasBBox() { return true; }
    virtual double GetMinX() { return -1.0; }
    virtual double GetMaxX() { return 1.0; }
    virtual double GetMinY() { return -1.0; }
    virtual double GetMaxY() { return 1.0; }

    // Draws the layer; the drawing origin is the centre of the chart area.
    virtual void Plot(wxDC& dc, mpWindow& w) = 0;

    // The point nearest in x to xValue (lowest index on ties). Layers without
    // points answer false.
    virtual bool FindNearestX(double xValue, double& x, double& y, double& z);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetSubtitle() const { return m_subtitle; }
    void SetSubtitle(const wxString& text) { m_subtitle = text; }
    const wxString& GetFooter() const { return m_footer; }
    void SetFooter(const wxString& text) { m_footer = text; }

    // Legend texts: label before and unit after the measured values.
    const wxString& GetValueLabel() const { return m_valueLabel; }
    void SetValueLabel(const wxString& text) { m_valueLabel = text; }
    const wxString& GetValueUnit() const { return m_valueUnit; }
    void SetValueUnit(const wxString& text) { m_valueUnit = text; }
    const wxString& GetSecondValueLabel() const { return m_secondValueLabel; }
    void SetSecondValueLabel(const wxString& text) { m_secondValueLabel = text; }
    const wxString& GetSecondValueUnit() const { return m_secondValueUnit; }
    void SetSecondValueUnit(const wxString& text) { m_secondValueUnit = text; }

    // The font set, or else the toolkit's normal font: looked up only when
    // needed, since finding it needs a display.
    const wxFont& GetFont() const { return Font(); }
    void SetFont(const wxFont& font) { m_font = font; }
    const wxPen& GetPen() const { return m_pen; }
    void SetPen(const wxPen& pen) { m_pen = pen; }
    const wxBrush& GetBrush() const { return m_brush; }
    void SetBrush(const wxBrush& brush) { m_brush = brush; }

    bool GetContinuity() const { return m_continuous; }
    void SetContinuity(bool continuous) { m_continuous = continuous; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    int GetLayerType() const { return m_type; }

    // Measuring marker and the values read at it.
    bool IsMarkerShown() const { return m_markerShown; }
    void SetMarkerShown(bool shown) { m_markerShown = shown; }
    double GetMeasuredValue() const { return m_measuredValue; }
    double GetSecondMeasuredValue() const { return m_secondMeasuredValue; }

protected:
    wxFont& Font() const {
        if (!m_font.IsOk()) m_font = *wxNORMAL_FONT;
        return m_font;
    }

    wxString m_name, m_subtitle, m_footer;
    wxString m_valueLabel, m_valueUnit, m_secondValueLabel, m_secondValueUnit;
    wxPen m_pen;
    wxBrush m_brush;
    bool m_continuous = false;
    bool m_visible = true;
    int m_type = mpLAYER_UNDEF;
    bool m_markerShown = false;
    double m_measuredValue = 0;
    double m_secondMeasuredValue = 0;

private:
    mutable wxFont m_font;

    wxDECLARE_ABSTRACT_CLASS(mpLayer);
};
