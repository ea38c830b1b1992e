#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "records/storage.h"
#include "report/field_report.h"
#include "report/report_trend.h"
#include "settings/version.h"

namespace {

// Two days from 5/03/2010 22:00 at one sample a minute: flow 10 l/min by
// day, 2 l/min from 01:00 to 05:00, pressure 3 bar with a dip to 1.5 bar
// for ten minutes at 12:00 on the second day.
Storage TwoDays() {
    Storage record("5/03/2010 22:00:00", 60000, 1, 0, 0, 1);
    record.SetTitle(L"Vodovod Šibenik");
    record.SetSerialNumber(4711);
    record.SetPressureUnit(98);
    float volume = 0;
    for (int i = 0; i < 2 * 24 * 60; ++i) {
        const int minuteOfDay = (22 * 60 + i) % (24 * 60);
        const float flow = minuteOfDay >= 60 && minuteOfDay < 300 ? 2.0f : 10.0f;
        const float pressure = i >= 14 * 60 && i < 14 * 60 + 10 ? 1.5f : 3.0f; // 6 March 12:00
        volume += flow;
        record.AddSample(60.0f * static_cast<float>(i), flow, pressure, volume);
    }
    return record;
}

const ReportTable& Table(const FieldReport& report, const std::string& title) {
    for (const ReportTable& t : report.tables)
        if (t.title == title) return t;
    static const ReportTable none;
    ADD_FAILURE() << "no table " << title;
    return none;
}

TEST(FieldReport, HeadingTablesAndFooterOfARecord) {
    AnalysisOptions options;
    options.lowPressure = 2.0;
    options.nightUse = 0.5;
    const FieldReport report = BuildFieldReport(TwoDays(), options, {"teren.vqd", "15.12.2026. 11:20"});
    EXPECT_EQ(report.title, "Izvješće s terena");
    // The site, the meter and every option the numbers were made with, in
    // words and numbers as Croatian writes them.
    const std::vector<std::pair<std::string, std::string>> facts = {
        {"Mjesto (naziv zapisa)", "Vodovod Šibenik"},
        {"Datum i vrijeme", "5.3.2010. 22:00:00"},
        {"Serijski broj mjerača", "4711"},
        {"Jedinice", "protok L/min, volumen L, tlak Bar"},
        {"Radni prostor", "teren.vqd"},
        {"Noćni prozor", "02:00-04:00"},
        {"Pomični prosjek za MNF", "60 min"},
        {"Najmanja pokrivenost noći", "90 %"},
        {"Zakonita noćna potrošnja", "0,5 L/min"},
        {"Razina niskog tlaka", "2 Bar"},
        {"Najmanji skok tlaka", "nije zadano"},
        // The 6th's hours at 3 Bar but 12:00's at 2.75 (ten minutes at 1.5):
        // 23 + 2.75 / 3 hours, times 1.5 L/min an hour. The 7th ends at 22:00.
        {"Tlak za NDF", "tlak zabilježen na mjeraču"},
        {"Eksponent N1", "1 (zadana vrijednost, nije izmjerena za ovu zonu)"},
        {"Srednji NDF", "23,92 h/dan (noći s NDF-om: 1)"},
        {"Srednje dnevno curenje", "2152,50 L/dan"},
        {"Izglađivanje krivulja", "nema"}};
    EXPECT_EQ(report.facts, facts);
    EXPECT_EQ(report.footer, "pmxflow " PMX_VERSION " · izvješće izrađeno 15.12.2026. 11:20");

    ASSERT_EQ(report.tables.size(), 5u);
    const ReportTable& summary = Table(report, "Sažetak");
    EXPECT_EQ(summary.rows.front(), (std::vector<std::string>{"Broj uzoraka", "2880"}));
    EXPECT_EQ(summary.rows[3],
              (std::vector<std::string>{"Najmanji protok", "2,00 L/min u 6.3.2010. 01:00:00"}));

    // The record spans 5, 6 and 7 March.
    const ReportTable& days = Table(report, "Dnevni volumeni");
    ASSERT_EQ(days.rows.size(), 3u);
    EXPECT_EQ(days.rows[0][0], "5.3.2010.");
    EXPECT_EQ(days.rows[0][1], "1200,00"); // 22:00 to midnight at 10 l/min
    EXPECT_EQ(days.columns[1], "Volumen (L)");

    const ReportTable& nights = Table(report, "Noći i minimalni noćni protok");
    ASSERT_FALSE(nights.rows.empty());
    EXPECT_EQ(nights.rows[0][0], "6.3.2010."); // 02:00 to 04:00 of the 6th
    EXPECT_EQ(nights.rows[0], (std::vector<std::string>{"6.3.2010.", "100 %", "2,000", "6.3.2010. 02:00:00",
                                                        "3,00", "1,500"}));
    EXPECT_EQ(nights.columns[4], "Tlak pri MNF (Bar)");
    EXPECT_NE(nights.caption.find("02:00-04:00"), std::string::npos) << nights.caption;

    const ReportTable& low = Table(report, "Tlak ispod razine");
    ASSERT_EQ(low.rows.size(), 1u);
    EXPECT_EQ(low.rows[0], (std::vector<std::string>{"6.3.2010. 12:00:00", "0:10:00", "1,50"}));
    // No step given: the table says so instead of showing nothing.
    const ReportTable& steps = Table(report, "Skokovi tlaka");
    EXPECT_TRUE(steps.rows.empty());
    EXPECT_EQ(steps.note, "Najmanji skok tlaka nije zadan, pa se skokovi ne traže.");
    // No command line's words anywhere in the document.
    for (const ReportTable& table : report.tables)
        EXPECT_EQ((table.caption + table.note).find("--"), std::string::npos) << table.title;
}

// Zone pressures and N1 as given are named; without a defined NDF, why.
TEST(FieldReport, NamesThePressureAndN1OfTheLeakage) {
    AnalysisOptions options;
    options.azpOffset = 2.5;
    options.n1 = 1.5;
    options.connections = 30; // 51 L/h of the night's flow
    const FieldReport report = BuildFieldReport(TwoDays(), options, {"a.vqd", "x"});
    const auto fact = [&report](const std::string& label) {
        for (const auto& [l, value] : report.facts)
            if (l == label) return value;
        return std::string("(none)");
    };
    EXPECT_EQ(fact("Tlak za NDF"), "tlak zone: zabilježeni, umanjen za 2,5 m visine prosječne točke zone");
    EXPECT_EQ(fact("Eksponent N1"), "1,5");
    EXPECT_EQ(fact("Zakonita noćna potrošnja"), "0,850 L/min");
    options.azpOffset = 40; // above the zone's every pressure
    const FieldReport none = BuildFieldReport(TwoDays(), options, {"a.vqd", "x"});
    EXPECT_EQ(none.facts[none.facts.size() - 2].second, "nije određen ni za jednu noć");
}

// The smoothed curves are named with the filter's width.
TEST(FieldReport, SaysWhenTheCurvesAreSmoothed) {
    Storage record = TwoDays();
    record.ApplyFilter(true, 3);
    const FieldReport report = BuildFieldReport(record, {}, {"a.vqd", "x", 3});
    EXPECT_EQ(
        report.facts.back(),
        (std::pair<std::string, std::string>{
            "Izglađivanje krivulja",
            "krivulje su izglađene pomičnim prosjekom od 7 uzoraka; brojke su iz neizglađenih uzoraka"}));
}

// When the report was made, in the form of every other date in it.
TEST(FieldReport, MadeAtInTheReportsDateForm) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    EXPECT_EQ(ReportTimeText(local), "5.3.2026. 09:07");
}

