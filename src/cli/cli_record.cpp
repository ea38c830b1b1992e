// pmxflow-cli record: a live recording into a workspace file, on the same
// live session as the main window's live timer.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <time.h>
#ifdef _WIN32
#include <algorithm>
#include <thread>
#endif

#include <wx/filefn.h>
#include <wx/filename.h>

#include "settings/app_settings.h"
#include "cli/cli_command.h"
#include "presentation/live_texts.h"
#include "records/regular_file.h"
#include "records/workspace_file.h"
#include "session/work_session.h"

namespace {
int RunRecord(const std::vector<std::string>& args);
const CliCommand kRecord{"record", "OUT.vqd [--seconds N] [--flow-unit 0|1|2|3]",
                         "live recording until N seconds have passed or SIGINT/SIGTERM; one line per sample "
                         "(time, flow, pressure); then OUT.vqd with the record \"Uživo 1\"",
                         RunRecord};

volatile std::sig_atomic_t gStopRequested = 0;

void OnStopSignal(int) { gStopRequested = 1; }

#ifdef _WIN32
// Ctrl-C, Ctrl-Break and a closed console window end the recording the
// regular way (the meter stopped, the file written).
struct SignalGuard {
    using Handler = void (*)(int);
    Handler oldInt, oldTerm, oldBreak;
    SignalGuard()
        : oldInt(std::signal(SIGINT, OnStopSignal)), oldTerm(std::signal(SIGTERM, OnStopSignal)),
          oldBreak(std::signal(SIGBREAK, OnStopSignal)) {}
    ~SignalGuard() {
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
        std::signal(SIGBREAK, oldBreak);
    }
};

// Sleeps until deadline or a stop signal.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    while (!gStopRequested) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero()) return;
        // No signal cuts a sleep short here: sleep in small steps.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(50)));
    }
}
#else
// SIGINT, SIGTERM and a closed terminal end the recording the regular way
// (the meter stopped, the file written); a reader of stdout that goes away
// must not kill the recording either.
struct SignalGuard {
    struct sigaction oldInt = {}, oldTerm = {}, oldHup = {}, oldPipe = {};
    SignalGuard() {
        struct sigaction action = {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: a signal cuts the wait short
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
        sigaction(SIGHUP, &action, &oldHup);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &oldPipe);
    }
    ~SignalGuard() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGHUP, &oldHup, nullptr);
        sigaction(SIGPIPE, &oldPipe, nullptr);
    }
};

// Sleeps until deadline or a stop signal.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    while (!gStopRequested) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero()) return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        nanosleep(&ts, nullptr); // EINTR on a signal: the loop looks at the flag
    }
}
#endif

void PrintSamples(const Storage& record, int added) {
    for (int i = record.SampleCount() - added; i < record.SampleCount(); ++i) {
        const Sample s = record.SampleAt(i);
        std::printf("%.3f %.3f %.3f\n", s.time, s.flow, s.pressure);
    }
    std::fflush(stdout);
}

void Warn(const wxString& text) { std::fprintf(stderr, "pmxflow-cli: %s\n", text.utf8_str().data()); }

int RunRecord(const std::vector<std::string>& args) {
    std::string out;
    long seconds = -1;
    std::optional<int> flowUnit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionMatch match = TakeFlowUnit(args, i, flowUnit);
        if (match == OptionMatch::Bad) return CliUsage(kRecord);
        if (match == OptionMatch::Taken) continue;
        if (a == "--seconds" && i + 1 < args.size()) {
            if (!ParseWholeNumber(args[++i], 0, 10L * 366 * 86400, seconds) || seconds < 1)
                return CliUsage(kRecord);
        } else if (out.empty() && !a.empty() && a[0] != '-') {
            out = a;
        } else {
            return CliUsage(kRecord);
        }
    }
    if (out.empty()) return CliUsage(kRecord);
    const wxString outPath(out.c_str(), *wxConvFileName);
    // Found out now, not after an hour of recording (the journal would keep
    // the samples, but the user would have to dig them out).
    const wxString target = WorkspacePathForSave(outPath);
    const PathKind kind = KindOfPath(target);
    if (kind == PathKind::Folder || kind == PathKind::Other)
        return CliFail(out + " is not a regular file: nothing recorded");
    if (!wxFileName(target).GetPath().empty() && !wxDirExists(wxFileName(target).GetPath()))
        return CliFail("the folder of " + out + " does not exist: nothing recorded");

    SignalGuard signals;
    gStopRequested = 0;
    AppSettings settings = DefaultAppSettings();
    WorkSession session(settings);
    session.journalDirectory = LiveJournalDirectory();
    const LiveSession::StartResult started = session.LiveStart(wxDateTime::Now(), flowUnit);
    if (started.status == LiveSession::StartStatus::NoMeter) return CliFail(kLiveNoMeterText.utf8_string());
    if (started.status == LiveSession::StartStatus::LoggingRefused)
        return CliFail(kLiveStartRefusedText.utf8_string());
    if (started.status == LiveSession::StartStatus::MeterBusy) return CliMeterBusy();
    if (!started.journalProblem.empty()) Warn(kLiveJournalFailedText + ": " + started.journalProblem);

    const auto begin = std::chrono::steady_clock::now();
    const auto end =
        seconds > 0 ? begin + std::chrono::seconds(seconds) : std::chrono::steady_clock::time_point::max();
    const auto period = std::chrono::milliseconds(started.timerMs);
    bool lost = false, stopped = true;
    auto next = begin + period;
    while (!gStopRequested) {
        SleepUntil(std::min(next, end));
        if (gStopRequested || std::chrono::steady_clock::now() >= end) break;
        next += period;
        const WorkSession::LiveTickResult tick = session.LiveTick();
        if (tick.firstDrop) Warn(kLiveGarbledReplyText);
        if (tick.readLostAt) Warn(LiveReadLostText(*tick.readLostAt));
        if (tick.status != WorkSession::LiveTickResult::Status::Recording) {
            // The session has stopped the meter, keeping what its last read brought.
            Warn(tick.status == WorkSession::LiveTickResult::Status::MeterStoppedLogging
                     ? kLiveNotLoggingText
                     : kLiveConnectionLostText);
            lost = true;
            stopped = !tick.stopRefused;
            PrintSamples(session.records[0], tick.stopAdded);
            break;
        }
        if (!tick.journalProblem.empty()) Warn(kLiveJournalFailedText + ": " + tick.journalProblem);
        PrintSamples(session.records[0], tick.added);
    }

    if (!lost) {
        // The stop's read brings the samples logged since the last tick (with
        // --seconds N, the Nth among them).
        const WorkSession::LiveStopResult stop = session.LiveStop();
        stopped = stop.stopped;
        PrintSamples(session.records[0], stop.added);
    }
    if (!stopped) Warn(kLiveStopRefusedText);
    settings.flowUnit = static_cast<std::uint8_t>(session.records[0].GetFlowUnit());
    const WorkSession::SaveResult written = session.SaveAs(outPath);
    if (!written.ok()) {
        // The journal keeps the samples; the window program offers them at its next start.
        if (!session.keptJournals.empty())
            Warn("the samples stay in " + wxString::FromUTF8(session.keptJournals.back()->Path()));
        return CliFail(written.message.utf8_string());
    }
    if (lost || !stopped) return kCliFailure;
    return kCliOk;
}
} // namespace
