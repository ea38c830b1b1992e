// pmxflow-cli stats on workspace files, run as a user would run it.
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "mini_json.h"
#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // The exit code, or -1 when the shell did not exit normally, which no test expects.
    int status;
    std::string out;
    std::string err;
};

// One night from 23:00 to 05:00 at one-minute samples (minute m = 1..360):
// 12 L/min, 4 L/min for m in [200, 230) (02:20-02:50); 3 Bar, 1.5 Bar for
// m in [100, 105). The second record has no date (an oldest-format record).
std::vector<Storage> Records() {
    // The date is written day first, so this is 6 March, and 60000 is the sample interval in
    // milliseconds, reported as interval_s 60.
    Storage night("6/03/2026 23:00:00", 60000, 1, 0, 0, 1);
    // The title holds a non-ASCII letter, so it is decoded explicitly as UTF-8 rather than by the
    // current locale.
    night.SetTitle(wxString::FromUTF8("Noćno"));
    night.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= 360; ++m) {
        const float q = (m >= 200 && m < 230) ? 4.0f : 12.0f;
        // Flow is in L/min and samples are one minute apart, so adding q adds the litres of that
        // minute. The total is 330 * 12 + 30 * 4 = 4080, and these whole numbers stay exact in a
        // float, which lets the tests compare with EXPECT_EQ.
        volume += q;
        night.AddSample(m * 60.0f, q, (m >= 100 && m < 105) ? 1.5f : 3.0f, volume);
    }
    Storage undated("", 1000, 1, 0, 0, 2);
    undated.SetPressureUnit('b');
    // Flows are 2, 4, 6 and 8 at seconds 1 to 4, so the maximum of 8 falls at t = 4.
    for (int i = 1; i <= 4; ++i) undated.AddSample(static_cast<float>(i), 2.0f * i, 3.0f, 0.1f * i);
    return {night, undated};
}

class CliStats : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("pmx_cli_stats_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs the
        // program on a workspace that was not written.
        ASSERT_TRUE(WriteWorkspace(wxString((dir / "noc.vqd").string()), Records()).ok);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The shell enters dir before it opens the two redirections, so the captures land there and
    // args can name workspace files without a path. Both captures are read before they are
    // removed.
    Outcome Cli(const std::string& args) const {
        const std::string command =
            "cd '" + dir.string() + "' && '" PMX_CLI "' " + args + " >stdout.txt 2>stderr.txt";
        const int raw = std::system(command.c_str());
        Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Get("stdout.txt"), Get("stderr.txt")};
        fs::remove(dir / "stdout.txt");
        fs::remove(dir / "stderr.txt");
        return run;
    }

    fs::path dir;
};

