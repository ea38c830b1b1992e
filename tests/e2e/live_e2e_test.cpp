// Live recording end to end: pmxflow-cli record and the main window (through
// live_window_driver) on the real libusb-0.1 under pmx-meter-sim, whose meter
// samples every second from a reproducible flow profile.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "device/device_replies.h"
#include "records/live_journal.h"
#include "records/workspace_file.h"
#include "sim/meter/flow_profile.h"
#include "umockdev_gate.h"

// Spawns the recorder or the window program, usually as a child of the meter simulator, and checks
// what is left on disk. The simulator's flow profile is reproducible, so MeterFlows computes the
// expected samples in this process and the tests compare them with the saved workspace. Each test
// works in its own directory, which also serves as HOME and XDG_DATA_HOME for what it starts. A
// program is started with Spawn, collected with Wait, and then judged by exit code, captured
// output, simulator trace, journals and workspace. Spawn empties the capture files, so Out and Err
// describe the latest program started.
extern char** environ;

namespace {

// Gives an empty string when the file cannot be opened, so a polling loop may call it before the
// file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts newline characters, so a last line still being written is left out until its newline
// arrives.
int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class LiveE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        dir = ::testing::TempDir() + "pmx-live-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An earlier run that ended without TearDown may have left this directory, and an old
        // journal in it would change what the tests find.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/home");
        std::ofstream(dir + "/home/pmxv48.ini") << "1\n98\n0\n0\n0\n0\n0\n"; // no tips
        // The self-test goes through Spawn, which opens its output files in dir, so the
        // directories have to be created before it.
        RequireUmockdev(Wait(Spawn({PMX_METER_SIM, "--self-test"})));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Starts a program with stdout and stderr into files of dir, HOME and
    // XDG_DATA_HOME in dir.
    pid_t Spawn(const std::vector<std::string>& args) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC clears the previous program's output. Programs started by one shell script
        // inherit the same descriptors and so write into the same two files.
        posix_spawn_file_actions_addopen(&actions, 1, (dir + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The test's own HOME and XDG_DATA_HOME go in first and the inherited ones are skipped,
        // which leaves one definition of each for the child to find.
        std::vector<std::string> env = {"HOME=" + dir + "/home", "XDG_DATA_HOME=" + dir + "/data"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
                env.push_back(*e);
        // These vectors hold pointers into args and env, so neither may change between here and
        // posix_spawn. Each array ends with the null pointer that posix_spawn requires.
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn does not search PATH, so args[0] has to be a path. It reports failure
        // through its return value, and that becomes pid -1, which Wait understands.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // Blocks until the child ends and reaps it. The result is the exit code, or 128 plus the
    // signal number: a child ended by SIGKILL (9) gives 137. A program that was not started gives
    // -1, which no expected code equals.
    static int Wait(pid_t pid) {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Builds the simulator's command line around a program: options {"--trace", t} and program
    // {cli, "record"} become simulator, --trace, t, --, cli, record. The "--" separates the
    // simulator's options from the program's.
    std::vector<std::string> Sim(std::vector<std::string> options, const std::vector<std::string>& program) {
        options.insert(options.begin(), PMX_METER_SIM);
        options.push_back("--");
        options.insert(options.end(), program.begin(), program.end());
        return options;
    }
    // Reads the file anew at each call, so a test can watch the output grow while the program
    // runs.
    std::string Out() const { return ReadFile(dir + "/stdout"); }
    std::string Err() const { return ReadFile(dir + "/stderr"); }
    // Has to stay in step with the XDG_DATA_HOME that Spawn sets, since the journals are looked
    // for below it.
    std::string Journals() const { return dir + "/data/pmxflow"; }

    // The flows the simulated meter's first n live samples give in l/min, as
    // the meter sent them (default calibration, seed 1, one a second).
    static std::vector<float> MeterFlows(int n) {
        std::vector<float> flows;
        for (int i = 0; i < n; ++i) {
            // The expected flow is decoded from the simulated raw sample, not taken from an ideal
            // curve, so it carries the same rounding as a recorded one.
            const auto b = ProfileSample(i, 1.0, 1, Calibration{});
            flows.push_back(DecodeRawSample(b[0], b[1], b[2]).flow);
        }
        return flows;
    }

    // Keeps wxWidgets initialised for the life of the test, because the test process itself uses
    // wxString and reads workspaces.
    wxInitializer wx;
    std::string dir;
};

TEST_F(LiveE2E, RecordWritesTheWorkspaceAndStopsTheMeter) {
    const std::string out = dir + "/live.vqd", trace = dir + "/trace";
    const int code = Wait(Spawn(Sim({"--trace", trace}, {PMX_CLI, "record", out, "--seconds", "4"})));
    ASSERT_EQ(code, 0) << Err();
    const std::string lines = Out();
    const int printed = CountLines(lines);
    // One sample a second for four seconds: the fourth arrives with the stop.
    EXPECT_EQ(printed, 4) << lines;
    EXPECT_EQ(lines.substr(0, 6), "1.000 ") << lines;
    EXPECT_NE(lines.find("\n4.000 "), std::string::npos) << lines;

    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    // The ASSERT checks come before records[0] is touched: an EXPECT would let the test run on and
    // index an empty vector.
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.records.size(), 1u);
    const Storage& r = read.records[0];
    EXPECT_EQ(r.GetTitle().utf8_string(), "Uživo 1");
    EXPECT_EQ(r.SampleCount(), printed);
    const std::vector<float> sent = MeterFlows(printed);
    for (int i = 0; i < printed; ++i) EXPECT_FLOAT_EQ(r.GetFlows()[i], sent[i]) << i;

    // The last thing the meter heard was the stop and the drain.
    const std::string t = ReadFile(trace);
    // This check also supports the next one. rfind gives npos, the largest value, for text it does
    // not find, so the order comparison would pass on a trace without a stop.
    EXPECT_NE(t.rfind("ctrl 40 5 0000 0000 1 500 -> 1"), std::string::npos) << t;
    EXPECT_GT(t.rfind("ctrl 40 5 0000"), t.rfind("ctrl 40 5 0001")) << t;
    EXPECT_TRUE(LeftoverLiveJournals(Journals()).empty()) << "the journal goes once the file is written";
}

// The shortest recording: its single sample is due just as the recording ends, so a stop that
// skipped the last read would save an empty record.
TEST_F(LiveE2E, RecordOfOneSecondKeepsItsSample) {
    const std::string out = dir + "/one.vqd";
    ASSERT_EQ(Wait(Spawn(Sim({}, {PMX_CLI, "record", out, "--seconds", "1"}))), 0) << Err();
    EXPECT_EQ(CountLines(Out()), 1) << Out();
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].SampleCount(), 1);
}

TEST_F(LiveE2E, RecordDropsGarbledRepliesAndSaysSoOnce) {
    const std::string out = dir + "/g.vqd", faults = dir + "/faults";
    // Two replies to request 21 are garbled, yet stderr is compared as a whole below, so a second
    // notice would fail the test.
    std::ofstream(faults) << "on 21 times 2 garbage\n";
    ASSERT_EQ(Wait(Spawn(Sim({"--faults", faults}, {PMX_CLI, "record", out, "--seconds", "4"}))), 0) << Err();
    EXPECT_EQ(Err(),
              "pmxflow-cli: Uređaj je poslao neispravan odgovor uživo; taj odgovor nije upisan u zapis.\n");
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    ASSERT_TRUE(read.ok()) << read.message;
    const std::vector<float>& flows = read.records[0].GetFlows();
    // Comparing the whole vector covers both risks: a garbled value that slipped in, and a good
    // sample lost along with a dropped reply.
    EXPECT_EQ(flows, std::vector<float>(MeterFlows(4))) << "the meter's samples, nothing of the garbage";
}

TEST_F(LiveE2E, RecordInAnotherFlowUnitAndStoppedBySigterm) {
    const std::string out = dir + "/live.vqd";
    const pid_t sim = Spawn(Sim({}, {PMX_CLI, "record", out, "--flow-unit", "1"}));
    // Waits up to ten seconds, 100 rounds of 100 ms, for two printed samples. If they do not come
    // the loop just ends, and the sample count check below reports it.
    for (int i = 0; i < 100 && CountLines(Out()) < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(sim, SIGTERM); // pmx-meter-sim hands it on
    // Exit code 0 shows that the signal ended the recording in an orderly way; a program killed by
    // SIGTERM (15) would give 143 here.
    ASSERT_EQ(Wait(sim), 0) << Err();
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.records.size(), 1u);
    const Storage& r = read.records[0];
    ASSERT_GE(r.SampleCount(), 2);
    EXPECT_EQ(r.SampleCount(), CountLines(Out()));
    // The meter's flow is in l/min and the record's in l/s, hence the 60: 120 l/min would be
    // stored as 2.
    EXPECT_FLOAT_EQ(r.GetFlows()[0], MeterFlows(1)[0] / 60) << "l/s";
}

TEST_F(LiveE2E, RecordOnALostMeterKeepsEverySampleAndFails) {
    const std::string out = dir + "/live.vqd", faults = dir + "/faults";
    std::ofstream(faults) << "after 3500 unplug\n";
    // Thirty seconds is far beyond the unplugging at 3.5 s, so it is the lost meter that ends the
    // recording and not its time limit.
    const int code = Wait(Spawn(Sim({"--faults", faults}, {PMX_CLI, "record", out, "--seconds", "30"})));
    EXPECT_EQ(code, 2);
    EXPECT_NE(Err().find("USB Connection Lost"), std::string::npos) << Err();
    // A second message besides the lost connection: the command that would stop the meter's
    // logging fails too once the meter is gone.
    EXPECT_NE(Err().find("SetLogging nije uspio"), std::string::npos) << Err();
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.records.size(), 1u);
    // The printed lines are the measure here, because how many samples arrive before the
    // unplugging depends on timing. What was shown to the user has to be in the file.
    EXPECT_EQ(read.records[0].SampleCount(), CountLines(Out()));
    EXPECT_GE(read.records[0].SampleCount(), 2);
}

