// pmxflow-cli archive: the site archive (add, sites, records, trend, site, check).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "analysis/record_clock.h"
#include "archive/archive_format.h"
#include "archive/archive_texts.h"
#include "archive/site_archive.h"
#include "cli/analysis_options.h"
#include "cli/cli_command.h"
#include "presentation/display_units.h"
#include "records/workspace_file.h"
#include "settings/desktop_preferences.h"

namespace {

// Runs the archive subcommands on a store of records kept by site. RunArchive has Parse sort the
// command line into an Arguments, refuses options foreign to the subcommand, then hands over to
// Add or Site or answers from the store itself. The store comes from Open, and only add and a
// changing site ask for it to be created. Archive calls answer with a text that is empty on
// success; otherwise it becomes a stderr line and exit code 2. Results go to stdout through Write,
// except for the lines Add prints row by row.
int RunArchive(const std::vector<std::string>& args);

// RunArchive is declared ahead because the two need each other: this object takes its address, and
// RunArchive passes the object to CliUsage. Without a CliWx argument the command gets CliWx::Base
// and needs no display.
const CliCommand kArchive{
    "archive",
    "add WS.vqd [ROW...] --site NAME | sites | records SITE | trend SITE [--from YYYY-MM-DD] [--to "
    "YYYY-MM-DD] "
    "[--flow-unit 0|1|2|3] | site SITE [--note TEXT] [--night HH:MM-HH:MM] [--average MINUTES] "
    "[--coverage PERCENT] [--night-use L/MIN] [--properties N] [--use-per-property LITRES_PER_HOUR] "
    "[--connections N] "
    "[--mains-km KM] [--n1 0.5..2.5] [--azp-offset METRES] | check; [--format text|json|csv] [--archive "
    "FILE]",
    "the site archive: add records of a workspace under a site, list the sites and a site's records, the "
    "trend of a site's minimum night flow and daily leakage (rolling median of 14 nights, flagged nights), "
    "a site's analysis options, named as for stats (a change recomputes its nights), the archive's "
    "integrity check",
    RunArchive};

// For a mistake that one line can name; CliUsage prints the command's usage instead. Both end in
// exit code 1.
int BadUsage(const std::string& message) {
    std::fprintf(stderr, "pmxflow-cli: archive: %s\n", message.c_str());
    return kCliUsage;
}

// The flush is part of the check: fwrite may only fill stdout's buffer, so a full disk can show up
// first in fflush. Without it the command could return 0 with its output lost.
int Write(const std::string& out) {
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return CliFail("cannot write the output");
    return kCliOk;
}

// What Parse read, before RunArchive holds it against the subcommand. The optionals and the two
// given fields tell an option left out from one given with its default value.
struct Arguments {
    std::vector<std::string> positional;
    std::string archive;
    std::optional<std::string> site;
    ArchiveFormat format = ArchiveFormat::Text;
    // format is Text either way, so only this lets RunArchive refuse "add ... --format text".
    bool formatGiven = false;
    std::optional<std::int64_t> from, to;
    std::optional<int> flowUnit;
    // archive site: the options given, parsed as stats parses them
    AnalysisOptions analysis;
    // Names of the analysis options on the command line. The fields of analysis that were not
    // given hold defaults, so Site copies only what is named here.
    std::set<std::string> given;
    // Set but empty after --note "": that counts as a change and replaces the site's note with an
    // empty one.
    std::optional<std::string> note;
};

// The stats options that are facts of a site; the others (pressure events)
// belong to one look at a record.
const char* const kSiteOptions[] = {"--night",      "--average",          "--coverage",    "--night-use",
                                    "--properties", "--use-per-property", "--connections", "--mains-km",
                                    "--n1",         "--azp-offset"};

// Parses everything after the subcommand; problem set on a bad option.
bool Parse(const std::vector<std::string>& args, Arguments& a, std::string& problem) {
    // args[0] is the subcommand, which RunArchive reads itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Only a leading "--" makes an option. "-5" is a positional argument, and as a ROW it is
        // turned down later by ParseWholeNumber, which takes digits only.
        if (name.size() < 2 || name.compare(0, 2, "--") != 0) {
            a.positional.push_back(name);
            continue;
        }
        // Comes before the test for a missing value because TakeFlowUnit fetches its own. On
        // Taken, i already stands on the value and the loop's ++i steps past it.
        const OptionMatch unit = TakeFlowUnit(args, i, a.flowUnit);
        if (unit == OptionMatch::Bad) {
            problem = kFlowUnitProblem;
            return false;
        }
        if (unit == OptionMatch::Taken) continue;
        // From here on each option needs a value, so an unknown name at the end of the line is
        // reported as lacking one.
        if (i + 1 == args.size()) {
            problem = name + " needs a value";
            return false;
        }
        // Taken as it stands, even when it starts with "--", so a note may begin with dashes.
        const std::string& value = args[++i];
        const OptionMatch match = ParseAnalysisOption(name, value, a.analysis, problem);
        if (match == OptionMatch::Bad) return false;
        if (match == OptionMatch::Taken) {
            // --low-pressure, for one, is known to ParseAnalysisOption but is not in the list, so
            // it is refused here instead of being dropped without a word.
            if (std::find(std::begin(kSiteOptions), std::end(kSiteOptions), name) == std::end(kSiteOptions)) {
                problem = name + " goes with stats, not with a site";
                return false;
            }
            a.given.insert(name);
            continue;
        }
        // A repeated option is no error: the last value stands.
        if (name == "--archive") {
            a.archive = value;
        } else if (name == "--site") {
            a.site = value;
        } else if (name == "--format") {
            if (!ParseArchiveFormat(value, a.format)) {
                problem = "--format must be text, json or csv";
                return false;
            }
            a.formatGiven = true;
        } else if (name == "--from" || name == "--to") {
            if (!ParseArchiveDay(value, name == "--from" ? a.from : a.to)) {
                problem = name + " must be a date, YYYY-MM-DD";
                return false;
            }
        } else if (name == "--note") {
            a.note = value;
        } else {
            problem = "unknown option " + name;
            return false;
        }
    }
    return true;
}