TEST(FieldReport, AFileNameOfTheTitleAndStartDate) {
    struct Case {
        const wchar_t* title;
        const char* date;
        const char* name;
    };
    const Case cases[] = {
        {L"Vodovod Šibenik", "5/03/2010 22:00:00", "Vodovod Šibenik 2010-03-05.pdf"},
        {L"Zona 2/3: \"glavni\" vod?", "5/03/2010 22:00:00", "Zona 2_3_ _glavni_ vod_ 2010-03-05.pdf"},
        {L"a\\b*c<d>e|f\tg", "", "a_b_c_d_e_f_g.pdf"},
        {L"  ..skriveno. ", "", "skriveno.pdf"},
        {L"", "5/03/2010 22:00:00", "2010-03-05.pdf"},
        {L"", "", "izvjesce.pdf"},
        {L"..", "nije datum", "izvjesce.pdf"},
    };
    for (const Case& c : cases) {
        Storage record(c.date, 1000, 1, 0, 0, 1);
        record.SetTitle(c.title);
        EXPECT_EQ(ReportFileName(record), c.name) << c.date;
    }
}

TEST(FieldReport, ARecordWithoutADateHasNoDaysOrNights) {
    Storage record("", 1000, 1, 0, 0, 1);
    for (int i = 1; i <= 10; ++i) record.AddSample(static_cast<float>(i), 10, 3, 10.0f * i);
    const FieldReport report = BuildFieldReport(record, AnalysisOptions{}, {"a.vqd", "x"});
    EXPECT_TRUE(Table(report, "Dnevni volumeni").rows.empty());
    EXPECT_EQ(Table(report, "Dnevni volumeni").note,
              "Zapis nema datum i vrijeme, pa se dani i noći ne računaju.");
    EXPECT_EQ(Table(report, "Sažetak").rows.front()[1], "10");
    // Without a clock, times are elapsed from the start.
    EXPECT_EQ(Table(report, "Sažetak").rows[3][1], "10,00 L/min u 0:00:01");
}