TEST_F(CliStats, JsonHoldsEverythingWorkedOutByHand) {
    const Outcome r =
        Cli("stats noc.vqd 1 --format json --low-pressure 2 --pressure-step 1.5 --night-use 0.5");
    ASSERT_EQ(r.status, 0) << r.err;
    mini_json::Value j;
    ASSERT_NO_THROW(j = mini_json::Parse(r.out)) << r.out;
    EXPECT_EQ(j["record"]["title"].Text(), "Noćno");
    EXPECT_EQ(j["record"]["start"].Text(), "2026-03-06T23:00:00");
    EXPECT_EQ(j["record"]["samples"].Number(), 360);
    EXPECT_EQ(j["record"]["interval_s"].Number(), 60);
    EXPECT_EQ(j["record"]["duration_s"].Number(), 21600);
    EXPECT_EQ(j["units"]["flow"].Text(), "L/min");
    EXPECT_EQ(j["units"]["volume"].Text(), "L");
    EXPECT_EQ(j["units"]["pressure"].Text(), "Bar");
    EXPECT_EQ(j["flow"]["min"].Number(), 4);
    // The first low minute is 200, so 200 * 60 = 12000 seconds after 23:00, which is 02:20 on the
    // next date. Where a value occurs many times, the first time is the one reported.
    EXPECT_EQ(j["flow"]["min_t"].Number(), 12000);
    EXPECT_EQ(j["flow"]["min_at"].Text(), "2026-03-07T02:20:00");
    EXPECT_EQ(j["flow"]["max"].Number(), 12);
    EXPECT_EQ(j["flow"]["max_t"].Number(), 60);
    EXPECT_NEAR(j["flow"]["mean"].Number(), 4080.0 / 360, 1e-9);
    EXPECT_EQ(j["pressure"]["min"].Number(), 1.5);
    EXPECT_EQ(j["pressure"]["min_t"].Number(), 6000);
    EXPECT_NEAR(j["pressure"]["mean"].Number(), (355 * 3 + 5 * 1.5) / 360, 1e-9);
    EXPECT_EQ(j["volume"].Number(), 4080);
    // 59 minutes at 12 L/min before midnight, the rest after it.
    ASSERT_EQ(j["days"].Size(), 2u);
    EXPECT_EQ(j["days"][0]["date"].Text(), "2026-03-06");
    EXPECT_EQ(j["days"][0]["volume"].Number(), 708);
    // The first sample is at 23:01, so the 6th holds 59 of its 1440 minutes and 59 * 12 = 708
    // litres; the 7th gets the other 3372. The exact comparison also requires the JSON to carry
    // enough digits to restore the double.
    EXPECT_EQ(j["days"][0]["coverage"].Number(), 59.0 / 1440);
    EXPECT_EQ(j["days"][1]["date"].Text(), "2026-03-07");
    EXPECT_EQ(j["days"][1]["volume"].Number(), 3372);
    // The lowest hour holds the 30 low minutes: (30 * 4 + 30 * 12) / 60 = 8,
    // first from 02:00 (minute 180).
    ASSERT_EQ(j["nights"].Size(), 1u);
    EXPECT_EQ(j["nights"][0]["date"].Text(), "2026-03-07");
    EXPECT_EQ(j["nights"][0]["coverage"].Number(), 1);
    EXPECT_EQ(j["nights"][0]["mnf"].Number(), 8);
    // An hour starting at minute 170 would already hold the whole low stretch, minutes 200 to 229,
    // and average 8 too. Getting minute 180 instead shows that the search does not begin before
    // 02:00 by default.
    EXPECT_EQ(j["nights"][0]["mnf_t"].Number(), 10800);
    EXPECT_EQ(j["nights"][0]["mnf_at"].Text(), "2026-03-07T02:00:00");
    // The short drop to 1.5 Bar ends at 00:45, well before the lowest hour, so the pressure for
    // that hour is the plain 3.
    EXPECT_EQ(j["nights"][0]["p_mnf"].Number(), 3);
    // The allowed night use is subtracted from the night flow: 8 - 0.5 = 7.5.
    EXPECT_EQ(j["nights"][0]["net"].Number(), 7.5);
    ASSERT_EQ(j["low_pressure"].Size(), 1u);
    EXPECT_EQ(j["low_pressure"][0]["start_t"].Number(), 6000);
    EXPECT_EQ(j["low_pressure"][0]["start_at"].Text(), "2026-03-07T00:40:00");
    // Five samples below 2 Bar, each standing for its 60-second interval, make 300 seconds.
    EXPECT_EQ(j["low_pressure"][0]["duration_s"].Number(), 300);
    EXPECT_EQ(j["low_pressure"][0]["min"].Number(), 1.5);
    // The drop and the recovery are both exactly 1.5 Bar, so a change equal to the requested step
    // counts.
    ASSERT_EQ(j["pressure_steps"].Size(), 2u);
    EXPECT_EQ(j["pressure_steps"][0]["t"].Number(), 6000);
    EXPECT_EQ(j["pressure_steps"][0]["t_at"].Text(), "2026-03-07T00:40:00");
    EXPECT_EQ(j["pressure_steps"][0]["from"].Number(), 3);
    EXPECT_EQ(j["pressure_steps"][0]["to"].Number(), 1.5);
    EXPECT_EQ(j["pressure_steps"][1]["t"].Number(), 6300);

    // Another flow unit names other units; a shorter night window with a
    // shorter mean finds the low stretch itself.
    const Outcome other = Cli("stats noc.vqd 1 --format json --flow-unit 1 --night 02:15-02:55 --average 30");
    ASSERT_EQ(other.status, 0) << other.err;
    const mini_json::Value k = mini_json::Parse(other.out);
    EXPECT_EQ(k["units"]["flow"].Text(), "L/s");
    // The 30-minute mean fits inside the low stretch, so it is 4 L/min, or 4 / 60 L/s, starting at
    // minute 200. The tolerance leaves room for single-precision rounding in the unit conversion.
    EXPECT_NEAR(k["nights"][0]["mnf"].Number(), 4.0 / 60, 1e-7); // in L/s
    EXPECT_EQ(k["nights"][0]["mnf_t"].Number(), 12000);
    // These two analyses were not requested in this run, and null tells that apart from an empty
    // list, which would mean nothing was found.
    EXPECT_TRUE(k["low_pressure"].IsNull());
    EXPECT_TRUE(k["pressure_steps"].IsNull());
}

