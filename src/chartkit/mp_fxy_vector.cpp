/*
 * Registers mpFXYVector in the wxWidgets class information as derived from mpFXY.
 */
#include "chartkit/mp_fxy_vector.h"

wxIMPLEMENT_CLASS(mpFXYVector, mpFXY);
