#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/site_archive.h"

// The archive's lists as people and scripts read them: text (tab-separated
// lines), JSON and CSV. All UTF-8; numbers with a decimal point.
enum class ArchiveFormat { Text, Json, Csv };

// "text", "json", "csv".
bool ParseArchiveFormat(const std::string& name, ArchiveFormat& format);
// A night's date as --from and --to take it (YYYY-MM-DD), in days since 1970-01-01.
bool ParseArchiveDay(const std::string& text, std::optional<std::int64_t>& day);

// {"site", "nights": [{"date", "mnf", "net", "daily_leakage", "median", "flagged", "record"}]}
std::string TrendOutput(const std::string& site, const std::vector<TrendNight>& trend, int flowUnit,
                        ArchiveFormat format);
// [{"id", "title", "start", "serial", "samples", "interval_s"}]
std::string RecordsOutput(const std::vector<ArchivedRecord>& records, ArchiveFormat format);
// [{"site", "records", "first_night", "last_night", "last_mnf", "flagged"}]
std::string SitesOutput(const std::vector<SiteSummary>& sites, ArchiveFormat format);
// A site's note and options, one "name value" line each.
std::string SiteOptionsText(const ArchiveSite& site);
