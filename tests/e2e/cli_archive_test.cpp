// pmxflow-cli archive as a user runs it: the documented JSON, the trend against
// stats night by night, a process killed while adding, two adding at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "mini_json.h"
#include "records/workspace_file.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

// days of samples every intervalS from dateText (startHour:00) on: 12 L/min,
// mnf(day) from 02:30 to 03:30, day 0 the first date; pressure(hour of the
// day) plus a ripple, when given.
template <class Mnf>
Storage Nights(const char* dateText, int days, int intervalS, Mnf mnf, int serial = 4321, int startHour = 0,
               const std::function<double(int)>& pressure = {}) {
    // The interval is given in thousandths of a second: 60 s becomes 60000.
    Storage r(dateText, intervalS * 1000, 1, 0, 0, 1);
    r.SetTitle(wxString::FromUTF8("Zona čvor"));
    r.SetSerialNumber(serial);
    r.SetPressureUnit('b');
    // 1440 samples a day at 60 s, 86400 at 1 s. The interval should divide a day evenly, or the
    // division drops the rest.
    const int perDay = 86400 / intervalS;
    r.ReserveSamples(static_cast<std::size_t>(days * perDay));
    float volume = 0;
    // Counts from 1 because the first sample comes one interval after the start. The last one then
    // falls exactly days * 24 hours after it.
    for (int i = 1; i <= days * perDay; ++i) {
        // Counted from midnight of the first date, not from the start of the record, so that clock
        // / 86400 is the calendar day. From noon at 60 s, sample 720 gives 86400, which is day 1.
        const int clock = startHour * 3600 + i * intervalS;
        const int second = clock % 86400;
        // 9000 s is 02:30 and 12600 s is 03:30, the end not included. mnf is asked for a day only
        // when a sample falls in that hour.
        const float q = second >= 9000 && second < 12600 ? static_cast<float>(mnf(clock / 86400)) : 12.0f;
        // L/min times seconds over 60 is litres: a minute at 12 L/min adds 12 to the running
        // total.
        volume += q * intervalS / 60.0f;
        // Without a pressure function the base is an even 3.0. The ripple added below runs through
        // 0, 0.1, 0.2, 0.3 and 0.4 and starts again every fifth sample.
        const double base = pressure ? pressure(second / 3600) : 3.0;
        r.AddSample(static_cast<float>(i * intervalS), q, static_cast<float>(base + (i % 5) * 0.1), volume);
    }
    return r;
}

// The member names as a set, so that a comparison fails on a missing key as well as on an extra
// one, whatever their order in the output.
std::set<std::string> Keys(const mini_json::Value& v) {
    std::set<std::string> keys;
    for (const auto& [k, _] : v.members) keys.insert(k);
    return keys;
}

// Gives each test an empty folder and runs the program inside it, so the relative file names in
// the commands and the paths built from dir mean the same files.
class CliArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run in parallel out of each other's
        // folders.
        dir = fs::path(::testing::TempDir()) /
              ("pmx-cli-archive-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an interrupted run may already be
        // here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // args becomes part of a shell command line: a name with a blank in it needs its own quotes,
    // as in 'Zona A'.
    ShellOutcome Cli(const std::string& args) const { return RunShellIn(dir, "'" PMX_CLI "' " + args); }
    void Write(const std::string& name, const std::vector<Storage>& records) const {
        // The assertion leaves only this helper. The calling test is marked as failed but runs on.
        ASSERT_TRUE(WriteWorkspace(wxString((dir / name).string()), records).ok);
    }
    fs::path dir;
};

