#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/demand_pattern.h"
#include "analysis/epanet_export.h"
#include "analysis/record_clock.h"
#include "settings/app_settings.h"

namespace {

// Samples every intervalMs from the first at one interval, flows in L/min;
// samples for which skip is true are left out (the meter logged nothing).
Storage Crafted(
    const std::string& dateText, int intervalMs, int count, const std::function<float(int)>& flow,
    const std::function<bool(int)>& skip = [](int) { return false; }) {
    Storage record(wxString::FromUTF8(dateText), intervalMs, 1, 0, 0, 1);
    record.SetPressureUnit(kPressureBar);
    float volume = 0;
    for (int i = 0; i < count; ++i) {
        volume += flow(i) * static_cast<float>(intervalMs) / 60000.0f;
        if (skip(i)) continue;
        record.AddSample(static_cast<float>((i + 1) * (intervalMs / 1000.0)), flow(i), 3.0f, volume);
    }
    return record;
}

long long CivilSeconds(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count() * 86400LL;
}

// The pattern worked out the long way: each sample's date and hour by
// std::chrono, every date's count against a day less one interval, the
// hours' samples pooled over the whole dates.
std::vector<double> LongWayDaily(const Storage& r, long long start, double leakage = 0) {
    using namespace std::chrono;
    const double interval = r.GetSampleIntervalMs() / 1000.0;
    std::map<long long, int> perDate;
    for (const float t : r.GetTimes())
        ++perDate[static_cast<long long>(std::floor((static_cast<double>(start) + t) / 86400.0))];
    std::vector<double> sum(24, 0);
    std::vector<int> count(24, 0);
    for (int i = 0; i < r.SampleCount(); ++i) {
        const double c = static_cast<double>(start) + r.GetTimes()[i];
        const auto date = static_cast<long long>(std::floor(c / 86400.0));
        if (perDate[date] * interval < 86400 - interval) continue;
        const sys_seconds at{seconds{static_cast<long long>(std::floor(c))}};
        const auto hour = duration_cast<hours>(at - floor<days>(at)).count();
        sum[hour] += r.GetFlows()[i];
        ++count[hour];
    }
    std::vector<double> means(24);
    double total = 0;
    for (int h = 0; h < 24; ++h) {
        means[h] = std::max(0.0, sum[h] / count[h] - leakage);
        total += means[h];
    }
    for (double& m : means) m /= total / 24;
    return means;
}

void ExpectPattern(const DemandPatternResult& got, const std::vector<double>& want) {
    ASSERT_TRUE(got.ok) << got.problem;
    ASSERT_EQ(got.pattern.multipliers.size(), want.size());
    for (std::size_t h = 0; h < want.size(); ++h) EXPECT_NEAR(got.pattern.multipliers[h], want[h], 1e-9) << h;
}

// An uneven flow with a night low and two peaks, different on each day.
float Uneven(int i, int perDay) {
    const int day = i / perDay;
    const double x = static_cast<double>(i % perDay) / perDay;
    return static_cast<float>(20 + 15 * std::sin(6.2832 * x - 2) + 5 * std::cos(12.566 * x) + 3 * day +
                              (i % 7));
}

TEST(DemandPattern, TwoWholeDaysBetweenPartOnesAsWorkedOutTheLongWay) {
    // From 22:00 on 1 March: two hours of 1 March, two whole days, ten hours of 4 March.
    const int perDay = 1440;
    const Storage r = Crafted("1/03/2026 22:00:00", 60000, 120 + 2 * perDay + 600,
                              [&](int i) { return Uneven(i, perDay); });
    const DemandPatternResult got = RecordDemandPattern(r, AnalysisOptions{}, 1, false);
    ExpectPattern(got, LongWayDaily(r, CivilSeconds(2026, 3, 1) + 22 * 3600));
    EXPECT_EQ(IsoDate(got.pattern.firstDay), "2026-03-02");
    EXPECT_EQ(IsoDate(got.pattern.lastDay), "2026-03-03");
    EXPECT_EQ(got.pattern.wholeDays, 2);
    double sum = 0;
    for (const double m : got.pattern.multipliers) sum += m;
    EXPECT_NEAR(sum, 24, 1e-9);
}

TEST(DemandPattern, IntervalThatDoesNotDivideADay) {
    // Seven seconds: 12342 or 12343 samples a date, every one whole; one
    // sample fewer on the first date and it is not.
    const int count = 2 * 86400 / 7;
    const Storage r = Crafted("2/03/2026 00:00:00", 7000, count, [](int i) { return Uneven(i, 12343); });
    const long long start = CivilSeconds(2026, 3, 2);
    const DemandPatternResult both = RecordDemandPattern(r, AnalysisOptions{}, 1, false);
    ExpectPattern(both, LongWayDaily(r, start));
    EXPECT_EQ(both.pattern.wholeDays, 2);

    const Storage gap = Crafted(
        "2/03/2026 00:00:00", 7000, count, [](int i) { return Uneven(i, 12343); },
        [](int i) { return i == 5000; });
    const DemandPatternResult one = RecordDemandPattern(gap, AnalysisOptions{}, 1, false);
    ExpectPattern(one, LongWayDaily(gap, start));
    EXPECT_EQ(IsoDate(one.pattern.firstDay), "2026-03-03");
    EXPECT_EQ(one.pattern.wholeDays, 1);
}

TEST(DemandPattern, WeekRunsFromMondayWhateverDayTheRecordStarts) {
    // Wednesday 4 March to Wednesday 18 March at 15 minutes: one whole week,
    // 9 to 15 March. The flow names the weekday and the hour.
    const long long start = CivilSeconds(2026, 3, 4);
    const int perDay = 96;
    const auto flow = [&](int i) {
        const long long c = start + (i + 1) * 900LL;
        const int weekday = static_cast<int>(((c / 86400 + 3) % 7 + 7) % 7); // Monday 0
        // Every sample of an hour but its first has the hour's flow; the
        // first (hh:00) belongs to it too.
        const int hour = static_cast<int>(c % 86400 / 3600);
        return static_cast<float>(100 * weekday + hour + 1);
    };
    const Storage r = Crafted("4/03/2026 00:00:00", 900000, 14 * perDay, flow);
    const DemandPatternResult got = RecordDemandPattern(r, AnalysisOptions{}, 7, false);
    ASSERT_TRUE(got.ok) << got.problem;
    ASSERT_EQ(got.pattern.multipliers.size(), 168u);
    EXPECT_EQ(IsoDate(got.pattern.firstDay), "2026-03-09");
    EXPECT_EQ(IsoDate(got.pattern.lastDay), "2026-03-15");
    EXPECT_EQ(got.pattern.wholeDays, 7);
    double mean = 0;
    for (int s = 0; s < 168; ++s) mean += 100 * (s / 24) + s % 24 + 1;
    mean /= 168;
    for (int s = 0; s < 168; ++s)
        EXPECT_NEAR(got.pattern.multipliers[s], (100 * (s / 24) + s % 24 + 1) / mean, 1e-9) << s;

    // Six days and a half from Monday hold no whole week.
    const Storage shortWeek = Crafted("9/03/2026 00:00:00", 900000, 6 * perDay + 48, flow);
    const DemandPatternResult none = RecordDemandPattern(shortWeek, AnalysisOptions{}, 7, false);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.problem, "the record holds no whole week (Monday 00:00 to Sunday 24:00)");
}

