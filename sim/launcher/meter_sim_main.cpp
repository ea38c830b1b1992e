// pmx-meter-sim: runs an unmodified program with the simulated meter on its
// USB bus, through umockdev and the program's own libusb-0.1.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glib-unix.h>
#include <glib.h>

#include "sim/launcher/umockdev_meter.h"
#include "sim/meter/meter_image.h"

namespace {
// Fail returns this for every setup error, and main starts exitCode with it, so it also stands
// when the child's status is neither an exit nor a signal.
constexpr int kSetupFailed = 125;
// Used under --self-test alone: Start failed, or the probe got no answer from the node.
constexpr int kUmockdevUnavailable = 77;

const char kUsage[] =
    "usage: pmx-meter-sim [OPTIONS] -- PROGRAM [ARGS]\n"
    "Runs PROGRAM with a simulated Aquivector meter (USB 04d8:fffd) on bus 001. The\n"
    "meter is a umockdev device: the program's own, unmodified libusb-0.1 finds and\n"
    "drives it. Start X helpers (xvfb-run) outside: pmx-meter-sim's preload library\n"
    "applies to everything PROGRAM starts.\n"
    "\n"
    "  --image FILE     raw 131,072-byte memory image, the format dump-memory writes\n"
    "                   (default: three logged events, the image pmx-image-gen --demo writes)\n"
    "  --firmware WORD  firmware word the meter reports; 0x0403 selects the 41-byte\n"
    "                   settings block, so give the word the image was made for\n"
    "                   (default 0x0403)\n"
    "  --faults FILE    fault script (default: no faults), one rule a line:\n"
    "                     TRIGGER [times K] ACTION [ARG]\n"
    "                   TRIGGER: at N (Nth control transfer), on R (next transfer with\n"
    "                   request R), after MS (first transfer MS ms after start)\n"
    "                   ACTION: fail ERRNO | stall | short BYTES | garbage | slow MS |\n"
    "                   refuse CODE | unplug [MS]  (unplug: back after MS ms with a new\n"
    "                   device number; default stays away; 'after 0 unplug' = no meter) |\n"
    "                   log MS  (the meter first logs a new event of MS ms)\n"
    "  --trace FILE     one line per open, close and control transfer seen on the bus\n"
    "                   (default: no trace)\n"
    "  --battery N      battery reading of the status reply (default 200, gauge 600)\n"
    "  --clock 'YYYY-MM-DD HH:MM:SS'\n"
    "                   the meter's clock at start (default: this computer's local time)\n"
    "  --seed N         seed of the live flow profile (default 1)\n"
    "  --self-test      exit 0 when umockdev works here, 77 when it cannot run here,\n"
    "                   125 when the self-test itself fails\n"
    "\n"
    "Exit status: PROGRAM's; 125 when the simulated meter cannot be set up.\n";

// Returns the exit status so that callers can report and leave main in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "pmx-meter-sim: %s\n", message.c_str());
    return kSetupFailed;
}

// Base 0 takes decimal, 0x hexadecimal and, after a leading 0, octal: "0x10" gives 16 and "010"
// gives 8. value is overwritten even when the result is false.
bool Number(const char* text, long max, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 0);
    return errno == 0 && *end == '\0' && value >= 0 && value <= max;
}

// A failed open leaves errno for the caller's message. An empty file counts as read, since
// inserting nothing sets failbit on s and leaves in alone.
bool ReadFile(const char* path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    content = s.str();
    return !in.bad();
}

// struct tm counts years from 1900 and months from 0, hence the two offsets.
CivilTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Run under the preload library by --self-test: does the meter's node answer?
// kProbeNoAnswer says that umockdev does not work here; any other failure
// of the probe (a crash, a sanitizer's abort) is ours and is reported.
constexpr int kProbeNoAnswer = 3;
// Runs in a child of this same binary, where the preload library sends open and ioctl to the
// testbed. Device number 2 is what AddNode gives the first plug, so another number means the
// answer did not come from the simulated node.
int Probe(const char* node) {
    const int fd = open(node, O_RDWR);
    if (fd < 0) return kProbeNoAnswer;
    usbdevfs_connectinfo info{};
    const int result = ioctl(fd, USBDEVFS_CONNECTINFO, &info);
    close(fd);
    return result == 0 && info.devnum == 2 ? 0 : kProbeNoAnswer;
}

