/*
 * Holds nothing but Croatian wide-character constants, grouped as menu items, field labels and
 * buttons, page names, column headings, summary rows and messages. Some are whole sentences, while
 * others are pieces to be joined, so a leading comma or a trailing space is part of the text. Two
 * hold a %s to be filled in (kStatsLeakageZone and kStatsN1Is); a few others hold a plain percent
 * sign and must not be passed as a printf format. Limits named here are wording alone: when one
 * changes, its label, its message and the check behind them have to change together.
 */
#pragma once
// The statistics dialog's texts and its menu items, together for review.

inline const wchar_t* const kStatsMenuItem = L"Statistika zapisa…";
// Names the same four subjects that the dialog's pages show, so a page added or dropped there
// makes this help text out of date.
inline const wchar_t* const kStatsMenuHelp =
    L"Sažetak, dnevni volumeni, najmanji noćni protok i događaji tlaka prikazanog zapisa";
inline const wchar_t* const kNightsMenuItem = L"Noći na grafu";
inline const wchar_t* const kNightsMenuHelp =
    L"Zasjenjuje noćne prozore na grafu i označava najmanji noćni protok";
inline const wchar_t* const kStatsNoRecord = L"Najprije odaberite zapis.";

inline const wchar_t* const kStatsTitle = L"Statistika zapisa";
// SS:MM stands for hours and minutes in Croatian; kStatsBadNight shows the same form filled in, as
// 02:00-04:00.
inline const wchar_t* const kStatsNightLabel = L"Noćni prozor (SS:MM-SS:MM)";
inline const wchar_t* const kStatsAverageLabel = L"Prosjek (min)";
inline const wchar_t* const kStatsCoverageLabel = L"Najmanja pokrivenost (%)";
inline const wchar_t* const kStatsNightUseLabel = L"Zakonita noćna potrošnja";
inline const wchar_t* const kStatsLowLabel = L"Niski tlak ispod";
inline const wchar_t* const kStatsStepLabel = L"Skok tlaka najmanje";
// The range is repeated in kStatsBadN1, with a decimal comma in both places.
inline const wchar_t* const kStatsN1Label = L"Eksponent N1 (0,5 do 2,5)";
// A height difference in metres, the quantity kStatsLeakageZone says was taken off the logged
// pressure: with the point 12 m above the meter, a logged 50 m counts as 38 m.
inline const wchar_t* const kStatsAzpLabel = L"Točka zone iznad mjerača (m)";
inline const wchar_t* const kStatsConnectionsLabel = L"Broj priključaka";
inline const wchar_t* const kStatsPropertiesLabel = L"Broj kućanstava";
inline const wchar_t* const kStatsUsePerPropertyLabel = L"Potrošnja kućanstva (L/h)";
inline const wchar_t* const kStatsMainsLabel = L"Duljina cjevovoda (km)";
// Belongs with kStatsWithinLabel below: a change counts by its size and by the seconds it took,
// and kStatsBadChange answers for both fields at once.
inline const wchar_t* const kStatsChangeLabel = L"Promjena tlaka najmanje";
inline const wchar_t* const kStatsWithinLabel = L"Unutar (s)";
inline const wchar_t* const kStatsRecalculate = L"Izračunati";
inline const wchar_t* const kStatsShowNights = L"Prikazati noći na grafu";
inline const wchar_t* const kStatsSaveCsv = L"Spremiti tablicu kao CSV";
inline const wchar_t* const kStatsClose = L"Zatvoriti";
inline const wchar_t* const kStatsSaveCaption = L"Spremiti tablicu";
inline const wchar_t* const kStatsDoubleClickHint =
    L"Dvostruki klik na noć ili događaj prikazuje to vrijeme na grafu.";

inline const wchar_t* const kStatsPageSummary = L"Sažetak";
inline const wchar_t* const kStatsPageDays = L"Dnevni volumeni";
inline const wchar_t* const kStatsPageNights = L"Noći";
inline const wchar_t* const kStatsPageLow = L"Niski tlak";
inline const wchar_t* const kStatsPageSteps = L"Skokovi tlaka";
inline const wchar_t* const kStatsPageChanges = L"Promjene tlaka";

inline const wchar_t* const kStatsColumnItem = L"Veličina";
inline const wchar_t* const kStatsColumnValue = L"Vrijednost";
inline const wchar_t* const kStatsColumnDate = L"Datum";
inline const wchar_t* const kStatsColumnVolume = L"Volumen";
inline const wchar_t* const kStatsColumnCoverage = L"Pokrivenost (%)";
inline const wchar_t* const kStatsColumnMnf = L"MNF";
inline const wchar_t* const kStatsColumnFrom = L"Od";
inline const wchar_t* const kStatsColumnNet = L"Neto";
inline const wchar_t* const kStatsColumnPressureAtMnf = L"Tlak pri MNF";
inline const wchar_t* const kStatsColumnStart = L"Početak";
inline const wchar_t* const kStatsColumnDuration = L"Trajanje";
inline const wchar_t* const kStatsColumnLowest = L"Najniži tlak";
inline const wchar_t* const kStatsColumnTime = L"Vrijeme";
// "S" and "Na" are the Croatian words for "from" and "to" here, the pressures before and after a
// step; S is not a unit or an abbreviation.
inline const wchar_t* const kStatsColumnStepFrom = L"S";
inline const wchar_t* const kStatsColumnStepTo = L"Na";
// Hours per day turn an hourly flow into a daily volume: 2 m³/h at 20 h/dan gives 40 m³/dan.
inline const wchar_t* const kStatsColumnNdf = L"NDF (h/dan)";
inline const wchar_t* const kStatsColumnLeakage = L"Curenje";
inline const wchar_t* const kStatsColumnShare = L"Udio u danu (%)";
// Litres here but cubic metres in the per-kilometre heading below, so the two columns differ by a
// factor of 1000: 5 m³/dan over 100 connections is 50 L/dan for each.
inline const wchar_t* const kStatsColumnPerConnection = L"Po priključku (L/dan)";
inline const wchar_t* const kStatsColumnPerKm = L"Po km (m³/dan)";
inline const wchar_t* const kStatsColumnKind = L"Vrsta";
inline const wchar_t* const kStatsColumnEnd = L"Kraj";
inline const wchar_t* const kStatsColumnLargest = L"Najveća promjena";
inline const wchar_t* const kStatsRise = L"porast";
inline const wchar_t* const kStatsFall = L"pad";
// Has no space in front because it is a suffix for a unit: "m³" becomes "m³/dan".
inline const wchar_t* const kStatsPerDay = L"/dan";

