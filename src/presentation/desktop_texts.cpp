#include "presentation/desktop_texts.h"

#include <wx/filename.h>

#include "presentation/croatian_plural.h"

const wxString kCloseQuestionCaption = L"Prije zatvaranja";
const wxString kCloseQuestionText = L"Želite li spremiti podatke prilikom zatvaranja?";
const wxString kCloseSaveLabel = L"&Spremi";
const wxString kCloseDiscardLabel = L"&Zatvori bez spremanja";
const wxString kRecordingCloseQuestionText =
    L"Snimanje uživo je u tijeku. Želite li ga zaustaviti i spremiti podatke prije zatvaranja?\n"
    L"Zaustavite li ga bez spremanja, snimka ostaje sačuvana i ponudit ćemo je pri sljedećem pokretanju.";
const wxString kStopAndSaveLabel = L"Zaustavi i &spremi";
const wxString kStopWithoutSavingLabel = L"Zaustavi &bez spremanja";

wxString WindowTitleText(const wxString& workspacePath, bool unsaved) {
    const wxString name =
        workspacePath.empty() ? wxString(L"Bez naslova") : wxFileName(workspacePath).GetFullName();
    return (unsaved ? wxString("*") : wxString()) + name + L" – PMX Flow Monitoring";
}

const wxString kReplaceQuestionCaption = L"Prije zamjene";
const wxString kReplaceQuestionText = L"Želite li spremiti podatke prije zamjene?";
const wxString kReplaceDiscardLabel = L"&Nastavi bez spremanja";
const wxString kSaveLabel = L"&Spremi";
const wxString kCancelLabel = L"&Odustani";

wxString EraseQuestionText(unsigned unsavedEvents) {
    const wxString question =
        L"Odaberite „Izbriši memoriju” kako biste izbrisali sve podatke sa PMX-2 uređaja.";
    if (unsavedEvents == 0) return question;
    const wxString warning =
        CroatianPlural(unsavedEvents, L"Mjerač sadrži %u zapis koji nije spremljen na računalo.",
                       L"Mjerač sadrži %u zapisa koji nisu spremljeni na računalo.",
                       L"Mjerač sadrži %u zapisa koji nisu spremljeni na računalo.");
    return wxString::Format(warning, unsavedEvents) + "\n\n" + question;
}
const wxString kEraseConfirmLabel = L"&Izbriši memoriju";

wxString CannotOpenWorkspaceText(const wxString& path) {
    return wxString::Format(L"Datoteku %s nije moguće otvoriti za čitanje.", path);
}

const wxString kMeterEmptyText = L"Mjerač nema zapisa.";
const wxString kMeterEmptyCaption = L"Učitavanje podataka";
const wxString kDownloadProgressCaption = L"Učitavanje…";

wxString DownloadProgressText(unsigned eventCount) {
    const wxString count =
        wxString::Format(CroatianPlural(eventCount, L"Mjerač sadrži %u zapis.", L"Mjerač sadrži %u zapisa.",
                                        L"Mjerač sadrži %u zapisa."),
                         eventCount);
    return count + L" Učitavanje iz PMX memorije, molimo pričekajte…";
}

wxString JournalQuestionText(const wxString& title, const wxString& date, int samples, bool cleanStop) {
    const unsigned long n = samples < 0 ? 0 : static_cast<unsigned long>(samples);
    const wxString count =
        wxString::Format(CroatianPlural(n, L"%lu uzorak", L"%lu uzorka", L"%lu uzoraka"), n);
    const wxString what = cleanStop ? L"zaustavljeno je, ali nije spremljeno" : L"nije pravilno završeno";
    return wxString::Format(L"Snimanje uživo \"%s\" (%s, %s) %s.\n"
                            L"Želite li ga vratiti kao zapis? Odaberete li „Kasnije”, pitat ćemo vas "
                            L"ponovno pri sljedećem pokretanju.",
                            title, date, count, what);
}
const wxString kJournalQuestionCaption = L"Snimanje uživo";
const wxString kJournalRestoreLabel = L"&Vrati";
const wxString kJournalLaterLabel = L"&Kasnije";
const wxString kJournalDiscardLabel = L"O&dbaci…";

wxString JournalDiscardQuestionText(const wxString& title) {
    return wxString::Format(L"Snimanje \"%s\" bit će trajno izbrisano i ne može se vratiti. Izbrisati ga?",
                            title);
}
const wxString kJournalDiscardConfirmLabel = L"&Izbriši snimanje";
