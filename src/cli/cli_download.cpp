// pmxflow-cli download OUT.vqd [--flow-unit 0|1|2|3] [--erase]: every event in
// the meter's memory into a workspace, as the download button does.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_texts.h"
#include "archive/site_archive.h"
#include "cli/cli_command.h"
#include "cli/flag_answers.h"
#include "presentation/record_list_texts.h"
#include "session/work_session.h"
#include "settings/desktop_preferences.h"
#include "settings/utf8_text.h"

namespace {
int RunDownload(const std::vector<std::string>& args);
const CliCommand kDownload{
    "download", "OUT.vqd [--flow-unit 0|1|2|3] [--erase] [--site NAME] [--archive FILE]",
    "every event in the meter's memory into the workspace OUT.vqd, then listed as list "
    "lists them; --erase erases the meter once OUT.vqd reads back the same; the saved records go into "
    "the site archive under --site NAME, or the site last used with the meter's serial",
    RunDownload};

// The meter's own words for a failure (its error code, 0: none), in the
// command line's terms.
std::string MeterFailure(std::uint8_t code, const std::string& what) {
    return what +
           (code != 0 ? " (meter error code " + std::to_string(code) + ")" : " (USB connection failed)");
}

// What is wrong with the table, as items joined by "; " (never a doubled or
// trailing separator: callers append their own "; ...").
// downloaded: whether any event came through.
std::string ProblemSummary(const MemoryDecodeResult& decoded, bool downloaded) {
    std::vector<std::string> items;
    // A wrecked table can name thousands of events; a few tell the story.
    constexpr std::size_t kNamed = 10;
    std::string head = "the meter's table of contents is damaged:";
    if (decoded.problems.size() > kNamed) {
        char count[80];
        std::snprintf(count, sizeof count, " %zu events are wrong, the first %zu:", decoded.problems.size(),
                      kNamed);
        head += count;
    }
    for (std::size_t i = 0; i < decoded.problems.size() && i < kNamed; ++i) {
        const EventProblem& p = decoded.problems[i];
        const char* const what[] = {"out of range, not downloaded", "before its start, no samples",
                                    "in erased memory, the erased samples left out", "with an erased date"};
        char one[128];
        std::snprintf(one, sizeof one, "Memorija %u end 0x%05X %s", p.title, p.endAddress, what[p.kind]);
        items.push_back(one);
    }
    if (decoded.misaligned) {
        char one[128];
        std::snprintf(one, sizeof one,
                      "the oldest event ends at 0x%05X, not on a whole sample (the samples may be misread)",
                      decoded.oldestEnd);
        items.push_back(one);
    }
    if (downloaded) items.push_back("the other events were downloaded");
    std::string text = head;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? " " : "; ") + items[i];
    return text;
}

// The saved download into the site archive. Whatever happens there is a
// line on stderr, never the download's failure.
void ArchiveDownload(const std::vector<Storage>& records, const std::string& workspace,
                     const std::string& site, const std::string& archive) {
    const DesktopPreferences preferences = ReadDesktopPreferences(DesktopPreferencesPath());
    if (!ArchivesDownload(site, preferences)) return;
    const DownloadArchiving result =
        ArchiveSavedDownload(ArchivePathFor(archive, preferences), records, site, "download " + workspace);
    if (result.archived)
        std::fprintf(stderr, "pmxflow-cli: %s\n",
                     archive_texts::DownloadArchived(result.site, result.added, result.alreadyThere).c_str());
    if (!result.message.empty()) std::fprintf(stderr, "pmxflow-cli: %s\n", result.message.c_str());
}

