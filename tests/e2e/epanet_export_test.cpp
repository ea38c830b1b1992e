// pmxflow-cli export-epanet run as a user runs it, its files read back as
// EPANET reads them: the engine (epanet-js, run by node) takes the pattern.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "records/workspace_file.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

// Three calendar days from 1 March 2026 22:00 at one-minute samples (two
// whole days between): each clock hour h flows 6 + h L/min at 3 bar.
Storage Daily() {
    // The start time and the 60000 ms interval fix each sample's clock time. The 3600 samples span
    // 60 hours, up to 4 March 10:00, so 2 and 3 March are whole days and the two ends are not.
    Storage r("1/03/2026 22:00:00", 60000, 1, 0, 0, 1);
    // The title holds a semicolon and a space on purpose: neither may stand in an EPANET ID, so
    // the export turns each into an underscore and "Sjever; ulaz" becomes "Sjever__ulaz".
    r.SetTitle(wxString::FromUTF8("Zona Sjever; ulaz"));
    r.SetPressureUnit('b');
    float volume = 0;
    for (int i = 1; i <= 120 + 2 * 1440 + 600; ++i) {
        // A sample at a full hour counts to the hour that begins there: i = 120 gives 1440 % 1440
        // / 60 = 0, hour 0 and not 23.
        const int hour = (22 * 60 + i) % 1440 / 60;
        const float q = 6.0f + hour;
        // One minute at q L/min adds q litres, so the flow is added as it is.
        volume += q;
        r.AddSample(i * 60.0f, q, 3.0f, volume);
    }
    return r;
}

// Nine days from Monday 9 March 2026 at 15 minutes, in mH2O: the flow names
// the weekday (Monday 0) and the hour.
Storage Weekly() {
    // The last sample falls on 18 March 00:00, so one whole week, 9 to 15 March, is followed by
    // two days that must stay out of the weekly pattern.
    Storage r("9/03/2026 00:00:00", 900000, 1, 0, 0, 2);
    r.SetTitle("Tjedan");
    r.SetPressureUnit(8);
    float volume = 0;
    for (int i = 1; i <= 9 * 96; ++i) {
        const int minute = i * 15 % 1440, day = i * 15 / 1440;
        // Tuesday 13:15 gives 10 * 1 + 13 + 1 = 24. The added 1 keeps Monday's first hour above
        // zero, and day % 7 lets the second Monday repeat the first.
        const float q = static_cast<float>(10 * (day % 7) + minute / 60 + 1);
        volume += q * 15;
        r.AddSample(i * 900.0f, q, 40.0f, volume);
    }
    return r;
}