TEST(DemandPattern, WithoutLeakageTakesTheMeanNetNightFlowOffEveryHour) {
    // Each hour h flows 10 + h L/min: the MNF of both nights is 12 (02:00-03:00).
    const auto flow = [](int i) { return static_cast<float>(10 + (i + 1) % 1440 / 60); };
    const Storage r = Crafted("2/03/2026 00:00:00", 60000, 2 * 1440, flow);
    AnalysisOptions options;
    options.nightUse = 2;
    const DemandPatternResult got = RecordDemandPattern(r, options, 1, true);
    ASSERT_TRUE(got.ok) << got.problem;
    EXPECT_DOUBLE_EQ(got.pattern.leakage, 10);
    std::vector<double> want(24);
    for (int h = 0; h < 24; ++h) want[h] = h / 11.5;
    ExpectPattern(got, want);

    // Without a night use the leakage, 12, is more than hours 0 and 1 flowed: no demand then.
    ExpectPattern(RecordDemandPattern(r, AnalysisOptions{}, 1, true),
                  LongWayDaily(r, CivilSeconds(2026, 3, 2), 12));
    // A night use above the night's flow takes nothing off.
    options.nightUse = 20;
    ExpectPattern(RecordDemandPattern(r, options, 1, true), LongWayDaily(r, CivilSeconds(2026, 3, 2)));
    // The flow unit asked for: the leakage in L/s, the multipliers the same.
    options.nightUse = 2.0 / 60;
    options.flowUnitSelection = kFlowLitresPerSecond;
    const DemandPatternResult perSecond = RecordDemandPattern(r, options, 1, true);
    EXPECT_NEAR(perSecond.pattern.leakage, 10.0 / 60, 1e-6);
    for (int h = 0; h < 24; ++h) EXPECT_NEAR(perSecond.pattern.multipliers[h], h / 11.5, 1e-5) << h;
}