int RunDownload(const std::vector<std::string>& args) {
    std::string out, site, archive;
    std::optional<int> flowUnit; // given: wins over the unit the settings block selects
    bool erase = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionMatch match = TakeFlowUnit(args, i, flowUnit);
        if (match == OptionMatch::Bad) return CliUsage(kDownload);
        if (match == OptionMatch::Taken) continue;
        if (args[i] == "--erase") {
            erase = true;
        } else if ((args[i] == "--site" || args[i] == "--archive") && i + 1 < args.size() &&
                   !args[i + 1].empty()) {
            (args[i] == "--site" ? site : archive) = args[i + 1];
            ++i;
        } else if (out.empty() && !args[i].empty() && args[i][0] != '-') {
            out = args[i];
        } else {
            return CliUsage(kDownload);
        }
    }
    if (out.empty()) return CliUsage(kDownload);

    AppSettings settings = DefaultAppSettings();
    settings.flowUnit = static_cast<std::uint8_t>(flowUnit.value_or(0));
    WorkSession session(settings);
    if (!session.usb.FindDevice()) return CliNoMeter();
    // The window's download, with the save to OUT and the erase answered by
    // the flags: written beside OUT, renamed over it only once it reads back
    // the same, so that a failure leaves no OUT file and erases nothing.
    FlagAnswers answers(wxString(out.c_str(), *wxConvFileName), erase);
    const WorkSession::DownloadResult download = session.Download(answers, flowUnit);
    if (download.meterBusy) return CliMeterBusy();
    const std::uint8_t code = download.meterErrorCode;
    switch (download.status) {
    case DownloadStatus::FirmwareReadFailed:
        return CliFail(MeterFailure(code, "reading the firmware version failed"));
    case DownloadStatus::SettingsReadFailed:
        return CliFail(MeterFailure(code, "reading the settings block failed"));
    case DownloadStatus::TableReadFailed:
        return CliFail(MeterFailure(code, "reading the table of contents failed"));
    case DownloadStatus::SamplesReadFailed:
        return CliFail(MeterFailure(code, "reading the samples failed"));
    case DownloadStatus::TableUnusable:
        if (download.decoded.tableNotFound)
            return CliFail(
                "the meter's event count " + std::to_string(download.decoded.eventCount) +
                " cannot be right (its table would not fit in the memory); nothing was downloaded");
        if (download.decoded.unlistedSamples)
            return CliFail("the meter counts no event, yet its sample memory is not empty: the count is "
                           "damaged; nothing was downloaded and the meter was not erased");
        return CliFail(ProblemSummary(download.decoded, false) +
                       "; no event was sound, nothing was downloaded");
    case DownloadStatus::Ok:
        break;
    }
    if (download.emptyMeter) {
        // Not a failure, but there is no workspace to write.
        std::fprintf(stderr, "pmxflow-cli: the meter holds no events; %s was not written\n", out.c_str());
        return kCliOk;
    }
    if (!download.save.ok()) return CliFail(Utf8Bytes(download.save.message));
    const std::string path = Utf8Bytes(session.workspacePath);

    for (const Storage& record : session.records) {
        const RecordRowTexts row = RecordRow(record, record.GetFlowUnit());
        std::printf("%s\n", Utf8Bytes(row.title + "\t" + row.date + "\t" + row.time + "\t" + row.duration +
                                      "\t" + row.volume)
                                .c_str());
    }
    std::fflush(stdout);
    // After the save and after the erase the download's own checks decided:
    // the archive can neither fail the one nor hold up the other.
    ArchiveDownload(session.records, path, site, archive);
    if (download.damaged) {
        // Whatever the table lost may still be on the meter: it stays there.
        const std::string problems = ProblemSummary(download.decoded, !session.records.empty());
        if (erase) return CliFail(problems + "; the meter was not erased");
        std::fprintf(stderr, "pmxflow-cli: %s\n", problems.c_str());
        return kCliOk;
    }
    switch (download.erase) {
    case WorkSession::EraseStep::NotOffered:
    case WorkSession::EraseStep::Declined:
    case WorkSession::EraseStep::Erased:
        return kCliOk;
    case WorkSession::EraseStep::MeterChanged:
        return CliFail("the meter logged a new event after the download; the meter was not erased (the "
                       "downloaded records are in " +
                       path + ")");
    case WorkSession::EraseStep::CheckFailed:
        return CliFail(MeterFailure(code, "reading the meter again before the erase failed") +
                       "; the meter was not erased (the records are in " + path + ")");
    case WorkSession::EraseStep::EraseFailed:
        break;
    case WorkSession::EraseStep::NotErased:
        return CliFail("the meter took the erase but still holds " + std::to_string(download.eventsLeft) +
                       " events: its records are still there (the downloaded records are in " + path + ")");
    case WorkSession::EraseStep::Unconfirmed:
        return CliFail("the meter could not be read after the erase: its records may still be there (the "
                       "downloaded records are in " +
                       path + ")");
    }
    return CliFail(MeterFailure(code, "erasing the meter's memory failed") + "; the records are in " + path);
}
} // namespace
