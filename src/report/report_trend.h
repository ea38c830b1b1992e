#pragma once
// The field report's page with a site's trend: what it says, read from the
// site archive. The drawing draws the chart of its nights.
#include <optional>
#include <string>
#include <vector>

#include "archive/site_archive.h"

class Storage;

struct ReportTrend {
    std::string site;
    std::string title; // names the site
    std::string facts; // nights shown, flagged nights, the last MNF with its unit
    std::vector<TrendNight> nights;
    int flowUnit = 0; // of the nights' flows (0..3)
};

// The page of site's trend, nights in flowUnit.
ReportTrend BuildReportTrend(const std::string& site, std::vector<TrendNight> nights, int flowUnit);

// The archive's site for the record (the one its samples are archived
// under, else the one last used with its serial); none when the archive
// does not exist, cannot be read or knows no such site. Never makes an
// archive.
std::optional<std::string> ReportSiteOfRecord(const std::string& archivePath, const Storage& record);

// Reads site's trend from the archive at archivePath; false with problem
// (for the user) when the archive or the site is missing or unreadable.
// Never makes an archive.
bool LoadReportTrend(const std::string& archivePath, const std::string& site, int flowUnit,
                     ReportTrend& trend, std::string& problem);