TEST(DemandPattern, RefusesWhatGivesNoPattern) {
    struct Case {
        const char* name;
        Storage record;
        bool withoutLeakage;
        const char* problem;
    };
    const auto flat = [](int) { return 5.0f; };
    const Case cases[] = {
        {"one sample short of a day", Crafted("2/03/2026 00:00:00", 60000, 1438, flat), false,
         "the record holds no whole day (00:00 to 24:00)"},
        {"no date", Crafted("", 60000, 3000, flat), false,
         "the record has no date and time, so it has no clock hours"},
        {"no flow", Crafted("2/03/2026 00:00:00", 60000, 1440, [](int) { return 0.0f; }), false,
         "the whole days have no flow to make a pattern from"},
        {"two-hour samples", Crafted("2/03/2026 00:00:00", 7200000, 24, flat), false,
         "a clock hour of the whole days has no sample (the interval is longer than an hour)"},
        // A whole day whose night lacks one minute: undefined at 100 % coverage.
        {"no night for the leakage",
         Crafted("1/03/2026 23:59:00", 60000, 1441, flat, [](int i) { return i == 180; }), true,
         "the record has no night with a minimum night flow, so no leakage to take off"},
    };
    AnalysisOptions options;
    options.coveragePercent = 100;
    for (const Case& c : cases) {
        const DemandPatternResult got = RecordDemandPattern(c.record, options, 1, c.withoutLeakage);
        EXPECT_FALSE(got.ok) << c.name;
        EXPECT_EQ(got.problem, c.problem) << c.name;
    }
}

TEST(EpanetExport, IdsFromTitles) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zona Sjever 3", "Zona_Sjever_3"},
        {"Noćno mjerenje", "No_no_mjerenje"},
        {"a;b\"c\td", "a_b_c_d"},
        {"", "zapis"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    for (const auto& [title, id] : cases) {
        EXPECT_EQ(EpanetIdFromTitle(title), id) << title;
        EXPECT_TRUE(IsEpanetId(EpanetIdFromTitle(title))) << title;
    }
    for (const char* bad : {"", "a b", "a;b", "a\"b", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"})
        EXPECT_FALSE(IsEpanetId(bad)) << bad;
}

TEST(EpanetExport, PressuresInTheNetworksUnits) {
    EXPECT_NEAR(PressureInMetres(1, kPressureBar), 10.19716, 1e-5);
    EXPECT_NEAR(PressureInMetres(1, kPressurePsi), 0.703070, 1e-6);
    EXPECT_NEAR(PressureInMetres(100, kPressureKiloPascal), 10.19716, 1e-5);
    EXPECT_DOUBLE_EQ(PressureInMetres(12.5, kPressureMetresOfWater), 12.5);
    EXPECT_NEAR(PressureInPsi(1, kPressureBar), 14.50377, 1e-5);
    EXPECT_NEAR(PressureInPsi(10, kPressureMetresOfWater), 14.22334, 1e-5);
    EXPECT_DOUBLE_EQ(PressureInPsi(42, kPressurePsi), 42);
}

TEST(EpanetExport, CalibrationMeansOverWholeIntervals) {
    // Seven-second samples, one-minute means: 8 or 9 samples an interval;
    // the samples from 200 s to 260 s missing leave the fourth and fifth
    // minutes short.
    std::vector<float> times, values;
    for (int i = 1; i <= 60; ++i) {
        if (i * 7 >= 200 && i * 7 <= 260) continue;
        times.push_back(static_cast<float>(i * 7));
        values.push_back(static_cast<float>(i * i % 13));
    }
    const std::vector<CalibrationPoint> got = CalibrationMeans(times, values, 7, 60);
    std::map<int, std::vector<double>> bins;
    for (std::size_t k = 0; k < times.size(); ++k)
        bins[static_cast<int>(std::ceil(times[k] / 60.0))].push_back(values[k]);
    std::vector<CalibrationPoint> want;
    for (const auto& [end, in] : bins) {
        if (in.size() * 7 < 53) continue;
        double sum = 0;
        for (const double v : in) sum += v;
        want.push_back({end / 60.0, sum / in.size()});
    }
    ASSERT_EQ(want.size(), 5u); // minutes 1-3, 6 and 7
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_DOUBLE_EQ(got[k].hours, want[k].hours) << k;
        EXPECT_NEAR(got[k].value, want[k].value, 1e-12) << k;
    }
}

} // namespace
