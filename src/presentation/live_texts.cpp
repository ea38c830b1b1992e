/*
 * Holds the wording for live recording: fixed notices as constants, and two functions that build
 * the texts for a lost read from its time of day. The constants are constructed at program start,
 * so a static initialiser in another source file must not read them.
 */
#include "presentation/live_texts.h"

const wxString kLiveNoMeterText = "Nije detektiran USB spoj: ponovno umetnite USB kabel";
const wxString kLiveStartRefusedText =
    "USB komunikacija nije uspjela 0 SetLogging nije uspio: Ponovno pokrenuti sve";
const wxString kLiveConnectionLostText =
    "USB Connection Lost: STOP operation immediately and Restart Flowmeter AND software";
// Wide, because wxString decodes a plain char literal by the current locale, which could garble
// the š.
const wxString kLiveStopRefusedText =
    L"USB pogreška: SetLogging nije uspio: Ugasite Flowmeter i ponovno pokrenite software";
const wxString kLiveJournalFailedText = L"Zaštitna kopija snimanja uživo ne može se zapisati";
const wxString kLiveGarbledReplyText =
    L"Uređaj je poslao neispravan odgovor uživo; taj odgovor nije upisan u zapis.";
const wxString kLiveNotLoggingText =
    L"Snimanje uživo je zaustavljeno: uređaj odgovara, ali više ne bilježi uzorke.";
const wxString kMeterBusyText = L"Uređaj trenutačno koristi drugi program. Pokušajte ponovno kada on završi.";
const wxString kMeterBusyStatusText = L"Uređaj koristi drugi program";

wxString LiveReadLostText(const wxDateTime& at) {
    return wxString::Format(L"Očitanje uživo u %s nije uspjelo ni u drugom pokušaju; "
                            L"uzorci iz tog očitanja možda nedostaju.",
                            at.Format("%H:%M:%S"));
}

// With at 14:31:05 and samplesBefore 120 the line reads "u 14:31:05 (nakon 120 uzoraka)".
wxString LiveReadLostInformationLine(const wxDateTime& at, int samplesBefore) {
    return wxString::Format(L"Očitanje uživo izgubljeno u %s (nakon %d uzoraka); "
                            L"vremena kasnijih uzoraka mogu biti pomaknuta.",
                            at.Format("%H:%M:%S"), samplesBefore);
}
