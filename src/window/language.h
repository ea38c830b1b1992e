#pragma once

// The program speaks Croatian whatever the system's language: the toolkit's
// stock texts (Da, Ne, U redu, Odustani, Zatvori) come from our own
// catalogue, GTK's from its Croatian one. Called before the first window is
// made; calling it again changes nothing.
void SelectCroatian();
