#pragma once
// The main window's chart without the window around it: the layers of each
// mode, their units and the shown record's data. The window composes its
// chart through it, and so do pmxflow-cli render and report, which need no
// window: the picture is the one the program shows.
#include <vector>

#include <wx/string.h>

#include "drawing/chart_layers.h"

class mpWindow;
class Storage;

// The unit texts of the labels beside the chart (the window shows them).
struct ChartUnitTexts {
    wxString flowUnitText;      // of the mode shown: flow, or volume in volume mode
    bool pressureKnown = false; // false: the pressure texts stay as they were
    wxString pressureUnitText;
};

class ChartComposer {
public:
    // Creates the layers (once) and puts the time axis on the chart.
    ChartComposer(mpWindow& chart, ChartLayers& layers, ChartState& state);

    // The layers of the current mode on the chart.
    void Rebuild();
    // Axis titles and read-out units: flow and volume of the record's unit
    // system in the flow unit chosen, pressure in its unit.
    ChartUnitTexts ApplyUnits(int metricUnits, int pressureUnit, int flowUnitSelection);
    // The record's samples, titles and flow target on the layers; volumes of
    // a GPM record shown in gallons when the flow unit says so; the numbers
    // converted from the record's own flow unit into the one chosen.
    void PutRecord(const Storage& record, int flowUnitSelection);
    // The record's note box and time axis, and the view fitted to it.
    void FitRecord(const Storage& record, bool absoluteTime);
    // All of the above, for a chart that shows one record in the current mode.
    void ShowRecord(const Storage& record, int flowUnitSelection, bool absoluteTime);
    // The measuring markers stay while the same row is shown again; another
    // row, or any row after no record was shown (the same index may name
    // another record then), starts without them. Each composer keeps its
    // own: a picture drawn for render or report never clears the window's.
    void KeepOrClearMarkers(int recordIndex, bool hadRecord);
    // The record's date in the chart's title and on the absolute time axis,
    // and the axes' numbers, in the Croatian forms (the field report's), not
    // as the meter gives them.
    void UseCroatianForms(bool on);

private:
    int m_lastMarkedRecord = -1;
    bool m_croatianForms = false;
    mpWindow& m_chart;
    ChartLayers& m_layers;
    ChartState& m_state;
};
