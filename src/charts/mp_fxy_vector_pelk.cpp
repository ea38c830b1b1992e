/*
 * Registers mpFXYVectorPelk with the wxWidgets run-time class information, under mpFXYPelk.
 */
#include "charts/mp_fxy_vector_pelk.h"

wxIMPLEMENT_CLASS(mpFXYVectorPelk, mpFXYPelk);
