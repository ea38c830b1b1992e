#pragma once
#include <wx/event.h>

// Command events raised by the chart layers while the chart window paints.
// Both are processed at once by the chart window's handler and, as command
// events, propagate to its parents.
//
// EVT_SERIES_MEASURED: a series marked the point nearest to the pointer.
//   GetEventObject(): the series layer (mpLayer).
//   GetInt(): 1 for a primary-axis series, 2 for the secondary-axis series.
//   GetString(): "x y" ("%f %f") from a primary-axis series, "y " ("%f ")
//   from the secondary one.
// EVT_TEXTBOX_PLOTTED: the note box was drawn with text.
//   GetEventObject(): the mpInfoTextBox; GetInt() and GetExtraLong(): its
//   x and y (centre-origin pixels).
wxDECLARE_EVENT(EVT_SERIES_MEASURED, wxCommandEvent);
wxDECLARE_EVENT(EVT_TEXTBOX_PLOTTED, wxCommandEvent);
// EVT_VIEW_CHANGED: the chart window's view may show other values than
//   before (zoom, pan, fit, keys, scroll bars, layers or settings changed).
//   GetEventObject(): the mpWindow.
wxDECLARE_EVENT(EVT_VIEW_CHANGED, wxCommandEvent);

// Static event table entries, e.g. EVT_SERIES_MEASURED(wxID_ANY, MainFrame::OnSeriesMeasured).
// (Bind(EVT_SERIES_MEASURED, ...) works as well: without an argument list the
// name is the event type.)
#define EVT_SERIES_MEASURED(id, fn) wx__DECLARE_EVT1(EVT_SERIES_MEASURED, id, wxCommandEventHandler(fn))
#define EVT_TEXTBOX_PLOTTED(id, fn) wx__DECLARE_EVT1(EVT_TEXTBOX_PLOTTED, id, wxCommandEventHandler(fn))
