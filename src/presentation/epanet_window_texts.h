#pragma once
// The window's texts of the export for EPANET, in one place for review. UTF-8.

namespace epanet_window_texts {

inline constexpr const char* kMenuItem = "Izvoz za EPANET…";
inline constexpr const char* kMenuHelp =
    "Satni obrazac potrošnje i podaci za kalibraciju hidrauličkog modela (EPANET)";
inline constexpr const char* kSaveTitle = "Izvoz za EPANET: početak imena datoteka";
inline constexpr const char* kSaveWildcard = "Obrazac EPANET (*.pat)|*.pat";
// The files were written: the four names.
inline constexpr const char* kWritten = "Spremljene su datoteke:\n%s";
// The export failed: why.
inline constexpr const char* kCannot = "Nije moguće izvesti za EPANET: %s";
inline constexpr const char* kNoClock = "zapis nema datum i vrijeme.";
inline constexpr const char* kNoWholeDay = "zapis nema nijedan cijeli dan (od 00:00 do 24:00).";
inline constexpr const char* kNoWholeWeek = "zapis nema nijedan cijeli tjedan (od ponedjeljka do nedjelje).";
inline constexpr const char* kHourWithoutSample = "neki sat cijelih dana nema uzorak.";
inline constexpr const char* kNoFlow = "u cijelim danima nije bilo protoka.";
inline constexpr const char* kNoNight = "zapis nema noć s najmanjim noćnim protokom.";
inline constexpr const char* kOther = "podaci zapisa nisu prikladni.";

} // namespace epanet_window_texts
