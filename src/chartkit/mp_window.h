#pragma once
#include <algorithm>
#include <map>
#include <optional>

#include <wx/datetime.h>
#include <wx/window.h>

#include "chartkit/mp_layer.h"
#include "chartkit/view_mapping.h"

// Menu and command ids of the chart window.
enum {
    mpID_FIT = 2000,
    mpID_ZOOM_IN = 2001,
    mpID_ZOOM_OUT = 2002,
    mpID_CENTER = 2003,
    mpID_LOCKASPECT = 2004,
    mpID_HELP_MOUSE = 2005,
};

// The chart window: an ordered set of layers drawn over a view mapping with a
// horizontal, a primary vertical and a secondary vertical scale. Layers
// belong to the caller and must outlive their membership.
class mpWindow : public wxWindow {
public:
    mpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);
    // A chart that only draws, at its off-screen size: it has no native
    // window, so it needs no display (pictures made by the command line).
    mpWindow();

    // Layers, in slot order. AddLayer refuses a null layer.
    bool AddLayer(mpLayer* layer);
    bool DelLayer(int slot);
    // Detaches every layer without reading any of them.
    void DelAllLayers();
    mpLayer* GetLayer(int slot) const;
    int CountLayers() const { return static_cast<int>(m_layers.size()); }
    const std::map<int, mpLayer*>& GetLayers() const { return m_layers; }
    // Whether a secondary-axis series is among the layers.
    bool HasSecondarySeries() const;

    // The first layer with a bounding box sets the primary box, every later
    // one the secondary vertical extent. False when no layer has a box.
    bool UpdateBBox();
    const BoundingBox& GetBoundingBox() const { return m_box; }

    void ZoomIn();
    void ZoomOut();
    // Scroll bars to the view, then repaint.
    void UpdateAll();
    // The primary series fills the area within the margins.
    void Fit();
    // While set, Fit shows this box instead of the layers' (a chart with no
    // data: the layers' -1..1 would put the time axis around midnight).
    void SetEmptyChartBox(const std::optional<BoundingBox>& box) { m_emptyChartBox = box; }
    // Times from..to across the area within the margins, and each vertical
    // scale fitted to its series' values within those times (layers as
    // UpdateBBox takes them); repaints.
    void FitSpan(double from, double to);
    // Centres the view on a client point (top-left origin) and repaints.
    void CentreOn(int clientX, int clientY);

    double GetScaleX() const { return m_view.scaleX; }
    double GetScaleY() const { return m_view.scaleY; }
    double GetScaleY2() const { return m_view.scaleY2; }
    double GetPosX() const { return m_view.posX; }
    double GetPosY() const { return m_view.posY; }
    double GetPosY2() const { return m_view.posY2; }
    const ViewMapping& GetView() const { return m_view; }
    // Sets the mapping without repainting.
    void SetView(const ViewMapping& view) { m_view = view; }

    // Size of the chart area that layers draw on (client size, or the
    // off-screen size when one is set).
    int GetScrX() const { return m_width; }
    int GetScrY() const { return m_height; }
    // Draw at this size instead of the client size (memory bitmaps, tests);
    // wxDefaultSize goes back to the client size.
    void SetOffscreenSize(const wxSize& size);

    void SetMarginBottom(int pixels) { m_marginBottom = pixels; }
    int GetMarginBottom() const { return m_marginBottom; }
    void SetAbsoluteTime(bool on) { m_absoluteTime = on; }
    bool GetAbsoluteTime() const { return m_absoluteTime; }
    // Dates on the absolute time axis and numbers on the value axes in the
    // Croatian forms (27.3.2025., 2,5), as the field report writes them.
    void SetCroatianForms(bool on) { m_croatianForms = on; }
    bool GetCroatianForms() const { return m_croatianForms; }
    void SetRecordStartTime(const wxDateTime& t) { m_recordStartTime = t; }
    const wxDateTime& GetRecordStartTime() const { return m_recordStartTime; }

    void SetLockAspect(bool lock);
    bool IsAspectLocked() const { return m_lockAspect; }

    // Measuring tools: the cursor becomes a cross while one is on.
    void SetPrimaryMeasuring(bool on);
    bool GetPrimaryMeasuring() const { return m_primaryMeasuring; }
    void SetSecondaryMeasuring(bool on);
    bool GetSecondaryMeasuring() const { return m_secondaryMeasuring; }

    // Client position of the last left click or left drag.
    int GetPointerX() const { return m_pointerX; }
    int GetPointerY() const { return m_pointerY; }
    void SetPointer(int x, int y) { m_pointerX = x, m_pointerY = y; }
    // Previous drag positions minus the current one, summed over the steps
    // since the last drawing, which consumes it.
    wxPoint GetDragDelta() const { return m_dragDelta; }
    void SetDragDelta(const wxPoint& delta) { m_dragDelta = delta; }

    void EnableMouseNavigation(bool on) { m_mouseNavigation = on; }
    bool GetMouseNavigation() const { return m_mouseNavigation; }

    // Last positions of the two info boxes (centre-origin pixels).
    wxRealPoint GetLegendPosition() const { return m_legendPosition; }
    void SetLegendPosition(const wxRealPoint& p) { m_legendPosition = p; }
    wxRealPoint GetNoteBoxPosition() const { return m_noteBoxPosition; }
    void SetNoteBoxPosition(const wxRealPoint& p) { m_noteBoxPosition = p; }

    // Draws the background and every layer onto a device context whose
    // origin the caller has put at the centre of the chart area (printing).
    void DrawOnto(wxDC& dc);
    // Sets the chart size, puts the origin at the centre, draws, and resets
    // the origin: the picture the screen would show at that size.
    void RenderTo(wxDC& dc, const wxSize& size);

    void ShowMouseHelp();

    // Right end (centre-origin pixels) of the key lines and their notes at
    // the top left, as drawn so far in this drawing; titles keep clear of it.
    // Starts at the left edge with every drawing.
    void ExtendKeyArea(int right) const { m_keyAreaRight = std::max(m_keyAreaRight, right); }
    int GetKeyAreaRight() const { return m_keyAreaRight; }

    // Client point the popup menu was opened at; its commands act there.
    wxPoint GetPopupPoint() const { return wxPoint(m_clickedX, m_clickedY); }
    void SetPopupPoint(const wxPoint& p) { m_clickedX = p.x, m_clickedY = p.y; }

