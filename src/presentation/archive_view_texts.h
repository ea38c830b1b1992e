#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include <wx/string.h>

// The window's texts about the site archive: its menu items, the site
// question, the archive view and its trend chart.
inline const wchar_t* const kArchiveMenuItem = L"Arhiva…";
inline const wchar_t* const kArchiveMenuHelp = L"Mjesta u arhivi, njihovi zapisi i trend noćnog protoka";
inline const wchar_t* const kAddToArchiveItem = L"Dodaj u arhivu…";
inline const wchar_t* const kAddToArchiveHelp = L"Dodaje odabrane zapise u arhivu mjesta";

inline const wchar_t* const kSiteQuestionCaption = L"Arhiva";
inline const wchar_t* const kDownloadSitePrompt =
    L"Pod kojim mjestom arhivirati ovo preuzimanje?\n(Odustani: preuzimanje se ne arhivira.)";
inline const wchar_t* const kAddSitePrompt = L"Pod kojim mjestom arhivirati odabrane zapise?";
inline const wchar_t* const kSelectRecordsFirst = L"Molimo najprije odaberite zapise u popisu.";

inline const wchar_t* const kArchiveViewTitle = L"Arhiva mjesta";
inline const wchar_t* const kOpenRecordsButton = L"Otvori u radni prostor";
inline const wchar_t* const kSaveTrendPictureButton = L"Spremi sliku trenda…";
inline const wchar_t* const kMoveRecordsButton = L"Premjesti u drugo mjesto…";
inline const wchar_t* const kMoveSitePrompt = L"U koje mjesto premjestiti odabrane zapise?";
inline const wchar_t* const kSaveTrendPictureCaption = L"Spremi sliku trenda";
inline const wchar_t* const kTrendPictureWildcard =
    L"PNG slika (*.png)|*.png|SVG slika (*.svg)|*.svg|PDF dokument (*.pdf)|*.pdf";

// Columns of the site list and of the site's record list.
std::array<wxString, 6> ArchiveSiteColumnTitles();
std::array<wxString, 5> ArchiveRecordColumnTitles();

// A night's day (days since 1970-01-01) as "27.3.2025."; "–" when none.
wxString ArchiveDayText(std::optional<std::int64_t> day);
// A flow with two decimals and its unit's name, "–" when none.
wxString ArchiveFlowText(std::optional<double> flow, int flowUnit);

// After records were added: how many went in and how many were there already.
wxString RecordsArchivedText(const wxString& site, int added, int alreadyThere);

// The trend chart's key and axis titles.
inline const wchar_t* const kTrendMnfKey = L"MNF";
inline const wchar_t* const kTrendNetKey = L"Neto noćni protok";
inline const wchar_t* const kTrendMedianKey = L"Medijan 14 noći";
inline const wchar_t* const kTrendFlaggedKey = L"Označena noć";
inline const wchar_t* const kTrendNoNights = L"Mjesto još nema izmjerenih noći.";
wxString TrendAxisTitle(int flowUnit);