inline const wchar_t* const kStatsRowStart = L"Početak";
inline const wchar_t* const kStatsRowSamples = L"Broj uzoraka";
inline const wchar_t* const kStatsRowInterval = L"Interval (s)";
inline const wchar_t* const kStatsRowDuration = L"Trajanje";
inline const wchar_t* const kStatsRowFlowMin = L"Najmanji protok";
inline const wchar_t* const kStatsRowFlowMax = L"Najveći protok";
inline const wchar_t* const kStatsRowFlowMean = L"Srednji protok";
inline const wchar_t* const kStatsRowPressureMin = L"Najniži tlak";
inline const wchar_t* const kStatsRowPressureMax = L"Najviši tlak";
inline const wchar_t* const kStatsRowPressureMean = L"Srednji tlak";
inline const wchar_t* const kStatsRowVolume = L"Ukupni volumen";
// The Croatian "at", a joining word between a value and the time it occurred.
inline const wchar_t* const kStatsAt = L"u";

// Stands in for a value that could not be determined, so that it can't be mistaken for a measured
// 0.
inline const wchar_t* const kStatsUndefined = L"nije određen";
inline const wchar_t* const kStatsRecordGone =
    L"Zapis više nije prikazan (obrisan je ili zamijenjen). Odaberite zapis na popisu.";
inline const wchar_t* const kStatsNoClock = L"Zapis nema datum i vrijeme: dani i noći se ne računaju.";
// This message and kStatsNoStep below ask for a value not yet entered; a step that was entered but
// is not above 0 has its own text, kStatsBadStep.
inline const wchar_t* const kStatsNoLevel = L"Za niski tlak upišite razinu.";
inline const wchar_t* const kStatsNoStep = L"Za skokove tlaka upišite najmanji skok.";
inline const wchar_t* const kStatsBadNight = L"Noćni prozor upišite kao 02:00-04:00.";
// 1440 minutes is one whole day, 24 × 60. An average inside this range can still be too long for
// the night: 150 minutes passes here but exceeds the 120 minutes of 02:00-04:00, which is what
// kStatsAverageTooLong reports.
inline const wchar_t* const kStatsBadAverage = L"Prosjek upišite u cijelim minutama, od 1 do 1440.";
// Ends in a colon and a space because the text it refers to is appended; kStatsCannotSave likewise
// ends in a space.
inline const wchar_t* const kStatsBadNumber = L"Upišite broj: ";
inline const wchar_t* const kStatsAverageTooLong = L"Prosjek je dulji od noćnog prozora.";
inline const wchar_t* const kStatsBadCoverage = L"Pokrivenost upišite kao postotak od 0 do 100.";
inline const wchar_t* const kStatsBadStep = L"Skok tlaka mora biti veći od 0.";
inline const wchar_t* const kStatsCannotSave = L"Nije moguće zapisati tablicu ";
inline const wchar_t* const kStatsNoChange = L"Za promjene tlaka upišite najmanju promjenu.";
inline const wchar_t* const kStatsBadN1 = L"Eksponent N1 upišite kao broj od 0,5 do 2,5.";
// One message serves two fields, connections and households. Zero is accepted, fractions are not.
inline const wchar_t* const kStatsBadCount =
    L"Broj priključaka i kućanstava upišite kao cijeli broj, 0 ili više.";
inline const wchar_t* const kStatsBadUse = L"Potrošnja kućanstva ne može biti manja od 0.";
// Zero is ruled out here, unlike for the counts above, because a leakage per kilometre has no
// meaning for a length of 0.
inline const wchar_t* const kStatsBadMains = L"Duljina cjevovoda mora biti veća od 0.";
inline const wchar_t* const kStatsBadChange = L"Promjena tlaka i vrijeme moraju biti veći od 0.";
// Which pressures the leakage per day stands on, and whether N1 was given.
inline const wchar_t* const kStatsLeakageLogged = L"NDF iz tlaka zabilježenog na mjeraču";
inline const wchar_t* const kStatsLeakageZone = L"NDF iz tlaka zone (zabilježeni umanjen za %s m)";
// Starts with a comma because it continues one of the two leakage texts, and kStatsN1IsDefault may
// follow it: "NDF iz tlaka zabilježenog na mjeraču, N1 = 0,5 (zadana vrijednost)".
inline const wchar_t* const kStatsN1Is = L", N1 = %s";
inline const wchar_t* const kStatsN1IsDefault = L" (zadana vrijednost)";
inline const wchar_t* const kStatsNetNegative =
    L"Kod negativnog neta zakonita noćna potrošnja veća je od protoka.";
