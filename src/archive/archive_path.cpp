#include "archive/archive_store.h"
#include "records/live_journal.h"

// Beside the live journals: the user's data folder for this program.
std::string DefaultArchivePath() {
#ifdef _WIN32
    return LiveJournalDirectory() + "\\archive.sqlite";
#else
    return LiveJournalDirectory() + "/archive.sqlite";
#endif
}
