#pragma once
#include <wx/string.h>

// The program speaks Croatian whatever the system's language: the toolkit's
// stock texts (Da, Ne, U redu, Odustani, Zatvori) come from our own
// catalogue, for wxWidgets' texts and for GTK's stock buttons alike. Called
// before the first window is made; calling it again changes nothing.
void SelectCroatian();

// The label GTK gives a stock button ("gtk-yes": "_Da"); empty without GTK.
wxString StockButtonLabel(const char* stockId);

// GTK's own dialogs (files, printing, colours) and the date fields speak the
// desktop's language, whatever it is; numbers keep the C locale's point.
// Called by SelectCroatian; again after the environment changes.
void FollowDesktopLanguage();