// Shared by the GLib callbacks. It lives on main's stack and owns nothing, so the callbacks may
// run only while main is inside its loop. status holds the raw wait status, to be decoded with the
// WIF macros.
struct Run {
    GMainLoop* loop = nullptr;
    UmockdevMeter* meter = nullptr;
    GPid child = 0;
    int status = 0;
};

// Called from the main loop, not from a signal handler, so it may touch run and quit the loop
// directly.
void OnChildExit(GPid, gint status, gpointer data) {
    auto* run = static_cast<Run*>(data);
    run->status = status;
    g_main_loop_quit(run->loop);
}

// Poll changes the testbed and the current node, which belong to the main thread; a GLib timeout
// keeps it there.
gboolean OnPoll(gpointer data) {
    static_cast<Run*>(data)->meter->Poll();
    return G_SOURCE_CONTINUE;
}

// A GLib callback gets just one data pointer, so the signal number is a template argument. The
// launcher itself does not stop: it runs on until the child exits, so that the trace and the
// testbed are still finished in order.
template <int Signal> gboolean Forward(gpointer data) {
    kill(static_cast<Run*>(data)->child, Signal);
    return G_SOURCE_CONTINUE;
}
} // namespace

int main(int argc, char** argv) {
    // The self-test starts this binary again with --probe and the node path. This must come before
    // option parsing, which would reject --probe.
    if (argc == 3 && std::strcmp(argv[1], "--probe") == 0) return Probe(argv[2]);

    const char* imagePath = nullptr;
    const char* faultsPath = nullptr;
    const char* tracePath = nullptr;
    bool selfTest = false;
    SimulatedMeter::Options options;
    // Set before the options are read so that --clock can replace it.
    options.clockStart = LocalNow();
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        // Stepping i here makes the loop's own ++i go past the value as well. The next argument is
        // taken whatever it looks like; null means that the option came last.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0;
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--self-test") {
            selfTest = true;
        } else if (arg == "--image") {
            if (!(imagePath = value())) return Fail("--image needs a FILE");
        } else if (arg == "--faults") {
            if (!(faultsPath = value())) return Fail("--faults needs a FILE");
        } else if (arg == "--trace") {
            if (!(tracePath = value())) return Fail("--trace needs a FILE");
        } else if (arg == "--firmware" || arg == "--battery") {
            const char* v = value();
            // The upper limit makes the cast to 16 bits below lossless.
            if (!v || !Number(v, 0xFFFF, n)) return Fail(arg + " needs a number from 0 to 0xFFFF");
            (arg == "--firmware" ? options.firmware : options.battery) = static_cast<std::uint16_t>(n);
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v || !Number(v, 0x7FFFFFFF, n)) return Fail("--seed needs a number");
            options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--clock") {
            const char* v = value();
            // A missing value and a malformed one both end as nullopt and share one message.
            const auto t = v ? ParseCivilTime(v) : std::nullopt;
            if (!t) return Fail("--clock takes 'YYYY-MM-DD HH:MM:SS' (years 2000 to 2099)");
            options.clockStart = *t;
        } else {
            std::fputs(kUsage, stderr);
            return Fail("unknown option " + arg + " (the program goes after --)");
        }
    }
    // For "--seed 7 -- prog -x" the loop stops with i at 4, leaving prog and -x. Without "--", i
    // reaches argc and the vector is empty.
    std::vector<char*> program(argv + i, argv + argc);
    // program keeps a pointer into this string, so it must live as long as program does.
    std::string self;
    if (selfTest) {
        // The spawned child resolves this link before its exec, while it still runs this binary's
        // image.
        self = "/proc/self/exe";
        // The path must agree with the bus and device number AddNode uses for plug count 0. A
        // PROGRAM given after -- is replaced.
        program = {self.data(), const_cast<char*>("--probe"), const_cast<char*>("/dev/bus/usb/001/002")};
    }
    if (program.empty()) {
        std::fputs(kUsage, stderr);
        return Fail("no program given after --");
    }
    // g_spawn_async takes a null-terminated argument vector.
    program.push_back(nullptr);

    MeterMemory memory;
    if (imagePath != nullptr) {
        std::string content;
        if (!ReadFile(imagePath, content))
            return Fail(std::string("cannot read ") + imagePath + ": " + std::strerror(errno));
        // The image is raw, without a header, so its size is the one thing checked here; a short
        // file is refused, not padded.
        if (content.size() != kMeterMemorySize)
            return Fail(std::string(imagePath) + " has " + std::to_string(content.size()) +
                        " bytes; a memory image has 131072");
        memory.assign(content.begin(), content.end());
    } else {
        ImagePlan demo = DemoImagePlan();
        // The demo image must be built for the same firmware word that the meter will report.
        demo.firmware = options.firmware;
        memory = *BuildImage(demo, nullptr);
    }
    FaultScript faults;
    if (faultsPath != nullptr) {
        std::string text, error;
        if (!ReadFile(faultsPath, text))
            return Fail(std::string("cannot read ") + faultsPath + ": " + std::strerror(errno));
        auto parsed = FaultScript::Parse(text, &error);
        if (!parsed) return Fail(std::string(faultsPath) + ": " + error);
        faults = std::move(*parsed);
    }
    std::FILE* trace = nullptr;
    if (tracePath != nullptr && !(trace = std::fopen(tracePath, "w")))
        return Fail(std::string("cannot write ") + tracePath + ": " + std::strerror(errno));

    // Destruction runs in reverse order: first the device in the inner block, then the meter it
    // refers to, then the clock.
    SystemClock clock;
    SimulatedMeter meter(clock, std::move(memory), options);
    meter.SetFaults(std::move(faults));
    int exitCode = kSetupFailed;
    {
        // The block ends the device's life before the trace is closed below, because its handlers
        // write to the trace until they are detached.
        UmockdevMeter device(meter, trace);
        std::string error;
        if (!device.Start(&error)) {
            // No program has been started yet, so no client can still write to the trace.
            if (trace) std::fclose(trace);
            return selfTest ? kUmockdevUnavailable : Fail(error);
        }
        // Our library goes first and existing entries follow after a colon. The loader reads the
        // variable at exec, so it acts on the child and not on this running process.
        std::string preload = "libumockdev-preload.so.0";
        if (const char* old = std::getenv("LD_PRELOAD"); old && *old) preload += std::string(":") + old;
        g_setenv("LD_PRELOAD", preload.c_str(), TRUE);
        // A program built with AddressSanitizer refuses to start when another
        // library is loaded before its runtime; the preload library is meant to be.
        std::string asan = "verify_asan_link_order=0";
        // Later ASAN_OPTIONS entries override earlier ones, so ours goes last and wins over a
        // caller's setting of the same flag.
        if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
        g_setenv("ASAN_OPTIONS", asan.c_str(), TRUE);

        Run run;
        run.meter = &device;
        GError* spawnError = nullptr;
        // DO_NOT_REAP_CHILD leaves the exit status for the child watch, and without
        // CHILD_INHERITS_STDIN the program would read from /dev/null. The null environment passes
        // on the variables set above.
        if (!g_spawn_async(nullptr, program.data(), nullptr,
                           static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                    G_SPAWN_CHILD_INHERITS_STDIN),
                           nullptr, nullptr, &run.child, &spawnError)) {
            const std::string message = spawnError->message;
            g_error_free(spawnError);
            if (trace) std::fclose(trace);
            return Fail(message);
        }
        run.loop = g_main_loop_new(nullptr, FALSE);
        // A child that has already exited is still reported, since it stays unreaped until this
        // watch collects it.
        g_child_watch_add(run.child, OnChildExit, &run);
        // The interval bounds how late a scripted unplug or replug shows in the testbed: about 20
        // ms while the loop is free.
        g_timeout_add(20, OnPoll, &run);
        g_unix_signal_add(SIGINT, Forward<SIGINT>, &run);
        g_unix_signal_add(SIGTERM, Forward<SIGTERM>, &run);
        g_unix_signal_add(SIGHUP, Forward<SIGHUP>, &run);
        g_main_loop_run(run.loop);
        g_main_loop_unref(run.loop);
        g_spawn_close_pid(run.child);
        // The program has ended, but umockdev may not have noticed its closed files yet; wait up
        // to a second for their close lines.
        device.Drain(1000);

        // Death by a signal follows the shell's convention: SIGTERM, number 15, gives 143.
        if (WIFEXITED(run.status))
            exitCode = WEXITSTATUS(run.status);
        else if (WIFSIGNALED(run.status))
            exitCode = 128 + WTERMSIG(run.status);
        // The probe's 3 becomes 77 and its 0 stays 0. Everything else becomes 125: a crash by
        // SIGSEGV arrives here as 139 and is reported as our failure.
        if (selfTest && exitCode == kProbeNoAnswer) {
            exitCode = kUmockdevUnavailable;
        } else if (selfTest && exitCode != 0) {
            exitCode = Fail("the self-test's probe failed with exit status " + std::to_string(exitCode));
        }
    }
    if (trace) std::fclose(trace);
    return exitCode;
}
