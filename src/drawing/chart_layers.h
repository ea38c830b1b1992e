#pragma once
#include <memory>

#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_fxy_vector_pelk.h"
#include "chartkit/mp_info_legend.h"
#include "chartkit/mp_info_text_box.h"
#include "chartkit/mp_night_shading.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "chartkit/mp_scale_y_pelk.h"

// The fixed set of layers the main window's chart is composed of. Created
// once; the chart window only borrows them.
struct ChartLayers {
    std::unique_ptr<mpScaleX> timeAxis;
    std::unique_ptr<mpScaleY> flowAxis;
    std::unique_ptr<mpScaleY> volumeAxis;
    std::unique_ptr<mpScaleYPelk> pressureAxisRight;
    std::unique_ptr<mpScaleY> pressureAxisLeft;
    std::unique_ptr<mpFXYVector> flowSeries;
    std::unique_ptr<mpFXYVector> volumeSeries;
    std::unique_ptr<mpFXYVector> pressureSeries;
    std::unique_ptr<mpFXYVectorPelk> pressureSeries2;
    std::unique_ptr<mpInfoLegend> legend;
    std::unique_ptr<mpInfoTextBox> noteBox;
    std::unique_ptr<mpFXYVector> targetLine;
    // Night windows and their minimum night flow, behind the curves; on the
    // chart only while the user has it on.
    std::unique_ptr<mpNightShading> nights;
};

// What the chart shows and how.
struct ChartState {
    bool flowMode = false;
    bool volumeMode = false;
    bool pressure = false;
    bool grid = false;
    bool thickLines = false;
    int thickWidth = 6;
    int thinWidth = 2;
    bool primaryMeasuring = false;
    bool secondaryMeasuring = false;
    bool filterOn = false;
    int filterHalfWidth = 2;
    bool nights = false;
};
