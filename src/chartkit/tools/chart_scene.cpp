/*
 * Builds a complete sample chart and draws it into a bitmap. The constructor styles the layers and
 * adds them to the window, SetSampleData fills them with an hour of computed readings, and Render
 * sizes, fits and draws. Data should be set before Render, because the fit takes its scales from
 * the series. The same window and layers serve every call, so a later Render starts from the state
 * the earlier one left.
 */
#include "tools/chart_scene.h"

#include <cmath>
#include <vector>

#include <wx/dcmemory.h>

// The parent destroys the window, as wxWidgets does with child windows. The layers stay the
// scene's own and must outlive their place in the window.
ChartScene::ChartScene(wxWindow* parent) : window(new mpWindow(parent, wxID_ANY)) {
    const wxFont bold(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    const wxFont big(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    for (mpLayer* layer :
         std::initializer_list<mpLayer*>{&timeAxis, &flowAxis, &pressureAxis, &flow, &target, &pressure})
        layer->SetFont(bold);
    legend.SetFont(big);
    notes.SetFont(big);
    flow.SetPen(wxPen(wxColour(0, 0, 255), 2, wxPENSTYLE_SOLID));
    pressure.SetPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID));
    target.SetPen(wxPen(*wxGREEN, 3, wxPENSTYLE_LONG_DASH));
    for (mpLayer* series : std::initializer_list<mpLayer*>{&flow, &target, &pressure})
        series->SetContinuity(true);
    flow.SetValueLabel("Protok");
    flow.SetValueUnit("l/min");
    flow.SetSecondValueLabel("Volumen");
    flow.SetSecondValueUnit("Litre");
    pressure.SetValueLabel("Tlak");
    pressure.SetValueUnit("Bar");
    target.SetAuxiliary(true);
    target.SetHideKey(false);
    flowAxis.SetUpperNote("Cilj protoka");

    window->SetMarginBottom(45);
    window->SetAbsoluteTime(true);
    window->SetRecordStartTime(wxDateTime(5, wxDateTime::Mar, 2010, 14, 30, 0));
    // Order matters: the first layer with a bounding box sets the primary scale and later ones the
    // secondary, so flow has to come before pressure.
    for (mpLayer* layer : std::initializer_list<mpLayer*>{&timeAxis, &flowAxis, &flow, &target, &pressureAxis,
                                                          &pressure, &legend, &notes})
        window->AddLayer(layer);
}

void ChartScene::SetSampleData(double intervalSeconds) {
    std::vector<float> times, flows, volumes, pressures;
    double volume = 0;
    // The interval must be above zero, or t never passes 3600 and the loop does not end. An
    // interval over 3600 gives a single sample at 0.
    for (double t = 0; t <= 3600; t += intervalSeconds) {
        // A morning draw-off: two demand peaks over a steady base.
        const double f = 18 + 14 * std::exp(-std::pow((t - 900) / 300, 2)) +
                         25 * std::exp(-std::pow((t - 2400) / 420, 2)) + 2.5 * std::sin(t / 47.0);
        // Flow is per minute and the interval in seconds, hence the 60: 18 l/min over 10 s adds 3
        // litres. The sum is taken before the sample is stored, so the first volume is already
        // above zero.
        volume += f * intervalSeconds / 60;
        times.push_back(static_cast<float>(t));
        flows.push_back(static_cast<float>(f));
        volumes.push_back(static_cast<float>(volume));
        // Pressure falls as flow rises: about 4.2 at a flow of 18 and 3.3 at 43, give or take the
        // 0.05 ripple.
        pressures.push_back(static_cast<float>(4.2 - 0.035 * (f - 18) + 0.05 * std::cos(t / 31.0)));
    }
    const double flowTarget = 40;
    flow.SetData(times, flows, volumes, flowTarget);
    flow.SetName(wxString::FromUTF8("Ulica Hrvatskih branitelja 12 05.03.2010 14:30"));
    flow.SetSubtitle(wxString::FromUTF8("Hidrant H-17, DN 80"));
    flow.SetFooter("Aquivector Serial No. 10457");
    pressure.SetData(times, pressures);
    target.SetData(
        {times.front(), times.back(), times.back()},
        {static_cast<float>(flowTarget), static_cast<float>(flowTarget), static_cast<float>(flowTarget)}, 0);
    notes.SetText(wxString::FromUTF8("Mjerenje nakon zamjene ventila\nTlak stabilan"));
}

wxBitmap ChartScene::Render(const wxSize& size, int pointerX) {
    // The size goes first because Fit scales the series to the chart area.
    window->SetOffscreenSize(size);
    window->Fit();
    // Box positions count from the centre: at 800 x 600 the notes go to (-270, 150) and the legend
    // to (-320, -250).
    notes.SetPosition(wxPoint(-size.x / 2 + 130, size.y / 2 - 150), *window);
    legend.SetPosition(wxPoint(-size.x / 2 + 80, -size.y / 2 + 50));
    // The pointer counts from the top left instead, so 400 in a chart 800 wide is the centre
    // column.
    window->SetPointer(pointerX, size.y / 2);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    window->SetSecondaryMeasuring(true);
    window->RenderTo(dc, size);
    window->SetSecondaryMeasuring(false);
    window->SetPrimaryMeasuring(true);
    // This second drawing repaints the background and every layer over the first, so the bitmap
    // shows the chart with primary measuring on.
    window->RenderTo(dc, size);
    window->SetPrimaryMeasuring(false);
    // Takes the bitmap out of the device context before it is handed to the caller.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