TEST_F(LiveE2E, RecordRidesOutSlowReplies) {
    const std::string out = dir + "/slow.vqd", faults = dir + "/faults";
    // One slow reply is read again at once; two in a row lose that read,
    // which the record's information and a notice say.
    std::ofstream(faults) << "after 2500 slow 150\nafter 4500 times 2 slow 150\n";
    ASSERT_EQ(Wait(Spawn(Sim({"--faults", faults}, {PMX_CLI, "record", out, "--seconds", "6"}))), 0) << Err();
    EXPECT_NE(Err().find("nije uspjelo ni u drugom pokušaju"), std::string::npos) << Err();
    // Slow replies, even two in a row, must not be taken for an unplugged meter.
    EXPECT_EQ(Err().find("Connection Lost"), std::string::npos) << Err();
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    ASSERT_TRUE(read.ok()) << read.message;
    const Storage& r = read.records[0];
    // The meter kept the samples of the lost read queued: none is missing.
    EXPECT_EQ(r.GetFlows(), std::vector<float>(MeterFlows(6)));
    EXPECT_NE(r.GetInformation().Find(L"Očitanje uživo izgubljeno"), wxNOT_FOUND) << r.GetInformation();
}

// One simulator runs a shell script, so the three commands compete for the same meter. The first
// records in the background; a second later another recording and a download try to start and have
// to be refused.
TEST_F(LiveE2E, ASecondProgramIsRefusedWhileOneRecords) {
    const std::string a = dir + "/a.vqd", b = dir + "/b.vqd", ws = dir + "/d.vqd";
    // The first recording's stdout is discarded, which leaves just the echoed exit codes in Out.
    // It is the sole background job, so $! still names it at the end and wait returns its exit
    // code.
    const std::string script = std::string(PMX_CLI) + " record " + a + " --seconds 4 >/dev/null & sleep 1; " +
                               PMX_CLI + " record " + b + " --seconds 2; echo \"record $?\"; " + PMX_CLI +
                               " download " + ws + " --erase >/dev/null; echo \"download $?\"; wait $!; " +
                               "echo \"first $?\"";
    ASSERT_EQ(Wait(Spawn(Sim({}, {"/bin/sh", "-c", script}))), 0) << Err();
    EXPECT_EQ(Out(), "record 2\ndownload 2\nfirst 0\n") << Err();
    const std::string err = Err(), busy = "another program is using the meter";
    // The first and last positions differ only if the text occurs at least twice. If it is absent
    // both are npos, which are equal, and the check fails as it should.
    EXPECT_NE(err.find(busy), err.rfind(busy)) << "both refused: " << err;
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_FALSE(std::filesystem::exists(ws));
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(a));
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.records[0].SampleCount(), 4) << "the recording went on undisturbed";
}