// 3000 minutes are 50 hours, long enough for a daily pattern, so the missing date is what makes
// the export refuse this record.
Storage Undated() {
    Storage r("", 60000, 1, 0, 0, 3);
    r.SetPressureUnit('b');
    for (int i = 1; i <= 3000; ++i) r.AddSample(i * 60.0f, 5.0f, 3.0f, 5.0f * i);
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line at the end, so the size checks count real lines. A
    // carriage return would stay in the text and fail the comparisons.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CliEpanet : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests run side by side do not share files, and it is
    // cleared first in case a broken run left something. Rows 1, 2 and 3 of the workspace are the
    // daily, weekly and undated records.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pmx_cli_epanet_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(WriteWorkspace(wxString((dir / "zone.vqd").string()), {Daily(), Weekly(), Undated()}).ok);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Get(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, which then fails the comparison
        // in the caller.
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The command runs inside dir, so the tests use bare file names. The arguments reach the shell
    // as they are, and a value with a space needs its own quotes.
    ShellOutcome Cli(const std::string& args) const { return RunShellIn(dir, "'" PMX_CLI "' " + args); }
    // The EPANET engine's reading of PREFIX's files.
    ShellOutcome Engine(const std::string& prefix, const std::string& id) const {
        return RunShellIn(dir, "node '" PMX_EPANET_DIR "/check_export.cjs' " + prefix + " " + id);
    }
    std::vector<std::string> Written() const {
        // Lists what the export left, folders included. Directory order is unspecified, hence the
        // sort; it puts "out-flow.dat" before "out.pat" because '-' sorts before '.'.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "zone.vqd") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(CliEpanet, DailyPatternAndCalibrationDataAsEpanetReadsThem) {
    // Checked first, so that a machine without the engine fails with this hint and not with an
    // obscure node error at the end.
    ASSERT_TRUE(fs::exists(PMX_EPANET_DIR "/node_modules/epanet-js"))
        << "the EPANET engine is not installed: run scripts/install-deps";
    const ShellOutcome r = Cli("export-epanet zone.vqd 1 out");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"out-flow.dat", "out-patterns.inp", "out-pressure.dat", "out.pat"}));

    // Hour h flowed 6 + h on both whole days: the mean of the hours is 17.5.
    const std::string description =
        "Satni obrazac potrošnje, Zona Sjever; ulaz; cijelih dana: 2, od 2026-03-02 do 2026-03-03";
    std::string pat = "EPANET Pattern Data\n" + description + "\n";
    char value[32];
    // Each factor is an hour's flow over the mean, so the factors average 1: hour 0 gives 6 / 17.5
    // = 0.3429 and hour 23 gives 29 / 17.5 = 1.6571.
    for (int h = 0; h < 24; ++h) {
        std::snprintf(value, sizeof value, "%.4f\n", (6 + h) / 17.5);
        pat += value;
    }
    EXPECT_EQ(Get("out.pat"), pat);
    EXPECT_EQ(Get("out-patterns.inp"),
              "[PATTERNS]\n;" + description +
                  "\n;Korak obrasca 1:00 (Pattern Timestep u [TIMES]).\n"
                  ";ID\tMnožitelji\n"
                  "Zona_Sjever__ulaz\t0.3429\t0.4000\t0.4571\t0.5143\t0.5714\t0.6286\n"
                  "Zona_Sjever__ulaz\t0.6857\t0.7429\t0.8000\t0.8571\t0.9143\t0.9714\n"
                  "Zona_Sjever__ulaz\t1.0286\t1.0857\t1.1429\t1.2000\t1.2571\t1.3143\n"
                  "Zona_Sjever__ulaz\t1.3714\t1.4286\t1.4857\t1.5429\t1.6000\t1.6571\n");

    // Quarter-hour means from 22:00: the first quarters flowed 28 L/min, at 3 bar.
    const std::vector<std::string> flow = Lines(Get("out-flow.dat"));
    // Three heading lines, then 3600 one-minute samples in groups of 15: 240 values, the number
    // the engine reports below.
    ASSERT_EQ(flow.size(), 3u + (120 + 2 * 1440 + 600) / 15);
    EXPECT_EQ(flow[0], "; Zona Sjever; ulaz: protok (L/s), srednje vrijednosti po 15 min");
    EXPECT_EQ(flow[1], "; Vrijeme u satima od početka zapisa, 2026-03-01T22:00:00.");
    EXPECT_EQ(flow[2], ";Mjesto\tVrijeme\tVrijednost");
    // The time is the quarter's end in hours from the start, and 28 L/min / 60 = 0.4667 L/s.
    EXPECT_EQ(flow[3], "Zona_Sjever__ulaz\t0.2500\t0.4667");
    // A quarter holds the samples after its start up to its end: the one
    // up to 00:00 of 2 March 14 of 29 L/min and the 00:00 one of 6, the
    // next 6 L/min.
    EXPECT_EQ(flow[10], "Zona_Sjever__ulaz\t2.0000\t0.4578");
    EXPECT_EQ(flow[11], "Zona_Sjever__ulaz\t2.2500\t0.1000");
    const std::vector<std::string> pressure = Lines(Get("out-pressure.dat"));
    EXPECT_EQ(pressure[0], "; Zona Sjever; ulaz: tlak (m), srednje vrijednosti po 15 min");
    // 3 bar is about 30.591 m of water.
    EXPECT_EQ(pressure[3], "Zona_Sjever__ulaz\t0.2500\t30.591");

    const ShellOutcome engine = Engine("out", "Zona_Sjever__ulaz");
    EXPECT_EQ(engine.status, 0) << engine.err;
    EXPECT_EQ(engine.out, "ok 24 hours, 240 flows, 240 pressures\n");
}

TEST_F(CliEpanet, WeeklyPatternInUsUnitsUnderItsOwnId) {
    // The explicit --id takes the place of the one made from the title, and the unit is accepted
    // in lower case.
    const ShellOutcome r = Cli("export-epanet zone.vqd 2 week --pattern-days 7 --id W-1 --epanet-flow gpm "
                               "--calibration-interval 60");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> pat = Lines(Get("week.pat"));
    ASSERT_EQ(pat.size(), 2u + 168);
    EXPECT_EQ(pat[1], "Tjedni satni obrazac potrošnje od ponedjeljka 00:00, Tjedan; cijelih tjedana: 1, od "
                      "2026-03-09 do 2026-03-15");
    // The mean of 10 × weekday + hour + 1 over the week is 42.5; the 168
    // values start on Monday 00:00.
    for (int s = 0; s < 168; ++s) {
        char value[32];
        // s / 24 is the weekday and s % 24 the hour: s = 25, Tuesday 01:00, gives 12 / 42.5 =
        // 0.2824.
        std::snprintf(value, sizeof value, "%.4f", (10 * (s / 24) + s % 24 + 1) / 42.5);
        EXPECT_EQ(pat[2 + s], value) << s;
    }
    const std::vector<std::string> pressure = Lines(Get("week-pressure.dat"));
    EXPECT_EQ(pressure[0], "; Tjedan: tlak (psi), srednje vrijednosti po 60 min");
    // With 60-minute means the first value stands at 1 hour; 40 m of water is about 56.893 psi.
    EXPECT_EQ(pressure[3], "W-1\t1.0000\t56.893");
    const std::vector<std::string> flow = Lines(Get("week-flow.dat"));
    EXPECT_EQ(flow[0], "; Tjedan: protok (GPM), srednje vrijednosti po 60 min");

    const ShellOutcome engine = Engine("week", "W-1");
    EXPECT_EQ(engine.status, 0) << engine.err;
    // The pattern covers one week, but the calibration data covers the whole record: 9 * 24 = 216
    // hourly means.
    EXPECT_EQ(engine.out, "ok 168 hours, 216 flows, 216 pressures\n");
}

