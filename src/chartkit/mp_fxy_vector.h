#pragma once
#include "chartkit/mp_fxy.h"
#include "chartkit/mp_vector_curve.h"

// A primary-axis curve whose points are held in memory as 32-bit floats.
class mpFXYVector : public mpVectorCurve<mpFXY> {
public:
    explicit mpFXYVector(const wxString& name = wxEmptyString, int flags = 0) : mpVectorCurve(name, flags) {}

    wxDECLARE_CLASS(mpFXYVector);
};