// Null on failure, with the reason in problem, so callers test the store before using it.
std::unique_ptr<ArchiveStore> Open(const Arguments& a, bool create, std::string& problem) {
    return OpenSqliteArchive(ArchivePathFor(a.archive, ReadDesktopPreferences(DesktopPreferencesPath())),
                             create, problem);
}

// Reads the workspace and checks every ROW before it opens the archive, so a wrong argument
// neither creates nor changes one. The first positional argument is the workspace, the rest are
// rows.
int Add(const Arguments& a) {
    if (a.positional.empty() || !a.site || a.site->empty()) return CliUsage(kArchive);
    const std::string& file = a.positional[0];
    const WorkspaceReadResult read = ReadWorkspace(wxString(file.c_str(), *wxConvFileName));
    if (read.status == WorkspaceReadStatus::CannotOpen)
        return CliFail(read.message.utf8_string() + ": " + file);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    std::vector<std::size_t> rows;
    for (std::size_t i = 1; i < a.positional.size(); ++i) {
        long row = 0;
        if (!ParseWholeNumber(a.positional[i], 1, 2147483647L, row)) return CliUsage(kArchive);
        // ROW counts from 1: of 3 records, row 3 is records[2] and row 4 is refused.
        if (static_cast<std::size_t>(row) > read.records.size())
            return BadUsage("row " + std::to_string(row) + " does not exist: the workspace has " +
                            std::to_string(read.records.size()) + " records");
        rows.push_back(static_cast<std::size_t>(row));
    }
    // No ROW means the whole workspace. If that has no records either, the loop below does nothing
    // and the exit code is 0.
    if (rows.empty())
        for (std::size_t r = 1; r <= read.records.size(); ++r) rows.push_back(r);
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = Open(a, true, problem);
    if (!store) return CliFail(problem);
    std::error_code ec;
    // An absolute path still names the file when the command is later run from another directory.
    // If it cannot be formed, ec is set and the path goes in as typed.
    const std::string source = std::filesystem::absolute(file, ec).string();
    bool failed = false;
    for (const std::size_t row : rows) {
        const Storage& record = read.records[row - 1];
        const ArchiveAddResult added =
            AddToArchive(*store, record, *a.site, (ec ? file : source) + " row " + std::to_string(row));
        const std::string title = record.GetTitle().utf8_string();
        switch (added.status) {
        case ArchiveAddResult::Status::Added:
            std::printf("added\t%lld\t%s\n", static_cast<long long>(added.recordId), title.c_str());
            break;
        case ArchiveAddResult::Status::AlreadyThere:
            std::printf("already archived\t%lld\t%s\t%s\n", static_cast<long long>(added.recordId),
                        title.c_str(), added.existingSite.c_str());
            break;
        // Reported on stderr, but a row without samples does not make the command fail.
        case ArchiveAddResult::Status::NoSamples:
            std::fprintf(stderr, "pmxflow-cli: %s\n", added.message.c_str());
            break;
        case ArchiveAddResult::Status::Failed:
            // Sends out the lines of the earlier rows first, so they come before the stderr line.
            // The loop then goes on with the next row; failed turns the exit code into 2 at the
            // end.
            std::fflush(stdout);
            CliFail(added.message);
            failed = true;
            break;
        }
    }
    std::fflush(stdout);
    return failed ? kCliFailure : kCliOk;
}

