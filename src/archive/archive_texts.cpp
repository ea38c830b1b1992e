/*
 * Builds the archive's messages in Croatian, joining fixed text with the path, name, reason or
 * count that the caller passes. No state is kept and nothing is shown here. Several callers return
 * these strings as a StoreProblem, where empty means success, so a message must never be empty.
 * Those that say nothing was changed fit only where the file was not written to.
 */
#include "archive/archive_texts.h"

namespace archive_texts {

std::string EmptyFile(const std::string& path) {
    return "Datoteka " + path + " je prazna, a nije arhiva pmxflow; ništa u njoj nije promijenjeno.";
}

std::string NotSqlite(const std::string& path) {
    return "Datoteka " + path + " nije arhiva pmxflow; ništa u njoj nije promijenjeno.";
}

std::string ForeignDatabase(const std::string& path) {
    return "Datoteka " + path +
           " je baza drugog programa, a ne arhiva pmxflow; ništa u njoj nije promijenjeno.";
}

std::string Damaged(const std::string& path) {
    return "Arhiva " + path + " je oštećena i ne može se koristiti; ništa u njoj nije promijenjeno.";
}

// Both versions are plain ints, so swapped arguments would compile: found comes first, then known.
std::string NewerSchema(const std::string& path, int found, int known) {
    return "Arhivu " + path + " zapisao je noviji pmxflow (inačica arhive " + std::to_string(found) +
           ", ovaj program zna do " + std::to_string(known) + "); molimo otvorite je novijim programom.";
}

std::string Missing(const std::string& path) { return "Arhiva " + path + " još ne postoji."; }

// The reason ends the sentence exactly as given, with no full stop added.
std::string CannotOpen(const std::string& path, const std::string& why) {
    return "Arhiva " + path + " ne može se otvoriti: " + why;
}

std::string Failed(const std::string& what) { return "Arhiva nije uspjela: " + what; }

std::string NoSite(const std::string& site) { return "Mjesta \"" + site + "\" nema u arhivi."; }

std::string RecordNotInArchive() { return "Zapisa više nema u arhivi."; }

std::string EmptySiteName() { return "Upišite naziv mjesta."; }

std::string NoSamples(const std::string& title) {
    return "Zapis \"" + title + "\" nema uzoraka pa nije dodan u arhivu.";
}

std::string NoSiteForDownload() {
    return "Preuzimanje nije dodano u arhivu: mjesto nije zadano, a brojilo još nije vezano uz mjesto.";
}

// For a user who was asked and gave no site; NoSiteForDownload is for a download archived without
// asking.
std::string DownloadNotArchived() { return "Preuzimanje nije dodano u arhivu: mjesto nije odabrano."; }

// With 2 added and 1 already there the text ends "novih zapisa 2, već arhiviranih 1."; with none
// already there the second part is left out.
std::string DownloadArchived(const std::string& site, int added, int alreadyThere) {
    std::string text =
        "Preuzimanje je u arhivi, mjesto \"" + site + "\": novih zapisa " + std::to_string(added);
    if (alreadyThere) text += ", već arhiviranih " + std::to_string(alreadyThere);
    return text + ".";
}

} // namespace archive_texts
