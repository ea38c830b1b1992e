#pragma once
#include "chartkit/mp_fxy_pelk.h"
#include "chartkit/mp_vector_curve.h"

// A secondary-axis curve whose points are held in memory as 32-bit floats.
class mpFXYVectorPelk : public mpVectorCurve<mpFXYPelk> {
public:
    explicit mpFXYVectorPelk(const wxString& name = wxEmptyString, int flags = 0)
        : mpVectorCurve(name, flags) {}

    wxDECLARE_CLASS(mpFXYVectorPelk);
};
