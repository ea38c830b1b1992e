#include "chartkit/chart_events.h"

// Spelled without wxDEFINE_EVENT: its "name(wxNewEventType())" form would
// call the table macros of the same name.
const wxEventTypeTag<wxCommandEvent> EVT_SERIES_MEASURED = wxEventTypeTag<wxCommandEvent>(wxNewEventType());
const wxEventTypeTag<wxCommandEvent> EVT_TEXTBOX_PLOTTED = wxEventTypeTag<wxCommandEvent>(wxNewEventType());
const wxEventTypeTag<wxCommandEvent> EVT_VIEW_CHANGED = wxEventTypeTag<wxCommandEvent>(wxNewEventType());
