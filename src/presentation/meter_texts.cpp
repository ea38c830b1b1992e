/*
 * Holds what the user reads when an erase, an interval change or another meter command is held
 * back or cannot be confirmed. Texts without a variable part are constants; the others are
 * functions that format a count or path into the sentence.
 */
#include "presentation/meter_texts.h"

const wxString kDamagedNoEraseText = L"Zato se memorija uređaja neće obrisati.";
const wxString kEraseMeterChangedText =
    L"Memorija uređaja nije obrisana: uređaj je nakon učitavanja zapisao nove podatke. "
    L"Učitajte ih ponovno prije brisanja.";
const wxString kStopLiveFirstText = L"Najprije zaustavite snimanje uživo.";

const wxString kIntervalChangeCaption = L"Promjena intervala uzorkovanja";
const wxString kThresholdsHeldBackText =
    L"Pragovi i odgode nisu poslani: uređaj je zadržao stari interval uzorkovanja.";

// The count follows a colon ("zapisa: 3."), so the sentence needs no plural form to agree with it.
// %u needs an unsigned argument.
wxString IntervalChangeQuestionText(unsigned eventCount) {
    return wxString::Format(L"Uređaj sadrži zapisa: %u. Uređaj ih mjeri po trenutnom intervalu "
                            L"uzorkovanja, pa bi novi interval promijenio njihova vremena i volumene.\n"
                            L"Preporučujemo da najprije učitate podatke. Ipak promijeniti interval?",
                            eventCount);
}

const wxString kEraseUnconfirmedText =
    L"Brisanje memorije nije potvrđeno: uređaj se nakon brisanja nije mogao pročitati. "
    L"Zapisi su možda još u uređaju.";

wxString NotErasedText(unsigned eventsLeft) {
    return wxString::Format(L"Memorija uređaja nije obrisana: uređaj i dalje sadrži zapisa: %u.", eventsLeft);
}

// The path goes in as an argument, so a percent sign in a file name is not read as a format.
wxString ReadBackFailedText(const wxString& path) {
    return wxString::Format(L"Spremljena datoteka %s ne sadrži iste zapise kao učitani podaci, "
                            L"pa se memorija uređaja neće obrisati.",
                            path);
}
