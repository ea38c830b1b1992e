/*
 * Declares functions that each return one finished message and need no order of calls. Paths,
 * names and reasons are inserted as given, without quoting or shortening.
 */
#pragma once
#include <string>

// The archive's messages for the user, shared by the window and pmxflow-cli.
namespace archive_texts {
std::string EmptyFile(const std::string& path);
std::string NotSqlite(const std::string& path);
std::string ForeignDatabase(const std::string& path);
std::string Damaged(const std::string& path);
// found is the version in the file, known the newest that this program reads.
std::string NewerSchema(const std::string& path, int found, int known);
std::string Missing(const std::string& path);
std::string CannotOpen(const std::string& path, const std::string& why);
std::string Failed(const std::string& what);
std::string NoSite(const std::string& site);
std::string NoSamples(const std::string& title);
std::string RecordNotInArchive();
std::string EmptySiteName();
std::string NoSiteForDownload();
std::string DownloadNotArchived();
std::string DownloadArchived(const std::string& site, int added, int alreadyThere);
} // namespace archive_texts
