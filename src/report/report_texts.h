/*
 * Holds the Croatian wording of the field report, its trend page and the related commands as
 * constants. Many are printf formats that reach snprintf through the Format helpers, so the
 * number, order and type of their placeholders must agree with the arguments in field_report.cpp
 * and report_trend.cpp. A mismatch is undefined behaviour, and rewording a sentence must not
 * reorder its placeholders. The finished text is cut at 511 bytes, and letters such as "ž" take
 * two of them.
 */
#pragma once
// The field report's texts, in one place for review. UTF-8.

namespace report_texts {

inline constexpr const char* kTitle = "Izvješće s terena";
inline constexpr const char* kSite = "Mjesto (naziv zapisa)";
inline constexpr const char* kDateTime = "Datum i vrijeme";
inline constexpr const char* kSerial = "Serijski broj mjerača";
inline constexpr const char* kUnits = "Jedinice";
inline constexpr const char* kWorkspace = "Radni prostor";
// Takes the unit names in this order: flow, volume, pressure.
inline constexpr const char* kUnitsLine = "protok %s, volumen %s, tlak %s";
inline constexpr const char* kNightWindow = "Noćni prozor";
inline constexpr const char* kAveraging = "Pomični prosjek za MNF";
inline constexpr const char* kAveragingLine = "%d min";
inline constexpr const char* kNightCoverage = "Najmanja pokrivenost noći";
// The value beside this label is the total legitimate use when properties or connections are
// given, and otherwise the night use as entered.
inline constexpr const char* kNightUse = "Zakonita noćna potrošnja";
inline constexpr const char* kLevelFact = "Razina niskog tlaka";
inline constexpr const char* kStepFact = "Najmanji skok tlaka";
// A value and its unit, used for the night use, the low pressure level and the pressure step.
inline constexpr const char* kValueUnit = "%s %s";
inline constexpr const char* kNotGiven = "nije zadano";
inline constexpr const char* kNdfPressure = "Tlak za NDF";
inline constexpr const char* kNdfLogged = "tlak zabilježen na mjeraču";
// Chosen when a height offset is given; the placeholder is that offset as text, with the metres
// written here. Without an offset kNdfLogged is shown.
inline constexpr const char* kNdfZone = "tlak zone: zabilježeni, umanjen za %s m visine prosječne točke zone";
inline constexpr const char* kN1 = "Eksponent N1";
inline constexpr const char* kN1Default = "%s (zadana vrijednost, nije izmjerena za ovu zonu)";
inline constexpr const char* kMeanNdf = "Srednji NDF";
// The mean comes first as formatted text, then the number of nights it rests on as an int.
inline constexpr const char* kMeanNdfLine = "%s h/dan (noći s NDF-om: %d)";
inline constexpr const char* kMeanLeakage = "Srednje dnevno curenje";
inline constexpr const char* kPerDay = "%s %s/dan";
// Takes the place of the mean when no night has an NDF; kMeanLeakage is then not shown at all.
inline constexpr const char* kNdfUndefined = "nije određen ni za jednu noć";
inline constexpr const char* kSmoothing = "Izglađivanje krivulja";
inline constexpr const char* kSmoothingOff = "nema";
// The number is the full width of the moving average, 2 * half width + 1, and so is odd. The
// second half tells the reader that the figures do not come from the smoothed curves.
inline constexpr const char* kSmoothingOn =
    "krivulje su izglađene pomičnim prosjekom od %d uzoraka; brojke su iz neizglađenih uzoraka";

inline constexpr const char* kSummary = "Sažetak";
inline constexpr const char* kQuantity = "Veličina";
inline constexpr const char* kValue = "Vrijednost";
inline constexpr const char* kSamples = "Broj uzoraka";
inline constexpr const char* kInterval = "Interval uzorkovanja";
inline constexpr const char* kDuration = "Trajanje";
inline constexpr const char* kFlowMin = "Najmanji protok";
inline constexpr const char* kFlowMax = "Najveći protok";
inline constexpr const char* kFlowMean = "Srednji protok";
inline constexpr const char* kPressureMin = "Najmanji tlak";
inline constexpr const char* kPressureMax = "Najveći tlak";
inline constexpr const char* kPressureMean = "Srednji tlak";
inline constexpr const char* kVolume = "Ukupni volumen";
// Stands between a value and the time it occurred; the code adds the blanks around it.
inline constexpr const char* kAt = "u";
inline constexpr const char* kSeconds = "s";
inline constexpr const char* kNoSamples = "nema uzoraka";

inline constexpr const char* kDays = "Dnevni volumeni";
inline constexpr const char* kDate = "Datum";
inline constexpr const char* kDayVolume = "Volumen";

inline constexpr const char* kNights = "Noći i minimalni noćni protok";
inline constexpr const char* kNightOf = "Noć od";
// Heads a column in both the days and the nights table, so a change here shows in both.
inline constexpr const char* kCoverage = "Pokrivenost";
inline constexpr const char* kMnf = "MNF";
inline constexpr const char* kMnfAt = "MNF u";
inline constexpr const char* kNet = "Neto";
inline constexpr const char* kPressureAtMnf = "Tlak pri MNF";
// Fills the MNF cell of a night without a defined value; the night keeps its row.
inline constexpr const char* kUndefined = "nije određen";
// The percent sign after the coverage is doubled because this is a format; a single one would
// start another placeholder.
inline constexpr const char* kNightsLine =
    "Noćni prozor %s, pomični prosjek %d min, najmanja pokrivenost %s %%, "
    "zakonita noćna potrošnja %s %s.";

inline constexpr const char* kLowPressure = "Tlak ispod razine";
inline constexpr const char* kLowPressureLine = "Razina %s %s.";
// Serves twice: as a summary label and as the first column of the low pressure table.
inline constexpr const char* kStart = "Početak";
inline constexpr const char* kLowest = "Najmanji tlak";
inline constexpr const char* kSteps = "Skokovi tlaka";
inline constexpr const char* kStepsLine = "Skok od najmanje %s %s.";
inline constexpr const char* kTime = "Vrijeme";
inline constexpr const char* kFrom = "Od";
inline constexpr const char* kTo = "Na";

// Shared by the days, nights, low pressure and step tables, so the wording has to fit each of
// them. It means that the search was made and found nothing, unlike the three notes below, which
// say why it was not made.
inline constexpr const char* kNone = "Nema ih u zapisu.";
inline constexpr const char* kNoClock = "Zapis nema datum i vrijeme, pa se dani i noći ne računaju.";
inline constexpr const char* kNoLevel = "Razina niskog tlaka nije zadana, pa se ovo ne računa.";
inline constexpr const char* kNoStep = "Najmanji skok tlaka nije zadan, pa se skokovi ne traže.";

// The last page, with a site's trend from the archive.
inline constexpr const char* kTrendTitle = "Trend minimalnog noćnog protoka: %s";
// The last placeholder takes a finished phrase, kTrendLastMnf filled in or kTrendNoMnf. The full
// stop is here, so those phrases must not end with one.
inline constexpr const char* kTrendFacts = "Prikazano noći: %d, označenih noći: %d, %s.";
// Takes the flow, its unit and the date of the night, in that order.
inline constexpr const char* kTrendLastMnf = "zadnji MNF %s %s (noć od %s)";
inline constexpr const char* kTrendNoMnf = "nijedna noć nema određen MNF";

// The program version comes first, then the time the report was made.
inline constexpr const char* kFooter = "pmxflow %s · izvješće izrađeno %s";
inline constexpr const char* kPage = "Stranica %d od %d";
inline constexpr const char* kContinued = "(nastavak)";

// The window's commands.
inline constexpr const char* kMenuReport = "Izvješće s terena (PDF)…";
inline constexpr const char* kMenuReportHelp =
    "Sprema izvješće s grafikonom i statistikom odabranog zapisa kao PDF";
inline constexpr const char* kMenuReportPreview = "Pregled izvješća s terena";
inline constexpr const char* kMenuReportPreviewHelp = "Pregled i ispis izvješća s terena";
// A report's file name when neither the title nor the date gives one.
inline constexpr const char* kFileNameFallback = "izvjesce";
inline constexpr const char* kSaveReport = "Spremiti izvješće kao…";
// A wxWidgets file filter: the text before the bar is displayed, and the pattern after it selects
// the files.
inline constexpr const char* kReportFiles = "PDF (*.pdf)|*.pdf";
inline constexpr const char* kNoRecordShown = "Najprije odaberite zapis na popisu.";
inline constexpr const char* kReportNotSaved = "Izvješće nije spremljeno: %s: %s.";
inline constexpr const char* kPreviewTitle = "Pregled izvješća";
// Asked when the archive holds a site for the record.
inline constexpr const char* kOfferTrendPage =
    "Arhiva vodi ovaj zapis pod mjestom \"%s\".\nDodati izvješću stranicu s trendom tog mjesta?";
inline constexpr const char* kUnsavedWorkspace = "(nije spremljen)";

} // namespace report_texts
