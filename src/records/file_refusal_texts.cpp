/*
 * Supplies reasons without a closing full stop, which the CSV export adds.
 */
#include "records/file_refusal_texts.h"

wxString NotARegularFileReason() { return wxString(L"to nije obi\u010dna datoteka"); }

wxString IsTheOpenWorkspaceReason() {
    return wxString(L"to je otvoreni radni prostor. Molimo, odaberite drugo ime datoteke");
}
