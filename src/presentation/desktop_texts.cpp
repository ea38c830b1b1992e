/*
 * Holds the window's Croatian wording: fixed labels as constants, and functions where a path,
 * count or state has to be put in. Counted sentences take their form from CroatianPlural first and
 * have the number inserted afterwards. Several questions quote a button's label, so a label and
 * the text that names it have to change together.
 */
#include "presentation/desktop_texts.h"

#include <wx/filename.h>

#include "presentation/croatian_plural.h"

const wxString kProposedWorkspaceName = L"mjerenja.vqd";
// In a wxWidgets menu text the part after \t is the shortcut and & marks the mnemonic letter, so
// editing either changes a key and not just the wording.
const wxString kNewWorkspaceItem = L"&Novi radni prostor\tCtrl+N";
const wxString kNewWorkspaceHelp = L"Otvara novi, prazan radni prostor";
const wxString kRecentFilesItem = L"&Nedavne datoteke";
const wxString kRecentFilesHelp = L"Nedavno otvoreni ili spremljeni radni prostori";
const wxString kUndoItem = L"&Poništi\tCtrl+Z";
const wxString kUndoHelp = L"Poništava zadnju promjenu zapisa";
const wxString kRedoItem = L"P&onovi\tCtrl+Shift+Z";
const wxString kRedoHelp = L"Ponovno izvodi poništenu promjenu zapisa";
// Home stands in brackets and not after \t, so the menu does not claim the key for the whole
// window; as the help text says, it works on the chart.
const wxString kFitChartItem = L"&Cijeli zapis na grafu (Home)";
const wxString kFitChartHelp = L"Prikazuje cijeli zapis; na grafu isto čini tipka Home";
const wxString kHelpItem = L"&Pomoć\tF1";
const wxString kHelpHelp = L"Kratke upute za rad s programom";
const wxString kAboutItem = L"&O programu";
const wxString kAboutHelp = L"Inačica, datum izrade i licencija programa";
const wxString kChartKeysTip = L"Kotačić: pomak kroz vrijeme · Ctrl+kotačić ili +/−: povećanje i umanjenje · "
                               L"strelice: pomak · Home: cijeli zapis";
const wxString kAboutCaption = L"O programu";
const wxString kHelpCaption = L"Pomoć";

wxString AboutText(const wxString& version, const wxString& buildDate) {
    return wxString::Format(L"PMX Flow Monitoring %s\n"
                            L"Izrađeno: %s\n\n"
                            L"Preuzimanje, prikaz i snimanje podataka mjerača protoka i tlaka PMX.\n"
                            L"Licencija: vlasnički program (LicenseRef-proprietary), sva prava pridržana.",
                            version, buildDate);
}

wxString RecentFileGoneText(const wxString& path) {
    return wxString::Format(L"Datoteka %s više ne postoji i uklonjena je s popisa nedavnih datoteka.", path);
}

wxString MeterStatusText(bool answers, std::optional<int> serialNumber) {
    // Tested before the serial number, so a number left from an earlier read is not shown for a
    // meter that no longer answers.
    if (!answers) return L"Mjerač nije spojen";
    if (!serialNumber || *serialNumber <= 0) return L"Mjerač spojen";
    return wxString::Format(L"Mjerač spojen, serijski broj %d", *serialNumber);
}

const wxString kCloseQuestionCaption = L"Prije zatvaranja";
const wxString kCloseQuestionText = L"Želite li spremiti podatke prilikom zatvaranja?";
const wxString kCloseSaveLabel = L"&Spremi";
const wxString kCloseDiscardLabel = L"&Zatvori bez spremanja";
// The last sentence promises the offer that JournalQuestionText words for the next start, so the
// two texts have to agree.
const wxString kRecordingCloseQuestionText =
    L"Snimanje uživo je u tijeku. Želite li ga zaustaviti i spremiti podatke prije zatvaranja?\n"
    L"Zaustavite li ga bez spremanja, snimka ostaje sačuvana i ponudit ćemo je pri sljedećem pokretanju.";
const wxString kStopAndSaveLabel = L"Zaustavi i &spremi";
const wxString kStopWithoutSavingLabel = L"Zaustavi &bez spremanja";

wxString WindowTitleText(const wxString& workspacePath, bool unsaved) {
    // GetFullName drops the folder and keeps the extension: an unsaved workspace at data/a.vqd
    // shows as "*a.vqd" before the program's name.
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
    // Quotes the label kEraseConfirmLabel without its mnemonic mark; renaming the button means
    // changing this sentence too.
    const wxString question =
        L"Odaberite „Izbriši memoriju” kako biste izbrisali sve podatke sa PMX-2 uređaja.";
    if (unsavedEvents == 0) return question;
    // The plural form is chosen while %u is still in it, so each of the three texts needs exactly
    // one %u for the Format call below. The few and many forms read the same because "zapisa"
    // serves both: 1 zapis, 3 zapisa, 5 zapisa.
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

// A count of 0 takes the many form and reads "0 zapisa".
wxString DownloadProgressText(unsigned eventCount) {
    const wxString count =
        wxString::Format(CroatianPlural(eventCount, L"Mjerač sadrži %u zapis.", L"Mjerač sadrži %u zapisa.",
                                        L"Mjerač sadrži %u zapisa."),
                         eventCount);
    return count + L" Učitavanje iz PMX memorije, molimo pričekajte…";
}

wxString JournalQuestionText(const wxString& title, const wxString& date, int samples, bool cleanStop) {
    // A negative count is shown as 0; cast straight to unsigned it would become a huge number.
    // Here all three forms differ: 21 uzorak, 3 uzorka, 5 uzoraka.
    const unsigned long n = samples < 0 ? 0 : static_cast<unsigned long>(samples);
    const wxString count =
        wxString::Format(CroatianPlural(n, L"%lu uzorak", L"%lu uzorka", L"%lu uzoraka"), n);
    // Both endings are neuter to agree with "Snimanje", the subject of the sentence they complete.
    const wxString what = cleanStop ? L"zaustavljeno je, ali nije spremljeno" : L"nije pravilno završeno";
    // The quoted „Kasnije” is the button kJournalLaterLabel. The four arguments fill the %s marks
    // in order, with the count already formatted as text.
    return wxString::Format(L"Snimanje uživo \"%s\" (%s, %s) %s.\n"
                            L"Želite li ga vratiti kao zapis? Odaberete li „Kasnije”, pitat ćemo vas "
                            L"ponovno pri sljedećem pokretanju.",
                            title, date, count, what);
}
const wxString kJournalQuestionCaption = L"Snimanje uživo";
const wxString kJournalRestoreLabel = L"&Vrati";
const wxString kJournalLaterLabel = L"&Kasnije";
// The dots announce a further question before the recording goes, the one
// JournalDiscardQuestionText words.
const wxString kJournalDiscardLabel = L"O&dbaci…";

wxString JournalDiscardQuestionText(const wxString& title) {
    return wxString::Format(L"Snimanje \"%s\" bit će trajno izbrisano i ne može se vratiti. Izbrisati ga?",
                            title);
}
const wxString kJournalDiscardConfirmLabel = L"&Izbriši snimanje";