// Big-endian four bytes at offset of a file's bytes.
std::uint32_t BigEndianAt(const std::string& bytes, std::size_t offset) {
    // Shifts the earlier bytes up as each new one comes in: 00 00 02 80 gives 2 * 256 + 128 = 640.
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended. The caller
    // makes sure that offset + 4 bytes exist.
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

TEST_F(CliArchive, TrendPictureDrawsASiteOrNothing) {
    Write("ws.vqd", {Nights("1/03/2026 0:00:00", 20, 60, [](int d) { return d == 17 ? 9.0 : 4.0; })});
    ASSERT_EQ(Cli("archive add ws.vqd --site Z --archive a.sqlite").status, 0);
    ShellOutcome r = Cli("trend-picture Z t.png --size 640x320 --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(dir / "t.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature, then the length and the type of the IHDR chunk, 4
    // bytes each. Width is therefore at 16 and height at 20, and both reads need the first 24
    // bytes.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndianAt(png, 16), 640u);
    EXPECT_EQ(BigEndianAt(png, 20), 320u);

    // No such site, no archive, no known format: no file.
    r = Cli("trend-picture Y y.png --archive a.sqlite");
    // Status 2 stands for a site or an archive that is not there, status 1 for a request the
    // command does not take, such as the .gif below.
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(Cli("trend-picture Z n.png --archive nema.sqlite").status, 2);
    EXPECT_EQ(Cli("trend-picture Z t.gif --archive a.sqlite").status, 1);
    // nema.sqlite is in the list because asking for a picture must not create the archive it
    // failed to find.
    for (const char* name : {"y.png", "n.png", "nema.sqlite", "t.gif"})
        EXPECT_FALSE(fs::exists(dir / name)) << name;
}

TEST_F(CliArchive, TrendPictureTakesTheNightsOfADateRange) {
    Write("ws.vqd", {Nights("1/03/2026 0:00:00", 20, 60, [](int d) { return d == 17 ? 9.0 : 4.0; })});
    ASSERT_EQ(Cli("archive add ws.vqd --site Z --archive a.sqlite").status, 0);
    // The date axis of a PDF picture is text: the range's days and no others.
    ShellOutcome r = Cli("trend-picture Z all.pdf --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    // Both ends of the range belong to it: the 18th and the 19th are each looked for below.
    r = Cli("trend-picture Z part.pdf --from 2026-03-18 --to 2026-03-19 --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string all = RunShellIn(dir, "pdftotext -enc UTF-8 all.pdf -").out;
    const std::string part = RunShellIn(dir, "pdftotext -enc UTF-8 part.pdf -").out;
    // 12 March lies outside the range asked for in part.pdf. Finding it here shows that the axis
    // does print that date, which gives its absence from part.pdf a meaning.
    EXPECT_NE(all.find("12.3.2026."), std::string::npos) << all;
    EXPECT_NE(part.find("18.3.2026."), std::string::npos) << part;
    EXPECT_NE(part.find("19.3.2026."), std::string::npos) << part;
    EXPECT_EQ(part.find("12.3.2026."), std::string::npos) << part;
    // A range without nights draws the empty chart's words.
    r = Cli("trend-picture Z none.pdf --from 2027-01-01 --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(RunShellIn(dir, "pdftotext -enc UTF-8 none.pdf -").out.find(std::string("noći")),
              std::string::npos);

    r = Cli("trend-picture Z bad.png --from 18.3. --archive a.sqlite");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "pmxflow-cli: trend-picture: --from must be a date, YYYY-MM-DD\n");
    // Here --to is followed by another option where its date should be.
    EXPECT_EQ(Cli("trend-picture Z bad.png --to --archive a.sqlite").status, 1);
    EXPECT_FALSE(fs::exists(dir / "bad.png"));
}

// pdfinfo's page count of a file in the test's folder.
int PdfPages(const fs::path& dir, const std::string& name) {
    const std::string info = RunShellIn(dir, "pdfinfo '" + name + "'").out;
    const std::size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi then passes over the blanks before the number.
    // Without such a line the count is 0, which the callers' checks on the number of pages turn
    // into a failure.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

TEST_F(CliArchive, TheReportEndsWithTheSitesTrendPage) {
    Write("ws.vqd",
          {Nights("1/03/2026 0:00:00", 20, 60, [](int d) { return d == 17 ? 9.0 : 4.0 + (d % 3) * 0.1; })});
    // The site name has a blank and a letter outside ASCII, and must come through the shell, the
    // archive and the PDF unchanged.
    ASSERT_EQ(Cli("archive add ws.vqd --site 'Zona Šipan' --archive a.sqlite").status, 0);
    ShellOutcome r = Cli("report ws.vqd 1 plain.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    r = Cli("report ws.vqd 1 trend.pdf --site 'Zona Šipan' --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const int pages = PdfPages(dir, "plain.pdf");
    // A count of 0 would mean that pdfinfo gave nothing to compare with.
    ASSERT_GE(pages, 1);
    ASSERT_EQ(PdfPages(dir, "trend.pdf"), pages + 1);

    // The first and last page given to pdftotext are the same, so the text is that of the added
    // page alone. With a plain report of 3 pages this is page 4.
    const std::string last = RunShellIn(dir, "pdftotext -enc UTF-8 -f " + std::to_string(pages + 1) + " -l " +
                                                 std::to_string(pages + 1) + " trend.pdf -")
                                 .out;
    // The site named in the title; the nights, the flagged one and the last
    // night's MNF (4.1 L/min on 20 March) in the facts line; the chart's key.
    for (const char* expected :
         {"Trend minimalnog noćnog protoka: Zona Šipan", "Prikazano noći: 20, označenih noći: 1",
          "zadnji MNF 4,100 L/min (noć od 20.3.2026.)", "Medijan 14 noći", "Označena noć"})
        EXPECT_NE(last.find(expected), std::string::npos) << expected << " in\n" << last;
    // The page number and the total are both the new count, so the footer has to reckon with the
    // added page.
    const std::string count = std::to_string(pages + 1);
    EXPECT_NE(last.find("Stranica " + count + " od " + count), std::string::npos) << last;
    // The report's own pages stay as they were.
    const std::string first = RunShellIn(dir, "pdftotext -enc UTF-8 -l 1 trend.pdf -").out;
    EXPECT_NE(first.find("Izvješće s terena"), std::string::npos) << first;
    EXPECT_EQ(first.find("Trend minimalnog"), std::string::npos) << first;
}

TEST_F(CliArchive, AReportsTrendPageThatCannotBeMadeLeavesNoFile) {
    Write("ws.vqd", {Nights("1/03/2026 0:00:00", 3, 60, [](int) { return 4.0; })});
    ASSERT_EQ(Cli("archive add ws.vqd --site Z --archive a.sqlite").status, 0);
    // A text file under an archive's name. The end of the test checks that it was refused without
    // being changed.
    std::ofstream(dir / "tudje.sqlite") << "name;value\n";
    struct Case {
        std::string args;
        int status;
        std::string message; // what stderr starts with
    };
    // Status 2 goes with a site or archive that cannot be used, status 1 with an incomplete
    // command line, which is answered with the usage line.
    const Case cases[] = {
        {"--site Nema --archive a.sqlite", 2, "pmxflow-cli: Mjesta \"Nema\" nema u arhivi."},
        {"--site Z --archive nema.sqlite", 2, "pmxflow-cli: Arhiva nema.sqlite još ne postoji."},
        {"--site Z --archive tudje.sqlite", 2, "pmxflow-cli: Datoteka tudje.sqlite nije arhiva pmxflow"},
        // The default archive, in a data folder that has none.
        {"--site Z", 2, "pmxflow-cli: Arhiva "},
        {"--archive a.sqlite", 1, "usage: pmxflow-cli report"},
        {"--site '' --archive a.sqlite", 1, "usage: pmxflow-cli report"},
        {"--archive a.sqlite --site", 1, "usage: pmxflow-cli report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // XDG_DATA_HOME moves the default archive into the test's folder. The case without
        // --archive thus finds none, and the archive of the user running the tests is never
        // touched.
        const ShellOutcome r = RunShellIn(dir, "XDG_DATA_HOME='" + dir.string() +
                                                   "/data' '" PMX_CLI "' report ws.vqd 1 r.pdf " + c.args);
        EXPECT_EQ(r.status, c.status);
        // rfind from position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        // One newline means one line of message: no second error and no long help text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(dir / "r.pdf"));
    }
    // Looking for an archive must create neither the file nor the data folder.
    EXPECT_FALSE(fs::exists(dir / "nema.sqlite"));
    EXPECT_FALSE(fs::exists(dir / "data"));
    std::ifstream foreign(dir / "tudje.sqlite");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(foreign), {}), "name;value\n");
}

TEST_F(CliArchive, CommandsGiveTheDocumentedForms) {
    // Twenty nights at 4 L/min, the 18th at 9: flagged against its 14 before.
    Write("ws.vqd",
          {Nights("1/03/2026 0:00:00", 20, 60, [](int d) { return d == 17 ? 9.0 : 4.0 + (d % 3) * 0.1; })});
    ShellOutcome r = Cli("archive add ws.vqd --site 'Zona A' --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "added\t1\tZona čvor\n");
    r = Cli("archive add ws.vqd 1 --site 'Zona B' --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    // The record is recognised although another site is asked for. It stays where it was, the last
    // column names the site that holds it, and the command still succeeds.
    EXPECT_EQ(r.out, "already archived\t1\tZona čvor\tZona A\n");

    r = Cli("archive sites --format json --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    mini_json::Value j = mini_json::Parse(r.out);
    // Only Zona A is listed: the refused second add left no empty Zona B behind.
    ASSERT_EQ(j.Size(), 1u);
    EXPECT_EQ(Keys(j[0]),
              (std::set<std::string>{"site", "records", "first_night", "last_night", "last_mnf", "flagged"}));
    EXPECT_EQ(j[0]["site"].Text(), "Zona A");
    EXPECT_EQ(j[0]["records"].Number(), 1);
    EXPECT_EQ(j[0]["first_night"].Text(), "2026-03-01");
    EXPECT_EQ(j[0]["last_night"].Text(), "2026-03-20");
    // The last night is day 19, and 19 % 3 is 1, which makes 4.1. The tolerance is for samples
    // stored as floats.
    EXPECT_NEAR(j[0]["last_mnf"].Number(), 4.1, 1e-6);
    EXPECT_EQ(j[0]["flagged"].Number(), 1);

    r = Cli("archive records 'Zona A' --format json --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    j = mini_json::Parse(r.out);
    ASSERT_EQ(j.Size(), 1u);
    EXPECT_EQ(Keys(j[0]), (std::set<std::string>{"id", "title", "start", "serial", "samples", "interval_s"}));
    EXPECT_EQ(j[0]["id"].Number(), 1);
    EXPECT_EQ(j[0]["title"].Text(), "Zona čvor");
    EXPECT_EQ(j[0]["start"].Text(), "2026-03-01T00:00:00");
    EXPECT_EQ(j[0]["serial"].Number(), 4321);
    // 20 days of 1440 minutes, 28800 samples.
    EXPECT_EQ(j[0]["samples"].Number(), 20 * 1440);
    EXPECT_EQ(j[0]["interval_s"].Number(), 60);

    r = Cli("archive trend 'Zona A' --format json --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    j = mini_json::Parse(r.out);
    EXPECT_EQ(Keys(j), (std::set<std::string>{"site", "nights"}));
    EXPECT_EQ(j["site"].Text(), "Zona A");
    ASSERT_EQ(j["nights"].Size(), 20u);
    // Index 17 is 18 March, the night at 9 L/min, since the record starts at midnight and the
    // first night is complete.
    const mini_json::Value& n = j["nights"][17];
    EXPECT_EQ(Keys(n),
              (std::set<std::string>{"date", "mnf", "net", "daily_leakage", "median", "flagged", "record"}));
    EXPECT_EQ(n["date"].Text(), "2026-03-18");
    EXPECT_EQ(n["mnf"].Number(), 9);
    // An even pressure all day: 24 hours of the night's leak.
    EXPECT_NEAR(n["daily_leakage"].Number(), 9 * 60 * 24, 0.01);
    // The 14 nights before are days 3 to 16: five at 4.0, five at 4.1 and four at 4.2. The seventh
    // and eighth in order are both 4.1, so the median is too.
    EXPECT_NEAR(n["median"].Number(), 4.1, 1e-6);
    EXPECT_TRUE(n["flagged"].boolean);
    EXPECT_EQ(n["record"].Number(), 1);
    // A median needs 14 nights before it: index 13 has only 13, index 14 is the first with enough.
    EXPECT_TRUE(j["nights"][13]["median"].IsNull());
    EXPECT_FALSE(j["nights"][14]["median"].IsNull());

    // A stated unit and a range; CSV and text.
    r = Cli("archive trend 'Zona A' --from 2026-03-18 --to 2026-03-19 --flow-unit 2 --format csv --archive "
            "a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "date,mnf (m3/h),net (m3/h),daily_leakage (m3/day),median (m3/h),flagged,record");
    // Converted figures at the samples' precision, as stats converts them:
    // 4.1 L/min is 0.24599999 m³/h, not a double's 0.24599999427795412.
    EXPECT_NE(r.out.find("\n2026-03-18,0.54,0.54,12.96,0.24599999,1,1\n"), std::string::npos) << r.out;
    // The header and the two nights of the range.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
    r = Cli("archive check --archive a.sqlite");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ok\n");

    // The default file is in the user's data folder.
    r = RunShellIn(dir,
                   "XDG_DATA_HOME='" + dir.string() + "/data' '" PMX_CLI "' archive add ws.vqd --site Z");
    // The data folder does not exist yet, so the add has to create it along with the archive.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "data/pmxflow/archive.sqlite"));

    // Mistakes.
    EXPECT_EQ(Cli("archive trend Nema --archive a.sqlite").status, 2);
    EXPECT_EQ(Cli("archive sites --archive nema.sqlite").status, 2);
    EXPECT_FALSE(fs::exists(dir / "nema.sqlite"));
    EXPECT_EQ(Cli("archive add ws.vqd --archive a.sqlite").status, 1); // no site
    // The workspace holds a single record, so there is no number 2.
    EXPECT_EQ(Cli("archive add ws.vqd 2 --site Z --archive a.sqlite").status, 1);
    EXPECT_EQ(Cli("archive trend 'Zona A' --from 18.3. --archive a.sqlite").status, 1);
    // A site's options are named as for stats; pressure events are no site's.
    EXPECT_EQ(Cli("archive site 'Zona A' --km 3 --archive a.sqlite").status, 1);
    EXPECT_EQ(Cli("archive site 'Zona A' --pressure-change 0.5 --archive a.sqlite").status, 1);
    EXPECT_EQ(Cli("archive site 'Zona A' --n1 3 --archive a.sqlite").status, 1);
    r = Cli("archive trend 'Zona A' --n1 1.2 --archive a.sqlite");
    EXPECT_EQ(r.status, 1);
    // The options of a site are set with archive site; trend refuses them and says where they
    // belong.
    EXPECT_NE(r.err.find("--n1 goes with site"), std::string::npos) << r.err;
    std::ofstream(dir / "tudje.sqlite") << "name;value\n";
    r = Cli("archive sites --archive tudje.sqlite");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(CliArchive, TheTrendIsStatsNightByNightUnderTheSiteOptions) {
    // A fixed seed, so that a failure comes back with the same flows.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> mnf(2, 8);
    // One flow for each calendar day touched: nine days from noon on 1 March end at noon on 10
    // March, days 0 to 9. The first value is never used, because the record begins after that
    // day's night hour.
    std::vector<double> values(10);
    for (double& v : values) v = mnf(random);
    // Pressure highest at night, as in most zones: the NDF is below 24.
    Write("ws.vqd", {Nights(
                        "1/03/2026 12:00:00", 9, 60, [&](int d) { return values[d]; }, 9, 12,
                        [](int hour) { return hour < 6 ? 4.5 : 3.0 + (hour % 4) * 0.2; })});
    const std::string options = "--night 01:30-04:00 --average 45 --night-use 0.5 --connections 60 "
                                "--properties 90 --use-per-property 1 --mains-km 2.5 --n1 1.5 --azp-offset 5";
    // Setting options creates the site, so they already hold when the record is added and its
    // nights are computed.
    ASSERT_EQ(Cli("archive site Z " + options + " --archive a.sqlite").status, 0);
    ShellOutcome r = Cli("archive add ws.vqd --site Z --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    const ShellOutcome trend = Cli("archive trend Z --format json --archive a.sqlite");
    // The same option string goes to stats, which reads the workspace directly and so serves as
    // the reference for the archive.
    const ShellOutcome stats = Cli("stats ws.vqd 1 --format json " + options);
    ASSERT_EQ(trend.status, 0) << trend.err;
    ASSERT_EQ(stats.status, 0) << stats.err;
    const mini_json::Value t = mini_json::Parse(trend.out)["nights"],
                           s = mini_json::Parse(stats.out)["nights"];
    std::size_t compared = 0, leakages = 0;
    // i walks the nights of stats and k those of the trend. Stats also lists nights without
    // samples, which the trend leaves out, so k moves on only after a covered night.
    for (std::size_t i = 0, k = 0; i < s.Size(); ++i) {
        if (s[i]["coverage"].Number() == 0) continue;
        ASSERT_LT(k, t.Size());
        EXPECT_EQ(t[k]["date"].Text(), s[i]["date"].Text());
        EXPECT_EQ(t[k]["mnf"].IsNull(), s[i]["mnf"].IsNull());
        if (!s[i]["mnf"].IsNull()) {
            // Compared without tolerance: the archive must give back exactly the figure stats
            // prints.
            EXPECT_EQ(t[k]["mnf"].Number(), s[i]["mnf"].Number());
            EXPECT_EQ(t[k]["net"].Number(), s[i]["net"].Number());
            ++compared;
        }
        EXPECT_EQ(t[k]["daily_leakage"].IsNull(), s[i]["daily_leakage"].IsNull()) << s[i]["date"].Text();
        if (!s[i]["daily_leakage"].IsNull()) {
            EXPECT_DOUBLE_EQ(t[k]["daily_leakage"].Number(), s[i]["daily_leakage"].Number());
            // An even pressure would give 24. Here the night is at 4.5 and the day between 3.0 and
            // 3.6, so the day's leak is well below 24 times the night's.
            EXPECT_LT(s[i]["ndf"].Number(), 20);
            ++leakages;
        }
        ++k;
    }
    // The loop could pass by comparing nothing but nulls; these counts make sure that real figures
    // were compared. Nine nights are covered, 2 to 10 March.
    EXPECT_GE(compared, 8u);
    // The last night's day is not whole: no NDF.
    EXPECT_GE(leakages, 7u);
    // The first night (1 March) is not covered: the trend starts on 2 March.
    EXPECT_NEAR(t[0]["mnf"].Number(), values[1], 1e-5);
    // 90 properties at 1 L/h and 0.5 L/min are no leak.
    EXPECT_NEAR(t[0]["net"].Number(), values[1] - 2, 1e-5);

    // A new night window recomputes the stored nights; the rest stays.
    r = Cli("archive site Z --night 02:45-03:15 --average 30 --archive a.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("night 02:45-03:15\n"), std::string::npos) << r.out;
    // None of these was given in the second command, so each must have kept its value from the
    // first.
    for (const char* line : {"connections 60\n", "properties 90\n", "use-per-property 1 L/h\n",
                             "mains-km 2.5\n", "n1 1.5\n", "azp-offset 5\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    const mini_json::Value after =
        mini_json::Parse(Cli("archive trend Z --format json --archive a.sqlite").out);
    EXPECT_NEAR(after["nights"][1]["mnf"].Number(), values[2], 1e-5);
    EXPECT_NEAR(after["nights"][1]["net"].Number(), values[2] - 2, 1e-5);
    // options already holds a --night and an --average. The new pair comes after them, so that
    // stats works with the window the site has now.
    const mini_json::Value again = mini_json::Parse(
        Cli("stats ws.vqd 1 --format json " + options + " --night 02:45-03:15 --average 30").out)["nights"];
    // Without this flag the loop would pass silently if no date matched.
    bool found = false;
    for (std::size_t i = 0; i < again.Size(); ++i)
        if (again[i]["date"].Text() == after["nights"][1]["date"].Text()) {
            EXPECT_DOUBLE_EQ(after["nights"][1]["daily_leakage"].Number(),
                             again[i]["daily_leakage"].Number());
            found = true;
        }
    EXPECT_TRUE(found);
}

// Starts pmxflow-cli with args, stdout and stderr to /dev/null.
pid_t Start(const std::vector<std::string>& args) {
    // The program is started directly and not through a shell, so the pid returned is its own and
    // a kill reaches it. It runs in the tests' working directory and not in dir, which is why
    // callers pass full paths. The caller has to wait for the pid.
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(PMX_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(PMX_CLI, argv.data());
        // Reached only when execv fails. _exit leaves without flushing output buffers copied from
        // the test process or running its exit handlers, and 127 shows up as a failure where the
        // status is checked.
        _exit(127);
    }
    return pid;
}

TEST_F(CliArchive, KilledWhileAddingLeavesTheArchiveAsBeforeOrComplete) {
    Write("small.vqd", {Nights("1/03/2026 0:00:00", 2, 60, [](int) { return 4.0; })});
    // Three days at one-second steps are 259200 samples, enough for the add to take a while and be
    // hit in the middle.
    Write("big.vqd", {Nights("10/03/2026 0:00:00", 3, 1, [](int) { return 5.0; })});
    ASSERT_EQ(Cli("archive add small.vqd --site Z --archive base.sqlite").status, 0);
    // How long a whole add takes, to kill anywhere inside it.
    fs::copy_file(dir / "base.sqlite", dir / "timing.sqlite");
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(Cli("archive add big.vqd --site Z --archive timing.sqlite").status, 0);
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    std::mt19937 random(20261216);
    // The first part of an add reads the workspace: most kills go later,
    // where the archive is written.
    std::uniform_int_distribution<long> at(whole.count() * 3 / 10, whole.count() * 11 / 10);
    int complete = 0, before = 0;
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE(run);
        const std::string name = "run" + std::to_string(run) + ".sqlite";
        // Every run starts from its own copy of the archive with one record, so an earlier kill
        // has no influence on it.
        fs::copy_file(dir / "base.sqlite", dir / name);
        const pid_t pid = Start({"archive", "add", (dir / "big.vqd").string(), "--site", "Z", "--archive",
                                 (dir / name).string()});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
        kill(pid, SIGKILL);
        int status = 0;
        // Until this call a program that has already ended keeps its pid, so the kill above cannot
        // hit a stranger. The status is not looked at: being killed and finishing in time are both
        // allowed.
        waitpid(pid, &status, 0);
        const ShellOutcome check = Cli("archive check --archive " + name);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_EQ(check.out, "ok\n");
        const ShellOutcome records = Cli("archive records Z --format json --archive " + name);
        ASSERT_EQ(records.status, 0) << records.err;
        const mini_json::Value j = mini_json::Parse(records.out);
        const ShellOutcome trend = Cli("archive trend Z --format json --archive " + name);
        const std::size_t nights = mini_json::Parse(trend.out)["nights"].Size();
        // One record must go with the 2 nights of small.vqd, two records with 2 + 3 = 5 nights. A
        // record without its nights, or nights without their record, would fail here.
        if (j.Size() == 1) {
            ++before;
            EXPECT_EQ(nights, 2u);
        } else {
            ++complete;
            ASSERT_EQ(j.Size(), 2u);
            EXPECT_EQ(j[1]["samples"].Number(), 3 * 86400);
            EXPECT_EQ(nights, 5u);
        }
        // Whatever the kill left, the next add lands once.
        ASSERT_EQ(Cli("archive add big.vqd --site Z --archive " + name).status, 0);
        EXPECT_EQ(mini_json::Parse(Cli("archive records Z --format json --archive " + name).out).Size(), 2u);
    }
    std::printf("killed before the commit: %d, after: %d\n", before, complete);
    // At least one kill has to land before the commit, or the runs showed nothing about an
    // interrupted write. The other count depends on timing and is only printed.
    EXPECT_GT(before, 0);
}

TEST_F(CliArchive, TwoProgramsAddingAtOnceBothLand) {
    Write("a.vqd", {Nights(
                       "1/03/2026 0:00:00", 2, 1, [](int) { return 4.0; }, 1)});
    Write("b.vqd", {Nights(
                       "5/03/2026 0:00:00", 2, 1, [](int) { return 6.0; }, 2)});
    // An archive with a site and a note but no records, copied for the later rounds.
    ASSERT_EQ(Cli("archive site Z --archive x.sqlite --note prvi").status, 0);
    // In round 0 the file does not exist, so both programs may try to create it at the same
    // moment. Rounds 1 and 2 use an archive that is already there.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string file = "r" + std::to_string(round) + ".sqlite";
        if (round > 0) fs::copy_file(dir / "x.sqlite", dir / file); // an archive that exists
        const pid_t a = Start({"archive", "add", (dir / "a.vqd").string(), "--site", "Z", "--archive",
                               (dir / (round > 0 ? file : "new.sqlite")).string()});
        const pid_t b = Start({"archive", "add", (dir / "b.vqd").string(), "--site", "W", "--archive",
                               (dir / (round > 0 ? file : "new.sqlite")).string()});
        int sa = 0, sb = 0;
        // Waiting begins only after both have been started, so that they can overlap.
        waitpid(a, &sa, 0);
        waitpid(b, &sb, 0);
        // Neither may give up because the other is writing to the archive.
        EXPECT_EQ(WEXITSTATUS(sa), 0);
        EXPECT_EQ(WEXITSTATUS(sb), 0);
        const std::string used = round > 0 ? file : "new.sqlite";
        const mini_json::Value sites =
            mini_json::Parse(Cli("archive sites --format json --archive " + used).out);
        // The two records went to different sites, Z and W, so they are added up over the sites.
        std::size_t records = 0;
        for (const mini_json::Value& s : sites.items)
            records += static_cast<std::size_t>(s["records"].Number());
        EXPECT_EQ(records, 2u);
        EXPECT_EQ(Cli("archive check --archive " + used).out, "ok\n");
    }
    // The same record from both at once: in once, and neither fails.
    const pid_t a = Start({"archive", "add", (dir / "a.vqd").string(), "--site", "Z", "--archive",
                           (dir / "same.sqlite").string()});
    const pid_t b = Start({"archive", "add", (dir / "a.vqd").string(), "--site", "Z", "--archive",
                           (dir / "same.sqlite").string()});
    int sa = 0, sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    EXPECT_EQ(WEXITSTATUS(sa), 0);
    EXPECT_EQ(WEXITSTATUS(sb), 0);
    EXPECT_EQ(mini_json::Parse(Cli("archive records Z --format json --archive same.sqlite").out).Size(), 1u);
}

} // namespace
