/*
 * Starts a layer with a black pen and a transparent brush, and by default finds no nearest point
 * and leaves the outputs unchanged.
 */
#include "chartkit/mp_layer.h"

wxIMPLEMENT_ABSTRACT_CLASS(mpLayer, wxObject);

mpLayer::mpLayer() : m_pen(*wxBLACK_PEN), m_brush(*wxTRANSPARENT_BRUSH) {}

bool mpLayer::FindNearestX(double, double&, double&, double&) { return false; }