TEST_F(CliEpanet, WritesAllFourFilesOrNone) {
    struct Case {
        const char* args;
        int status;
        const char* err;
    };
    // A folder with the name of one output file makes that file impossible to write, while the
    // other three could be. It shows whether a late failure takes back the files already made.
    fs::create_directories(dir / "taken-flow.dat");
    // Status 1 answers a bad option value, 2 a record, row or path that cannot be used. A null err
    // leaves the message out of the comparison.
    const Case cases[] = {
        {"export-epanet zone.vqd 3 x", 2,
         "pmxflow-cli: the record has no date and time, so it has no clock hours: nothing written\n"},
        {"export-epanet zone.vqd 1 x --pattern-days 7", 2,
         "pmxflow-cli: the record holds no whole week (Monday 00:00 to Sunday 24:00): nothing written\n"},
        {"export-epanet zone.vqd 1 missing/x", 2, nullptr},
        {"export-epanet zone.vqd 1 taken", 2, nullptr},
        {"export-epanet zone.vqd 1 x --id 'a b'", 1,
         "pmxflow-cli: export-epanet: --id must be 1 to 31 characters without spaces, ';' or '\"'\n"},
        {"export-epanet zone.vqd 1 x --pattern-days 2", 1,
         "pmxflow-cli: export-epanet: --pattern-days must be 1 or 7\n"},
        {"export-epanet zone.vqd 1 x --epanet-flow CFS", 1,
         "pmxflow-cli: export-epanet: --epanet-flow must be LPS, LPM, CMH or GPM\n"},
        {"export-epanet zone.vqd 1 x --calibration-interval 0", 1,
         "pmxflow-cli: export-epanet: --calibration-interval must be whole minutes from 1 to 1440\n"},
        {"export-epanet zone.vqd 4 x", 2, "pmxflow-cli: row 4 does not exist: the workspace has 3 records\n"},
    };
    for (const Case& c : cases) {
        const ShellOutcome r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.err) {
            EXPECT_EQ(r.err, c.err) << c.args;
        }
        // The cases share one folder, so a file left by one run would fail this check in the later
        // ones too.
        EXPECT_EQ(Written(), std::vector<std::string>{"taken-flow.dat"}) << c.args;
    }
    // The folder in the way is named.
    EXPECT_NE(Cli("export-epanet zone.vqd 1 taken").err.find("taken-flow.dat"), std::string::npos);
}

TEST_F(CliEpanet, WithoutLeakageTakesTheNetNightFlowOff) {
    // Both nights' MNF is 8 L/min (02:00-03:00); less 0.5 night use, 7.5 is taken off.
    const ShellOutcome r = Cli("export-epanet zone.vqd 1 net --without-leakage --night-use 0.5");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> pat = Lines(Get("net.pat"));
    ASSERT_EQ(pat.size(), 26u);
    EXPECT_EQ(pat[1],
              "Satni obrazac potrošnje, Zona Sjever; ulaz; cijelih dana: 2, od 2026-03-02 do 2026-03-03, "
              "bez gubitaka 7.500 L/min");
    // Hours 0 and 1 (6 and 7) demand nothing; hour h >= 2 demands h - 1.5.
    double mean = 0;
    // Hour h flows 6 + h, less 7.5: h - 1.5, which is negative for hours 0 and 1 and is held at
    // zero. Those hours still count in the 24, so the mean is 242 / 24 = 10.083; without the floor
    // it would be 10.
    for (int h = 2; h < 24; ++h) mean += (h - 1.5) / 24;
    for (int h = 0; h < 24; ++h) {
        char value[32];
        // Hour 2 gives 0.5 / 10.083 = 0.0496 and hour 23 gives 21.5 / 10.083 = 2.1322.
        std::snprintf(value, sizeof value, "%.4f", h < 2 ? 0.0 : (h - 1.5) / mean);
        EXPECT_EQ(pat[2 + h], value) << h;
    }
}

} // namespace
