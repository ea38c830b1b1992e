// pmxflow-cli download OUT.vqd [--flow-unit 0|1|2|3] [--erase]: every event in
// the meter's memory into a workspace, as the download button does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#include "settings/native_path.h"
#else
#include <unistd.h>
#endif
#include <vector>

#include "cli/cli_command.h"
#include "meter/meter_download.h"
#include "records/record_list_texts.h"
#include "records/workspace_file.h"
#include "records/workspace_verify.h"

#include <wx/filefn.h>

namespace {
int RunDownload(const std::vector<std::string>& args);
const CliCommand kDownload{
    "download", "OUT.vqd [--flow-unit 0|1|2|3] [--erase]",
    "every event in the meter's memory into the workspace OUT.vqd, then listed as list "
    "lists them; --erase erases the meter once OUT.vqd reads back the same",
    RunDownload};

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// The meter's own words for a failure, in the command line's terms.
std::string MeterFailure(PelkUSB& usb, const std::string& what) {
    const std::uint8_t code = usb.ReadErrorCode();
    return what +
           (code != 0 ? " (meter error code " + std::to_string(code) + ")" : " (USB connection failed)");
}

// What is wrong with the table, as items joined by "; " (never a doubled or
// trailing separator: callers append their own "; ...").
std::string ProblemSummary(const MemoryDecodeResult& decoded) {
    std::vector<std::string> items;
    // A wrecked table can name thousands of events; a few tell the story.
    constexpr std::size_t kNamed = 10;
    std::string head = "the meter's table of contents is damaged:";
    if (decoded.problems.size() > kNamed)
        head += " " + std::to_string(decoded.problems.size()) + " events are wrong, the first " +
                std::to_string(kNamed) + ":";
    for (std::size_t i = 0; i < decoded.problems.size() && i < kNamed; ++i) {
        const EventProblem& p = decoded.problems[i];
        char one[96];
        std::snprintf(one, sizeof one, "Memorija %u end 0x%05X %s", p.title, p.endAddress,
                      p.kind == EventProblem::EndOutOfRange ? "out of range, not downloaded"
                                                            : "before its start, no samples");
        items.push_back(one);
    }
    if (decoded.misaligned) {
        char one[128];
        std::snprintf(one, sizeof one,
                      "the oldest event ends at 0x%05X, not on a whole sample (the samples may be misread)",
                      decoded.oldestEnd);
        items.push_back(one);
    }
    if (!decoded.records.empty()) items.push_back("the other events were downloaded");
    std::string text = head;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? " " : "; ") + items[i];
    return text;
}

int RunDownload(const std::vector<std::string>& args) {
    std::string out;
    std::optional<int> flowUnit; // given: wins over the unit the settings block selects
    bool erase = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--erase") {
            erase = true;
        } else if (args[i] == "--flow-unit" && i + 1 < args.size() && args[i + 1].size() == 1 &&
                   args[i + 1][0] >= '0' && args[i + 1][0] <= '3') {
            flowUnit = args[++i][0] - '0';
        } else if (out.empty() && !args[i].empty() && args[i][0] != '-') {
            out = args[i];
        } else {
            return CliUsage(kDownload);
        }
    }
    if (out.empty()) return CliUsage(kDownload);

    PelkUSB usb;
    if (!usb.FindDevice()) return CliFail("no meter found (USB 04d8:fffd)");
    AppSettings settings = DefaultAppSettings();
    settings.flowUnit = static_cast<std::uint8_t>(flowUnit.value_or(0));
    const MeterDownload download = DownloadMeterMemory(usb, settings, {}, flowUnit);
    switch (download.status) {
    case DownloadStatus::FirmwareReadFailed:
        return CliFail(MeterFailure(usb, "reading the firmware version failed"));
    case DownloadStatus::SettingsReadFailed:
        return CliFail(MeterFailure(usb, "reading the settings block failed"));
    case DownloadStatus::TableReadFailed:
        return CliFail(MeterFailure(usb, "reading the table of contents failed"));
    case DownloadStatus::SamplesReadFailed:
        return CliFail(MeterFailure(usb, "reading the samples failed"));
    case DownloadStatus::TableUnusable:
        if (download.decoded.tableNotFound)
            return CliFail(
                "the meter's event count " + std::to_string(download.decoded.eventCount) +
                " cannot be right (its table would not fit in the memory); nothing was downloaded");
        return CliFail(ProblemSummary(download.decoded) + "; no event was sound, nothing was downloaded");
    case DownloadStatus::Ok:
        break;
    }
    const std::vector<Storage>& records = download.decoded.records;

    // Written beside OUT first and renamed over it only once it reads back
    // the same, so that a failure leaves no OUT file and erases nothing.
    const wxString path = WorkspacePathForSave(wxString(out.c_str(), *wxConvFileName));
    const wxString staged = path + ".download-" + std::to_string(getpid());
    const WorkspaceWriteResult written = WriteWorkspace(staged, records, settings);
    if (!written.ok) {
        wxRemoveFile(staged);
        return CliFail(Utf8(written.message));
    }
    const wxString problem = WorkspaceReadBackProblem(staged, records, settings.flowUnit);
    if (!problem.empty()) {
        wxRemoveFile(staged);
        return CliFail(Utf8(problem));
    }
#ifdef _WIN32
    if (!MoveFileExW(staged.wc_str(), path.wc_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string reason = std::strerror(ErrnoFromWindowsError(GetLastError()));
#else
    if (std::rename(staged.fn_str(), path.fn_str()) != 0) {
        const std::string reason = std::strerror(errno);
#endif
        wxRemoveFile(staged);
        return CliFail("cannot write " + Utf8(path) + ": " + reason);
    }

    for (const Storage& record : records) {
        const RecordRowTexts row = RecordRow(record);
        std::printf("%s\n", Utf8(row.title + "\t" + row.date + "\t" + row.time + "\t" + row.duration + "\t" +
                                 row.volume)
                                .c_str());
    }
    std::fflush(stdout);
    if (download.decoded.Damaged()) {
        // Whatever the table lost may still be on the meter: it stays there.
        if (erase) return CliFail(ProblemSummary(download.decoded) + "; the meter was not erased");
        std::fprintf(stderr, "pmxflow-cli: %s\n", ProblemSummary(download.decoded).c_str());
        return kCliOk;
    }
    if (!erase) return kCliOk;
    switch (EraseAfterDownload(usb, download)) {
    case EraseAfterDownloadStatus::Erased:
        return kCliOk;
    case EraseAfterDownloadStatus::Damaged: // refused above already
        return CliFail("the download was not whole; the meter was not erased");
    case EraseAfterDownloadStatus::MeterChanged:
        return CliFail("the meter logged a new event after the download; the meter was not erased (the "
                       "downloaded records are in " +
                       Utf8(path) + ")");
    case EraseAfterDownloadStatus::CheckFailed:
        return CliFail(MeterFailure(usb, "reading the meter again before the erase failed") +
                       "; the meter was not erased (the records are in " + Utf8(path) + ")");
    case EraseAfterDownloadStatus::EraseFailed:
        break;
    }
    return CliFail(MeterFailure(usb, "erasing the meter's memory failed") + "; the records are in " +
                   Utf8(path));
}
} // namespace