TEST_F(LiveE2E, RecordWithoutAMeterWritesNothing) {
    const std::string out = dir + "/live.vqd", faults = dir + "/faults";
    std::ofstream(faults) << "after 0 unplug\n";
    EXPECT_EQ(Wait(Spawn(Sim({"--faults", faults}, {PMX_CLI, "record", out, "--seconds", "2"}))), 2);
    EXPECT_NE(Err().find("Nije detektiran USB spoj"), std::string::npos) << Err();
    EXPECT_FALSE(std::filesystem::exists(out));
    // An output that cannot be written is refused before the meter is touched.
    EXPECT_EQ(Wait(Spawn(Sim({}, {PMX_CLI, "record", dir + "/missing/live.vqd", "--seconds", "2"}))), 2);
    EXPECT_NE(Err().find("does not exist: nothing recorded"), std::string::npos) << Err();
    // A named pipe exists and has a writable directory, so it gets past the check above and has to
    // be refused for its type.
    ASSERT_EQ(mkfifo((dir + "/f.vqd").c_str(), 0600), 0);
    EXPECT_EQ(Wait(Spawn(Sim({}, {PMX_CLI, "record", dir + "/f.vqd", "--seconds", "2"}))), 2);
    EXPECT_NE(Err().find("is not a regular file: nothing recorded"), std::string::npos) << Err();
    // Wrong command lines exit with 1, unlike the failures above with 2, and are tried without the
    // simulator.
    EXPECT_EQ(Wait(Spawn({PMX_CLI, "record"})), 1);
    EXPECT_EQ(Wait(Spawn({PMX_CLI, "record", out, "--flow-unit", "4"})), 1);
}

