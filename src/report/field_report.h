#pragma once
// The field report's content without a window: the heading facts, the
// statistics as tables of texts, the footer; and how the tables fall onto
// pages. The window draws it (on screen, printer and PDF alike).
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/record_analysis.h"
#include "report/report_trend.h"

class Storage;

struct ReportTable {
    std::string title;
    std::string caption;              // one line under the title (the options used), may be empty
    std::vector<std::string> columns; // header
    std::vector<std::vector<std::string>> rows;
    std::string note; // shown instead of rows when there are none
    // A list of events, which may run in several columns side by side;
    // across is how many, chosen when the pages are laid out.
    bool eventList = false;
    int across = 1;
};

struct FieldReport {
    std::string title;
    std::vector<std::pair<std::string, std::string>> facts; // label, value
    std::vector<ReportTable> tables;
    std::string footer;
    // A last page with a site's trend, when asked for.
    std::optional<ReportTrend> trend;
};

struct ReportSource {
    std::string workspaceName; // the file's name, without folders
    std::string madeAt;        // when the report was made, as people read it
    int filterHalfWidth = 0;   // of the moving average, when the record's curves are smoothed
};

// The report of one record; the options must pass CheckAnalysisOptions.
FieldReport BuildFieldReport(const Storage& record, const AnalysisOptions& options,
                             const ReportSource& source);

// The name a report of the record is proposed under: its title and start
// date ("Vrt 2011-06-05.pdf"), with what no file name may hold replaced.
std::string ReportFileName(const Storage& record);

// "5.3.2026. 11:20" of the local time now, in the report's one date form.
std::string ReportTimeNow();
std::string ReportTimeText(const std::tm& local);

// One piece of a table on a page: its title (again, on a later page), its
// header and rows [firstRow, firstRow + rowCount) or its note.
struct TableSlice {
    std::size_t table = 0;
    std::size_t firstRow = 0, rowCount = 0;
    bool continued = false; // a later page of the table
    bool note = false;
};
using ReportPage = std::vector<TableSlice>;

// Lines a slice takes: title, caption (first slice only), header, rows (a
// table's across rows to a line) or note. The first page has firstPageLines
// for tables, later pages pageLines. No row stands alone: a table is split
// only with at least kMinSplitLines lines on each side, and one of at most
// kShortTableLines lines that does not fit goes whole to the next page. At
// least one page, every row on exactly one page.
inline constexpr int kMinSplitLines = 3, kShortTableLines = 8;
// The lines rows take at across to a line.
int RowLines(std::size_t rows, int across);
std::vector<ReportPage> PaginateReport(const FieldReport& report, int firstPageLines, int pageLines);
