/*
 * Starts the program: the macro supplies the entry point, which creates the Application object and
 * runs it.
 */
#include "app/application.h"

wxIMPLEMENT_APP(Application);
