#pragma once
// The texts of the nights-side-by-side picture and view, in one place for
// review. UTF-8; printf forms.

namespace nights_texts {

// The picture's title: the record's title and the night window.
inline constexpr const char* kTitle = "Noći usporedo: %s, %s";
// The same for a record without a title: the night window.
inline constexpr const char* kTitleWindowOnly = "Noći usporedo, %s";
inline constexpr const char* kFlowAxis = "Protok (%s)";
inline constexpr const char* kTimeAxis = "Vrijeme";
// The legend's key of the minimum night flow marks.
inline constexpr const char* kMnfKey = "MNF";
// The legend's last row when not every night fits: how many are left out.
inline constexpr const char* kMore = "i još %d";
inline constexpr const char* kNoNights = "Nema noći s uzorcima u noćnom prozoru.";

} // namespace nights_texts

// The window's view.
namespace nights_texts {

inline constexpr const char* kMenuItem = "Noći usporedo…";
inline constexpr const char* kMenuHelp = "Noći prikazanog zapisa jedna uz drugu, na satu noćnog prozora";
inline constexpr const char* kViewTitle = "Noći usporedo";
inline constexpr const char* kOtherRecords = "Dodajte noći drugih zapisa:";
inline constexpr const char* kSavePicture = "Spremi sliku…";
inline constexpr const char* kSaveTitle = "Spremi sliku noći";
inline constexpr const char* kSaveWildcard =
    "Slika PNG (*.png)|*.png|Crtež SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf";
// The save failed: the file and the reason.
inline constexpr const char* kCannotSave = "Nije moguće spremiti sliku %s: %s";

} // namespace nights_texts