TEST_F(CliStats, RecordWithoutDateSaysSo) {
    const Outcome json = Cli("stats noc.vqd 2 --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    const mini_json::Value j = mini_json::Parse(json.out);
    EXPECT_TRUE(j["record"]["start"].IsNull());
    EXPECT_TRUE(j["days"].IsNull());
    EXPECT_TRUE(j["nights"].IsNull());
    EXPECT_EQ(j["flow"]["max"].Number(), 8);
    EXPECT_EQ(j["flow"]["max_t"].Number(), 4);
    EXPECT_TRUE(j["flow"]["max_at"].IsNull());
    const Outcome text = Cli("stats noc.vqd 2 --low-pressure 4");
    ASSERT_EQ(text.status, 0) << text.err;
    // Where the day and night sections would be, why they are not; times elapsed.
    EXPECT_NE(text.out.find("\nDaily volumes and nights: not computed, the record has no date and time"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("max 8.00 at 0:00:04"), std::string::npos) << text.out;
    // All four samples are at 3 Bar, below the limit of 4, so one stretch starts at the first
    // sample and lasts four intervals of one second.
    EXPECT_NE(text.out.find("  from 0:00:01 for 0:00:04, lowest 3.00\n"), std::string::npos) << text.out;
    const Outcome csv = Cli("stats noc.vqd 2 --format csv --table nights");
    EXPECT_EQ(csv.status, 0);
    // Standard output keeps the header even with no rows, and the explanation goes to standard
    // error, so a program reading the CSV still gets a well-formed table.
    EXPECT_EQ(csv.out,
              "date,coverage,mnf (L/min),mnf_t,net (L/min),mnf_at,p_mnf (Bar),ndf (h/day),daily_leakage "
              "(L/day),leakage_share,leakage_per_connection (L/conn/day),leakage_per_km (m³/km/day)\n");
    EXPECT_NE(csv.err.find("no days or nights"), std::string::npos);
}

TEST_F(CliStats, CsvWritesOneTable) {
    struct Case {
        const char* args;
        const char* out;
    };
    // The days row shows 301 / 1440 for the 7th. The window from 22:00 crosses midnight and its
    // night takes the date it begins on; its coverage is 359 / 420, and the flow fields stay
    // blank. The last case has a limit of 1.5 with a lowest pressure of 1.5, so the table is
    // empty: low pressure means strictly below the limit.
    for (const Case& c :
         {Case{"--table days",
               "date,volume (L),coverage\n2026-03-06,708,0.04097222222222222\n2026-03-07,3372,"
               "0.20902777777777778\n"},
          Case{"--table nights --night 22:00-05:00 --average 420",
               "date,coverage,mnf (L/min),mnf_t,net (L/min),mnf_at,p_mnf (Bar),ndf (h/day),daily_leakage "
               "(L/day),leakage_share,leakage_per_connection (L/conn/day),leakage_per_km (m³/km/day)\n"
               "2026-03-06,0.8547619047619047,,,,,,,,,,\n"},
          Case{
              "--table steps --pressure-step 1.5",
              "t,from (Bar),to (Bar),t_at\n6000,3,1.5,2026-03-07T00:40:00\n6300,1.5,3,2026-03-07T00:45:00\n"},
          Case{"--table low-pressure --low-pressure 1.5", "start_t,duration_s,min (Bar),start_at\n"}}) {
        // 23:01 to 04:59 of the seven hours: 359 of 420 minutes.
        const Outcome r = Cli(std::string("stats noc.vqd 1 --format csv ") + c.args);
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
    const Outcome summary = Cli("stats noc.vqd 1 --format csv");
    EXPECT_EQ(
        summary.out.substr(0, summary.out.find('\n')),
        "title,start,samples,interval_s,duration_s,flow_min (L/min),flow_min_t,flow_max (L/min),flow_max_t,"
        "flow_mean (L/min),pressure_min (Bar),pressure_min_t,pressure_max (Bar),pressure_max_t,"
        "pressure_mean (Bar),volume (L),flow_min_at,flow_max_at,pressure_min_at,pressure_max_at");
    // With no --table given, CSV output is one summary row. The mean pressure is (355 * 3 + 5 *
    // 1.5) / 360 = 1072.5 / 360, and the maximum of 12 is dated 23:01, the first sample, not the
    // 23:00 start of the record.
    EXPECT_EQ(
        summary.out.substr(summary.out.find('\n') + 1),
        "Noćno,2026-03-06T23:00:00,360,60,21600,4,12000,12,60,11.333333333333334,1.5,6000,3,60,2."
        "9791666666666665,4080,2026-03-07T02:20:00,2026-03-06T23:01:00,2026-03-07T00:40:00,2026-03-06T23:"
        "01:00\n");
}

TEST_F(CliStats, BadUsageIsExitOneAndUnreadableFilesExitTwo) {
    // Some of these are wrong only in combination: --table days needs the CSV format, and --table
    // steps needs a --pressure-step. Record 3 of a file with two is bad usage here, whereas
    // export-csv answers a record number beyond the file with status 2. Hours need two digits, so
    // 2:00-4:00 fails where 02:15-02:55 is accepted.
    for (const char* args :
         {"noc.vqd", "noc.vqd 0", "noc.vqd 3", "noc.vqd x", "noc.vqd 1 --night 2:00-4:00",
          "noc.vqd 1 --average 121", "noc.vqd 1 --night 02:00-02:00", "noc.vqd 1 --coverage 120",
          "noc.vqd 1 --pressure-step 0", "noc.vqd 1 --low-pressure abc", "noc.vqd 1 --format xml",
          "noc.vqd 1 --table days", "noc.vqd 1 --format csv --table steps",
          "noc.vqd 1 --format csv --table weeks", "noc.vqd 1 --flow-unit 4", "noc.vqd 1 --average",
          "noc.vqd 1 --colour red"}) {
        const Outcome r = Cli(std::string("stats ") + args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    // The header promises two records but the file ends after the first title, so reading must
    // fail instead of yielding a partial record.
    std::ofstream(dir / "damaged.vqd") << "480000\n2\nA\n";
    for (const char* args : {"stats missing.vqd 1", "stats damaged.vqd 1"}) {
        const Outcome r = Cli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}

// Two days from 5 March 00:00 at one-minute samples: 12 L/min, 4 L/min from
// 02:00 to 03:00; 4 Bar until 06:00 and 2 Bar after, each day.
void WriteZone(const fs::path& path) {
    Storage zone("5/03/2026 0:00:00", 60000, 1, 0, 0, 1);
    zone.SetTitle("Zona");
    zone.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= 2 * 1440; ++m) {
        // A sample belongs to the hour its time falls in, so minutes 120 to 179 are the low hour.
        // The last one, minute 2880, is midnight of 7 March and alone brings a third date into the
        // record.
        const int hour = m / 60 % 24;
        const float q = hour == 2 ? 4.0f : 12.0f;
        volume += q;
        zone.AddSample(m * 60.0f, q, hour < 6 ? 4.0f : 2.0f, volume);
    }
    // A failed assertion returns from this function only, not from the calling test, and ASSERT
    // macros need the void return type.
    ASSERT_TRUE(WriteWorkspace(wxString(path.string()), {zone}).ok);
}

TEST_F(CliStats, LeakagePerDayAndPressureChanges) {
    WriteZone(dir / "zona.vqd");
    const Outcome r = Cli("stats zona.vqd 1 --format json --connections 10 --mains-km 2 --n1 1.5 "
                          "--azp-offset 5 --pressure-change 1.5 --within 120");
    ASSERT_EQ(r.status, 0) << r.err;
    const mini_json::Value j = mini_json::Parse(r.out);
    // Zone pressures 5 m above the logger: 0.4905 Bar less.
    const double ndf = 6 + 18 * std::pow((2 - 0.4905) / (4 - 0.4905), 1.5);
    // No --use-per-property is given, so the default of 1.7 applies, and dividing by 60 turns an
    // hourly use into L/min: 4 - 17 / 60 is about 3.717.
    const double net = 4 - 10 * 1.7 / 60; // ten connections stand for ten properties
    // L/min times 60 gives litres per hour, and the factor in hours per day turns that into litres
    // per day.
    const double leakage = net * 60 * ndf;
    ASSERT_EQ(j["nights"].Size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const mini_json::Value& n = j["nights"][k];
        EXPECT_EQ(n["p_mnf"].Number(), 4); // the logged pressure
        EXPECT_NEAR(n["net"].Number(), net, 1e-9);
        EXPECT_NEAR(n["ndf"].Number(), ndf, 1e-6);
        EXPECT_NEAR(n["daily_leakage"].Number(), leakage, 1e-4);
        EXPECT_NEAR(n["leakage_per_connection"].Number(), leakage / 10, 1e-5);
        // Dividing by 1000 turns litres into cubic metres, then by the 2 km of mains.
        EXPECT_NEAR(n["leakage_per_km"].Number(), leakage / 1000 / 2, 1e-8);
    }
    // The 5th lacks its first minute: 59 minutes of 12 L/min at 00:00.
    EXPECT_NEAR(j["nights"][0]["leakage_share"].Number(), leakage / (240 + 1379 * 12), 1e-9);
    EXPECT_EQ(j["leakage"]["pressure"].Text(), "zone");
    EXPECT_EQ(j["leakage"]["n1"].Number(), 1.5);
    // Falls at 06:00, rises at midnight, each seen for two minutes.
    const mini_json::Value& events = j["pressure_changes"]["events"];
    // With a span of 120 seconds, 06:00 is compared with 05:58 and 06:01 with 05:59, both 2 Bar
    // lower; at 06:02 the difference is gone, so the event ends at 06:01. Two days give two falls
    // and two rises.
    ASSERT_EQ(events.Size(), 4u);
    EXPECT_EQ(events[0]["kind"].Text(), "fall");
    EXPECT_EQ(events[0]["start_at"].Text(), "2026-03-05T06:00:00");
    EXPECT_EQ(events[0]["end_at"].Text(), "2026-03-05T06:01:00");
    EXPECT_EQ(events[0]["largest"].Number(), 2);
    EXPECT_EQ(events[1]["kind"].Text(), "rise");
    EXPECT_EQ(events[1]["start_at"].Text(), "2026-03-06T00:00:00");
    // The third day exists because of the single sample at midnight of the 7th, where the second
    // rise is seen.
    ASSERT_EQ(j["pressure_changes"]["days"].Size(), 3u);
    EXPECT_EQ(j["pressure_changes"]["days"][1]["rises"].Number(), 1);
    EXPECT_EQ(j["pressure_changes"]["days"][1]["falls"].Number(), 1);
    EXPECT_EQ(j["pressure_changes"]["days"][1]["largest_fall_at"].Text(), "2026-03-06T06:00:00");

    // Not asked: null; no change asked: no changes.
    const mini_json::Value plain = mini_json::Parse(Cli("stats zona.vqd 1 --format json").out);
    // With N1 at its default of 1 and the logged pressures, the 18 later hours count 2 / 4 each,
    // so the factor is 15.
    EXPECT_NEAR(plain["nights"][0]["ndf"].Number(), 6 + 18 * 0.5, 1e-9);
    EXPECT_TRUE(plain["nights"][0]["leakage_per_connection"].IsNull());
    EXPECT_TRUE(plain["nights"][0]["leakage_per_km"].IsNull());
    EXPECT_TRUE(plain["pressure_changes"].IsNull());
    EXPECT_EQ(plain["leakage"]["pressure"].Text(), "logged");

    // Text: which pressures, the default N1, and a night use above the flow.
    const Outcome text = Cli("stats zona.vqd 1 --night-use 5");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(
        text.out.find("leakage per day from the Night-Day Factor of the logged pressures, N1 1 (default)"),
        std::string::npos)
        << text.out;
    // A night use above the flow is reported as it comes out and not cut to zero: 4 - 5 = -1
    // L/min, and -1 * 60 * 15 = -900 L/day.
    EXPECT_NE(
        text.out.find("net -1.000 L/min (the night use allowed exceeds the flow), NDF 15.00 h/day, leakage "
                      "-900.00 L/day"),
        std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Pressure changes: not computed"), std::string::npos);
    const Outcome zone = Cli("stats zona.vqd 1 --azp-offset 5 --n1 1.5 --pressure-change 1.5");
    EXPECT_NE(
        zone.out.find("of zone pressures (the logged ones less a zone point 5 m above the logger), N1 1.5\n"),
        std::string::npos)
        << zone.out;
    // Without --within the fall shows in one sample only, so start and end are the same minute,
    // unlike the two-minute event above.
    EXPECT_NE(zone.out.find("  fall from 2026-03-05 06:00:00 to 2026-03-05 06:00:00, largest 2.00 at "
                            "2026-03-05 06:00:00\n"),
              std::string::npos)
        << zone.out;

    // CSV: the nights' leakage columns and the changes table.
    const Outcome nights = Cli("stats zona.vqd 1 --format csv --table nights --mains-km 4");
    const std::string row = nights.out.substr(nights.out.find('\n') + 1);
    // No connections are given, so nothing is subtracted from the 4 L/min and the per-connection
    // field is empty: 4 * 60 * 15 = 3600.
    EXPECT_EQ(row.substr(0, row.find('\n')),
              // 3600 L of the 5th's 16788; 3.6 m³ over 4 km.
              "2026-03-05,1,4,7200,4,2026-03-05T02:00:00,4,15,3600,0.21443888491779842,,0.9");
    const Outcome changes = Cli("stats zona.vqd 1 --format csv --table changes --pressure-change 2");
    // The nested find locates the second newline, so the header and the first event are compared.
    // The fall is exactly the 2 Bar asked for, so the limit is inclusive, unlike the one for low
    // pressure.
    EXPECT_EQ(changes.out.substr(0, changes.out.find('\n', changes.out.find('\n') + 1) + 1),
              "kind,start_t,end_t,largest (Bar),largest_t,start_at,end_at,largest_at\n"
              "fall,21600,21600,2,21600,2026-03-05T06:00:00,2026-03-05T06:00:00,2026-03-05T06:00:00\n");
    // The exponent is tried on both sides of the accepted 1.5, connections must be a whole number,
    // and a mains length of zero could not serve as a divisor. The changes table is refused
    // because no --pressure-change says what counts as one.
    for (const char* args : {"--n1 2.6", "--n1 0.4", "--connections -1", "--connections 1.5",
                             "--properties x", "--mains-km 0", "--use-per-property -1", "--pressure-change 0",
                             "--within 0", "--azp-offset high", "--format csv --table changes"}) {
        const Outcome bad = Cli(std::string("stats zona.vqd 1 ") + args);
        EXPECT_EQ(bad.status, 1) << args;
        EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << args << ": " << bad.err;
    }
}

} // namespace