// Every row on exactly one page, in order; no page holds more lines than it
// has; no row stands alone: a split leaves at least three lines on each
// side, and a short table that does not fit goes whole to the next page.
TEST(FieldReport, LongTablesGoOnMorePagesWithNoRowAlone) {
    struct Case {
        std::vector<std::size_t> rows; // per table
        int firstPage, page;
        std::size_t pages;
        int across = 1;
    };
    const Case cases[] = {
        {{5, 0, 3}, 60, 60, 1},    {{100}, 20, 50, 3}, // 16 rows, then 46, then 38
        {{10, 200, 0}, 30, 70, 4}, {{}, 10, 10, 1},
        {{3, 3}, 6, 40, 2},    // the first table moves whole below the chart's page
        {{4}, 6, 40, 2},       // room for two rows: all four on the next page
        {{8}, 10, 40, 2},      // a short table is not split
        {{9}, 10, 40, 2},      // six rows, then three
        {{10}, 12, 40, 2},     // seven rows, then three rather than eight and two
        {{20}, 8, 40, 2},      // four rows, then sixteen
        {{100}, 20, 50, 2, 3}, // three to a line: 48 rows on 16 lines, then 52 on 18
        {{7}, 6, 50, 2, 3},    // two lines and one row: not split
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << " tables, pages " << c.firstPage << "/" << c.page
                                        << ", " << c.across << " across");
        FieldReport report;
        for (std::size_t n : c.rows) {
            ReportTable table;
            table.title = "T";
            table.across = c.across;
            for (std::size_t r = 0; r < n; ++r) table.rows.push_back({std::to_string(r)});
            report.tables.push_back(table);
        }
        const std::vector<ReportPage> pages = PaginateReport(report, c.firstPage, c.page);
        EXPECT_EQ(pages.size(), c.pages);
        std::vector<std::size_t> next(c.rows.size(), 0);
        std::vector<bool> seen(c.rows.size(), false);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            int lines = 0;
            for (const TableSlice& s : pages[p]) {
                seen[s.table] = true;
                EXPECT_EQ(s.firstRow, next[s.table]);
                EXPECT_EQ(s.continued, s.firstRow > 0);
                next[s.table] += s.rowCount;
                const int tableLines = RowLines(c.rows[s.table], c.across);
                if (!s.note) {
                    EXPECT_GE(RowLines(s.rowCount, c.across), std::min(kMinSplitLines, tableLines))
                        << "page " << p + 1;
                    if (tableLines <= kShortTableLines) {
                        EXPECT_EQ(s.rowCount, c.rows[s.table]) << "a short table split";
                    }
                }
                lines += 2 + 1 + (s.note ? 1 : RowLines(s.rowCount, c.across)) + 1;
            }
            EXPECT_LE(lines, p == 0 ? c.firstPage : c.page) << "page " << p + 1;
        }
        for (std::size_t t = 0; t < c.rows.size(); ++t) {
            EXPECT_TRUE(seen[t]);
            EXPECT_EQ(next[t], c.rows[t]);
        }
    }
}

// The site the window offers a record's trend page for: the one its samples
// are archived under, else the one last used with its meter; nothing from an
// archive that is missing or not ours, and nothing made or changed there.
TEST(ReportTrend, TheSiteOfARecordFromTheArchive) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("pmx-report-trend-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "a.sqlite").string();
    const Storage kept = TwoDays();
    EXPECT_FALSE(ReportSiteOfRecord(path, kept));
    EXPECT_FALSE(fs::exists(path));
    std::ofstream(dir / "tudje.sqlite") << "x";
    EXPECT_FALSE(ReportSiteOfRecord((dir / "tudje.sqlite").string(), kept));
    EXPECT_EQ(fs::file_size(dir / "tudje.sqlite"), 1u);

    ASSERT_TRUE(ArchiveSavedDownload(path, {kept}, "Vrt", "d").archived);
    Storage later("9/03/2010 22:00:00", 60000, 1, 0, 0, 1);
    later.SetSerialNumber(4711);
    later.AddSample(0, 1, 1, 1);
    ASSERT_TRUE(ArchiveSavedDownload(path, {later}, "Park", "d").archived);
    Storage unknown = later;
    unknown.AddSample(60, 1, 1, 2);
    Storage otherMeter = unknown;
    otherMeter.SetSerialNumber(0);
    EXPECT_EQ(ReportSiteOfRecord(path, kept), "Vrt");
    EXPECT_EQ(ReportSiteOfRecord(path, unknown), "Park");
    EXPECT_FALSE(ReportSiteOfRecord(path, otherMeter));

    // The page says what it shows.
    ReportTrend trend;
    std::string problem;
    ASSERT_TRUE(LoadReportTrend(path, "Vrt", 0, trend, problem)) << problem;
    EXPECT_EQ(trend.title, "Trend minimalnog noćnog protoka: Vrt");
    EXPECT_EQ(trend.facts,
              "Prikazano noći: 2, označenih noći: 0, zadnji MNF 2,000 L/min (noć od 7.3.2010.).");
    EXPECT_FALSE(LoadReportTrend(path, "Nema", 0, trend, problem));
    EXPECT_EQ(problem, "Mjesta \"Nema\" nema u arhivi.");
    fs::remove_all(dir);
}

} // namespace
