// pmxflow-cli's flow units and its two CSV forms, run as a user would run
// them; the CSV files are read by a real spreadsheet program (gnumeric's
// ssconvert) under the locale each form is made for.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "csv_reader.h"
#include "mini_json.h"
#include "records/flow_units.h"
#include "records/workspace_file.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ShellOutcome;

// Three minutes at 12, 48 and 30 L/min: 12, 60 and 90 litres; 3 bar.
Storage Minutes() {
    Storage s("6/03/2026 23:00:00", 60000, 1, 0, kFlowLitresPerMinute, 1);
    s.SetTitle("Vrt");
    s.SetPressureUnit(kPressureBar);
    float volume = 0;
    for (const float q : {12.0f, 48.0f, 30.0f}) {
        volume += q;
        s.AddSample(static_cast<float>(s.SampleCount() + 1) * 60, q, 3, volume);
    }
    return s;
}

// Samples as the meter logs them, with flows and pressures of every size.
Storage Logged(const wxString& dateTime) {
    Storage s(dateTime, 2000, 1, 0, kFlowLitresPerMinute, 1);
    s.SetCalibration(10, 3, 50, kPressureBar);
    for (int i = 0; i < 60; ++i) s.AddRawSample((i * 977) % 1500 + (i % 7), 20 + (i * 37) % 900);
    s.SetTitle(wxString::FromUTF8("Ulaz; \"Čvor\", 2"));
    s.SetInformation("Zona B");
    return s;
}

class CliUnits : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("pmx_cli_units_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::vector<Storage>& records) {
        ASSERT_TRUE(WriteWorkspace(wxString((dir / name).string()), records).ok);
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    Outcome Run(const std::string& command) const { return RunShellIn(dir, command); }
    Outcome Cli(const std::string& args) const { return Run("'" PMX_CLI "' " + args); }

    fs::path dir;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// stats and export-csv give the numbers in the unit they name, whichever
// unit the record's samples are stored in (a workspace saved in L/min and
// one saved in m³/h); without --flow-unit a record keeps its own unit.
TEST_F(CliUnits, NumbersFollowTheFlowUnitTheyAreLabelledIn) {
    Write("lmin.vqd", {Minutes()});
    Write("m3h.vqd", {RecordInFlowUnit(Minutes(), kFlowCubicMetresPerHour)});
    struct Case {
        int unit;
        const char *flowUnit, *volumeUnit;
        double maxFlow, volume;
        const char *header, *secondLine;
    };
    const Case cases[] = {
        {0, "L/min", "L", 48, 90, "Vrijeme (s),Protok (L/min),Volumen (L),Tlak (Bar)",
         "120.00,48.00,60.00,3.00"},
        {1, "L/s", "L", 0.8, 90, "Vrijeme (s),Protok (L/s),Volumen (L),Tlak (Bar)", "120.00,0.80,60.00,3.00"},
        {2, "M³/h", "M³", 2.88, 0.09, "Vrijeme (s),Protok (M³/h),Volumen (M³),Tlak (Bar)",
         "120.00,2.88,0.06,3.00"},
        // Converted into GPM, volumes are US gallons.
        {3, "G/min", "G", 48 * 0.264172, 90 / kLitresPerUsGallon,
         "Vrijeme (s),Protok (G/min),Volumen (G),Tlak (Bar)", "120.00,12.68,15.85,3.00"},
    };
    for (const char* ws : {"lmin.vqd", "m3h.vqd"}) {
        for (const Case& c : cases) {
            const std::string what = std::string(ws) + " --flow-unit " + std::to_string(c.unit);
            const Outcome stats =
                Cli(std::string("stats ") + ws + " 1 --format json --flow-unit " + std::to_string(c.unit));
            ASSERT_EQ(stats.status, 0) << what << ": " << stats.err;
            const mini_json::Value j = mini_json::Parse(stats.out);
            EXPECT_EQ(j["units"]["flow"].Text(), c.flowUnit) << what;
            EXPECT_EQ(j["units"]["volume"].Text(), c.volumeUnit) << what;
            EXPECT_NEAR(j["flow"]["max"].Number(), c.maxFlow, 1e-5 * c.maxFlow) << what;
            EXPECT_NEAR(j["volume"].Number(), c.volume, 1e-5 * c.volume) << what;

            const Outcome csv =
                Cli(std::string("export-csv ") + ws + " 1 out.csv --flow-unit " + std::to_string(c.unit));
            ASSERT_EQ(csv.status, 0) << what << ": " << csv.err;
            // ISO 8859-1, as the default form is while its texts fit.
            const std::string text = wxString(Get("out.csv").c_str(), wxConvISO8859_1).utf8_string();
            const std::vector<std::string> lines = Lines(text);
            ASSERT_EQ(lines.size(), 9u) << what;
            EXPECT_EQ(lines[3], std::string("Flow Measurement,,") + c.flowUnit) << what;
            EXPECT_EQ(lines[5], c.header) << what;
            EXPECT_EQ(lines[7], c.secondLine) << what;
        }
    }
    // Without --flow-unit the record is shown in the unit it was saved in.
    EXPECT_EQ(mini_json::Parse(Cli("stats m3h.vqd 1 --format json").out)["units"]["flow"].Text(), "M³/h");
    ASSERT_EQ(Cli("export-csv m3h.vqd 1 own.csv").status, 0);
    EXPECT_NE(Get("own.csv").find("120.00,2.88,0.06,3.00\n"), std::string::npos);
}

// render draws a record converted into the unit given exactly as one stored in it.
TEST_F(CliUnits, RenderConvertsTheChart) {
    Write("lmin.vqd", {Minutes()});
    Write("m3h.vqd", {RecordInFlowUnit(Minutes(), kFlowCubicMetresPerHour)});
    for (const char* mode : {"flow", "volume"}) {
        ASSERT_EQ(Cli(std::string("render lmin.vqd 1 a.png --flow-unit 2 --mode ") + mode).status, 0);
        ASSERT_EQ(Cli(std::string("render m3h.vqd 1 b.png --mode ") + mode).status, 0);
        ASSERT_EQ(Cli(std::string("render lmin.vqd 1 c.png --mode ") + mode).status, 0);
        EXPECT_EQ(Get("a.png"), Get("b.png")) << mode;
        EXPECT_NE(Get("a.png"), Get("c.png")) << mode;
    }
    EXPECT_EQ(Cli("render lmin.vqd 1 a.png --flow-unit 5").status, 1);
}

// The workspace keeps each record's own unit: records in m³/h and L/min
// saved together read back as they were.
TEST_F(CliUnits, ConvertKeepsEachRecordsUnit) {
    Write("two.vqd", {RecordInFlowUnit(Minutes(), kFlowCubicMetresPerHour), Minutes()});
    ASSERT_EQ(Cli("convert two.vqd copy.vqd").status, 0);
    EXPECT_EQ(Get("copy.vqd"), Get("two.vqd"));
    const WorkspaceReadResult read = ReadWorkspace(wxString((dir / "two.vqd").string()));
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].GetFlowUnit(), kFlowCubicMetresPerHour);
    EXPECT_EQ(read.records[1].GetFlowUnit(), kFlowLitresPerMinute);
    const Outcome list = Cli("list two.vqd");
    ASSERT_EQ(list.status, 0) << list.err;
    // Volumes in the unit the window selects on opening: the last record's, litres.
    EXPECT_EQ(Lines(list.out)[0].substr(Lines(list.out)[0].rfind('\t') + 1), "90.00");
}