// The window program killed in the middle of a recording; started again it
// offers the journal, and the restored record holds what the meter sent.
TEST_F(LiveE2E, KilledWindowRecordingIsRestoredOnTheNextStart) {
    // The driver opens a real window, so the test stops here with a clear message when there is no
    // display.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (run through tests/with-xvfb)";
    const pid_t sim = Spawn(Sim({}, {PMX_DRIVER, "record"}));
    int journalled = 0;
    // Waits up to 30 seconds, 300 rounds of 100 ms, for four samples in the journal, which is read
    // while the window program is still writing it.
    for (int i = 0; i < 300 && journalled < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Iterating over a directory that does not exist throws, and the window program may not
        // have created it yet.
        if (std::filesystem::exists(Journals()))
            for (const auto& e : std::filesystem::directory_iterator(Journals()))
                journalled = ReadLiveJournal(e.path().string()).samples;
    }
    ASSERT_GE(journalled, 4) << Out() << Err();
    // The window is pmx-meter-sim's child.
    std::string children =
        ReadFile("/proc/" + std::to_string(sim) + "/task/" + std::to_string(sim) + "/children");
    // The file lists process ids separated by spaces and atol takes the first. Empty text gives 0,
    // which the next check stops: kill with process id 0 would signal the test's own process
    // group.
    const pid_t window = static_cast<pid_t>(std::atol(children.c_str()));
    ASSERT_GT(window, 0);
    // The signal goes to the window program itself, not to the simulator. SIGKILL cannot be
    // handled, so the program gets no chance to save or tidy up.
    kill(window, SIGKILL);
    Wait(sim);

    const auto left = LeftoverLiveJournals(Journals());
    ASSERT_EQ(left.size(), 1u);
    const int kept = ReadLiveJournal(left[0]).samples;
    // The window may have journalled further samples between the last poll and the kill, so kept
    // can be larger than journalled but not smaller.
    EXPECT_GE(kept, journalled);

    const std::string out = dir + "/restored.vqd";
    // Restoring works from the journal alone, so the driver is started without the simulator, with
    // the same data directory as the killed program.
    ASSERT_EQ(Wait(Spawn({PMX_DRIVER, "restore", out})), 0) << Err();
    EXPECT_NE(Out().find("records 1\nsaved 1\n"), std::string::npos) << Out() << Err();
    const WorkspaceReadResult read = ReadWorkspace(wxString::FromUTF8(out));
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.records.size(), 1u);
    const Storage& r = read.records[0];
    EXPECT_EQ(r.GetTitle().utf8_string(), "Uživo 1");
    // Has to hold before the loop, which reads kept flows from the record.
    ASSERT_EQ(r.SampleCount(), kept);
    const std::vector<float> sent = MeterFlows(kept);
    for (int i = 0; i < kept; ++i) EXPECT_FLOAT_EQ(r.GetFlows()[i], sent[i]) << i;
    EXPECT_FALSE(std::filesystem::exists(left[0])) << "saved, so the journal is gone";
}

} // namespace
