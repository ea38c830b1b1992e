/*
 * Registers mpFXYVectorPelk in the wxWidgets class information as derived from mpFXYPelk.
 */
#include "chartkit/mp_fxy_vector_pelk.h"

wxIMPLEMENT_CLASS(mpFXYVectorPelk, mpFXYPelk);