private:
    // False for a chart that only draws: no scroll bars, repaints or cursors.
    bool IsOnScreen() const { return GetHandle() != nullptr; }
    void RefreshSize();
    void SetScrollBars();
    // Tells the owner (EVT_VIEW_CHANGED) that what the chart shows may have changed.
    void RaiseViewChanged();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseRightDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeftDown(wxMouseEvent& event);
    void OnMouseRightOrMiddleUp(wxMouseEvent& event);
    void OnMouseMiddleDown(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    std::map<int, mpLayer*> m_layers;
    BoundingBox m_box;
    ViewMapping m_view;
    int m_width = 64, m_height = 64;
    wxSize m_offscreenSize = wxDefaultSize;
    int m_marginBottom = 30;
    bool m_absoluteTime = false;
    bool m_croatianForms = false;
    wxDateTime m_recordStartTime;
    bool m_lockAspect = false;
    bool m_primaryMeasuring = false, m_secondaryMeasuring = false;
    int m_pointerX = 0, m_pointerY = 0;
    wxPoint m_dragDelta{0, 0};
    bool m_mouseNavigation = true;
    wxRealPoint m_legendPosition{0, 0}, m_noteBoxPosition{0, 0};
    // Right-button state: where it went down, and whether it moved since.
    int m_lastRightX = 0, m_lastRightY = 0;
    bool m_mouseMoved = false;
    int m_clickedX = 0, m_clickedY = 0;
    mutable int m_keyAreaRight = 0;
    std::optional<BoundingBox> m_emptyChartBox;

    wxDECLARE_EVENT_TABLE();
};