// Shows a site's options, after merging in those given, if any. Without a change the site must
// exist; with one, an unknown name starts from the defaults of ArchiveSite.
int Site(const Arguments& a) {
    if (a.positional.size() != 1 || a.positional[0].empty()) return CliUsage(kArchive);
    const std::string& name = a.positional[0];
    const bool change = !a.given.empty() || a.note;
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = Open(a, change, problem);
    if (!store) return CliFail(problem);
    std::optional<ArchiveSite> site;
    if (!(problem = store->FindSite(name, site)).empty()) return CliFail(problem);
    if (!change) {
        if (!site) return CliFail(archive_texts::NoSite(name));
        return Write(SiteOptionsText(*site));
    }
    ArchiveSite next = site.value_or(ArchiveSite{});
    next.name = name;
    SiteOptions& o = next.options;
    auto given = [&a](const char* name) { return a.given.count(name) > 0; };
    const AnalysisOptions& g = a.analysis;
    if (given("--night")) {
        o.nightFromMinute = g.nightFromMinute;
        o.nightToMinute = g.nightToMinute;
    }
    if (given("--average")) o.averageMinutes = g.averageMinutes;
    if (given("--coverage")) o.coveragePercent = g.coveragePercent;
    if (given("--night-use")) o.nightUse = g.nightUse;
    if (given("--properties")) o.properties = g.properties;
    if (given("--use-per-property")) o.usePerProperty = g.usePerProperty;
    if (given("--connections")) o.connections = g.connections;
    if (given("--mains-km")) o.mainKm = g.mainsKm;
    if (given("--n1")) o.n1 = g.n1;
    if (given("--azp-offset")) o.azpOffset = g.azpOffset;
    if (a.note) next.note = *a.note;
    // Checks the merged options, the site's earlier values included, before SetSiteOptions writes
    // any of them.
    if (const std::string wrong = CheckAnalysisOptions(SiteAnalysisOptions(o)); !wrong.empty())
        return BadUsage(wrong);
    if (!(problem = SetSiteOptions(*store, name, next.note, o)).empty()) return CliFail(problem);
    // Read back, so the output shows what the store now holds, not what was asked for.
    if (!(problem = store->FindSite(name, site)).empty() || !site) return CliFail(problem);
    return Write(SiteOptionsText(*site));
}

int RunArchive(const std::vector<std::string>& args) {
    if (args.empty()) return CliUsage(kArchive);
    const std::string& sub = args[0];
    Arguments a;
    std::string problem;
    if (!Parse(args, a, problem)) return BadUsage(problem);
    const bool lists = sub == "sites" || sub == "records" || sub == "trend";
    if (a.formatGiven && !lists) return BadUsage("--format goes with sites, records and trend");
    if ((a.from || a.to || a.flowUnit) && sub != "trend")
        return BadUsage("--from, --to and --flow-unit go with trend");
    if (a.site && sub != "add") return BadUsage("--site goes with add");
    // Elsewhere a site's option would be ignored without a word.
    if ((!a.given.empty() || a.note) && sub != "site")
        return BadUsage((a.note ? std::string("--note") : *a.given.begin()) + " goes with site");
    if (sub == "add") return Add(a);
    if (sub == "site") return Site(a);
    // A failure to open is not reported yet. Each branch checks its argument count first, so bad
    // usage stays exit code 1 even without an archive, and an unknown subcommand falls through to
    // the usage text.
    const std::unique_ptr<ArchiveStore> store = Open(a, false, problem);
    if (sub == "sites") {
        if (!a.positional.empty()) return CliUsage(kArchive);
        if (!store) return CliFail(problem);
        std::vector<SiteSummary> sites;
        if (!(problem = SiteSummaries(*store, sites)).empty()) return CliFail(problem);
        return Write(SitesOutput(sites, a.format));
    }
    if (sub == "records") {
        if (a.positional.size() != 1) return CliUsage(kArchive);
        if (!store) return CliFail(problem);
        std::vector<ArchivedRecord> records;
        if (!(problem = SiteRecordList(*store, a.positional[0], records)).empty()) return CliFail(problem);
        return Write(RecordsOutput(records, a.format));
    }
    if (sub == "trend") {
        if (a.positional.size() != 1) return CliUsage(kArchive);
        if (!store) return CliFail(problem);
        std::vector<TrendNight> trend;
        // SiteTrend and TrendOutput must get the same unit, or the numbers and their labels would
        // not agree.
        const int unit = a.flowUnit.value_or(0);
        if (!(problem = SiteTrend(*store, a.positional[0], unit, a.from, a.to, trend)).empty())
            return CliFail(problem);
        return Write(TrendOutput(a.positional[0], trend, unit, a.format));
    }
    if (sub == "check") {
        if (!a.positional.empty()) return CliUsage(kArchive);
        if (!store) return CliFail(problem);
        std::vector<std::string> problems;
        // Two ways to fail: the check could not be carried out (problem), or it ran and found
        // something (problems, one stderr line each). "ok" is printed only when both are empty.
        if (!(problem = store->Check(problems)).empty()) return CliFail(problem);
        if (!problems.empty()) {
            for (const std::string& p : problems)
                std::fprintf(stderr, "pmxflow-cli: archive check: %s\n", p.c_str());
            return kCliFailure;
        }
        return Write("ok\n");
    }
    return CliUsage(kArchive);
}

} // namespace