// A spreadsheet program run in a locale of its own: a Croatian one is made
// from the locale sources into the test's folder when the system has none.
class Spreadsheet {
public:
    explicit Spreadsheet(const fs::path& folder) : locales(folder / "locales") {}

    // The cells of a CSV file as the spreadsheet reads it under locale
    // ("C" or "hr_HR.UTF-8"), numbers written out in full with a decimal
    // point, dates as day numbers.
    std::optional<std::vector<csv::Row>> Read(const fs::path& file, const std::string& locale) {
        std::string env = "LC_ALL=" + locale;
        if (locale != "C") {
            if (!fs::exists(locales / locale)) {
                fs::create_directories(locales);
                const std::string make = "localedef -i hr_HR -f UTF-8 '" + (locales / locale).string() + "'";
                if (std::system(make.c_str()) != 0 || !fs::exists(locales / locale)) return std::nullopt;
            }
            env = "LOCPATH='" + locales.string() + "' " + env;
        }
        const fs::path out = file.string() + ".cells";
        const std::string command = env +
                                    " ssconvert --export-type=Gnumeric_stf:stf_assistant "
                                    "-O 'locale=C format=raw separator=,' '" +
                                    file.string() + "' '" + out.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        std::ifstream in(out, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return csv::Parse(ss.str());
    }

private:
    fs::path locales;
};

bool AsNumber(const std::string& cell, double& value) {
    if (cell.empty()) return false;
    char* end = nullptr;
    value = std::strtod(cell.c_str(), &end);
    return end == cell.c_str() + cell.size();
}

double Tolerance(int decimals) { return 0.5 * std::pow(10.0, -decimals) + 1e-9; }

// Both forms through ssconvert in each flow unit: every number of the
// Croatian form arrives as a number equal to the default form's within
// their roundings and to the record's within its own decimals, the date and
// time as a date, and the texts whole.
TEST_F(CliUnits, BothCsvFormsReadInASpreadsheet) {
    Write("ws.vqd", {Logged("5/06/2011 9:07:03"), Logged("")});
    Spreadsheet spreadsheet(dir);
    struct Case {
        int unit;
        const char* flowTitle;
        int flowDecimals, volumeDecimals;
    };
    for (const Case& c : {Case{0, "Protok (L/min)", 2, 1}, Case{1, "Protok (L/s)", 3, 1},
                          Case{2, "Protok (M³/h)", 3, 4}, Case{3, "Protok (G/min)", 2, 2}}) {
        const std::string unit = std::to_string(c.unit);
        const Storage record = RecordForOutput(Logged("5/06/2011 9:07:03"), c.unit);
        ASSERT_EQ(Cli("export-csv ws.vqd 1 d.csv --flow-unit " + unit).status, 0);
        const Outcome hr = Cli("export-csv ws.vqd 1 h.csv --format hr --flow-unit " + unit);
        ASSERT_EQ(hr.status, 0) << hr.err;
        EXPECT_EQ(Get("h.csv").rfind("\xEF\xBB\xBF", 0), 0u) << "a byte order mark first";
        const auto plain = spreadsheet.Read(dir / "d.csv", "C");
        const auto croatian = spreadsheet.Read(dir / "h.csv", "hr_HR.UTF-8");
        ASSERT_TRUE(plain && croatian) << "ssconvert or the Croatian locale failed";
        ASSERT_EQ(croatian->size(), 6u + 60u);
        ASSERT_EQ(plain->size(), croatian->size());

        const csv::Row& title = (*croatian)[1];
        ASSERT_GE(title.size(), 2u);
        EXPECT_EQ(title[1], "Ulaz; \"Čvor\", 2 5/06/2011 9:07:03") << "one cell, letters whole";
        const csv::Row& header = (*croatian)[5];
        ASSERT_EQ(header.size(), 5u);
        EXPECT_EQ(header[0], "Datum i vrijeme");
        EXPECT_EQ(header[2], c.flowTitle);

        const int decimals[] = {2, c.flowDecimals, c.volumeDecimals, 2};
        for (std::size_t i = 0; i < 60; ++i) {
            const csv::Row& h = (*croatian)[6 + i];
            const csv::Row& d = (*plain)[6 + i];
            ASSERT_EQ(h.size(), 5u) << i;
            ASSERT_EQ(d.size(), 4u) << i;
            const Sample exact = record.SampleAt(static_cast<int>(i));
            const double values[] = {exact.time, exact.flow, exact.volume, exact.pressure};
            for (std::size_t col = 0; col < 4; ++col) {
                double got = 0, byDefault = 0;
                ASSERT_TRUE(AsNumber(h[col + 1], got))
                    << "row " << i << " column " << col << ": " << h[col + 1];
                ASSERT_TRUE(AsNumber(d[col], byDefault)) << d[col];
                EXPECT_NEAR(got, values[col], Tolerance(decimals[col]) + 1e-6 * std::fabs(values[col]))
                    << "unit " << unit << " row " << i << " column " << col;
                EXPECT_NEAR(got, byDefault, Tolerance(decimals[col]) + Tolerance(2)) << i << " " << col;
            }
            // The spreadsheet's day number: days since 30 December 1899.
            double day = 0;
            ASSERT_TRUE(AsNumber(h[0], day)) << "row " << i << ": " << h[0];
            const double seconds = 9 * 3600 + 7 * 60 + 3 + exact.time;
            EXPECT_NEAR(day, 40699 + seconds / 86400, 0.1 / 86400) << "row " << i;
        }
    }

    // A record without a date has no date column.
    ASSERT_EQ(Cli("export-csv ws.vqd 2 n.csv --format hr").status, 0);
    const auto undated = spreadsheet.Read(dir / "n.csv", "hr_HR.UTF-8");
    ASSERT_TRUE(undated.has_value());
    ASSERT_EQ((*undated)[5].size(), 4u);
    EXPECT_EQ((*undated)[5][0], "Vrijeme (s)");
    double first = 0;
    EXPECT_TRUE(AsNumber((*undated)[6][0], first) && first == 2.0) << (*undated)[6][0];
    EXPECT_EQ(Cli("export-csv ws.vqd 2 n.csv --format de").status, 1);
}

} // namespace
