#include "presentation/meter_texts.h"

const wxString kDamagedNoEraseText = L"Zato se memorija uređaja neće obrisati.";
const wxString kEraseMeterChangedText =
    L"Memorija uređaja nije obrisana: uređaj je nakon učitavanja zapisao nove podatke. "
    L"Učitajte ih ponovno prije brisanja.";
const wxString kStopLiveFirstText = L"Najprije zaustavite snimanje uživo.";

wxString ReadBackFailedText(const wxString& path) {
    return wxString::Format(L"Spremljena datoteka %s ne sadrži iste zapise kao učitani podaci, "
                            L"pa se memorija uređaja neće obrisati.",
                            path);
}
