/*
 * Builds synthetic meter records and checks the record analysis on them, mainly by comparing it
 * with a second, deliberately slow calculation. For a table case, Crafted makes the record, the
 * analysis result is written as JSON and parsed back, and Expected works out the same figures from
 * the record's raw samples; the case's own hand-worked check runs last. The other tests cover
 * filtered records, unusable times, CSV and JSON text, date parsing and option limits. Several
 * tests change the process-wide TZ variable and put it back at the end, so they must not share a
 * process with parallel code that reads the zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_format.h"
#include "analysis/record_clock.h"
#include "analysis/record_analysis.h"
#include "mini_json.h"

namespace {

using mini_json::Value;

// A crafted record: samples every intervalMs, the first at one interval,
// running volume summed from the flows (litres, flows in L/min). From
// sample gapAt on, the times are gapS later (the meter stopped logging).
Storage Crafted(const std::string& dateText, int intervalMs, int count, const std::function<float(int)>& flow,
                const std::function<float(int)>& pressure, int gapAt = -1, double gapS = 0) {
    Storage record(wxString::FromUTF8(dateText), intervalMs, 1, 0, 0, 1);
    float volume = 0;
    for (int i = 0; i < count; ++i) {
        // Flow is per minute and the interval in milliseconds, so each sample adds its share of a
        // minute: 10 L/min over 60000 ms adds 10 L, over 1000 ms about 0.167 L.
        volume += flow(i) * static_cast<float>(intervalMs) / 60000.0f;
        // A negative gapAt means no gap. The gap moves only the times: the running volume goes on
        // from where it stood, so nothing is counted as having flowed while the meter was silent.
        const double gap = gapAt >= 0 && i >= gapAt ? gapS : 0;
        // The product (i + 1) * intervalMs is an int and has to stay below 2^31, which at one
        // minute allows 35791 samples; the week-long case reaches 10080.
        record.AddSample(static_cast<float>((i + 1) * intervalMs / 1000.0 + gap), flow(i), pressure(i),
                         volume);
    }
    return record;
}

// What the definitions give, worked out here the long way: calendar from
// std::chrono, every rolling mean summed afresh, pressures compared as the
// decimals they were typed as.
struct Reference {
    struct Night {
        double coverage = 0;
        // Stays false when the night has too few samples, or when no averaging span starting at a
        // sample fits in the window. The three figures below then mean nothing and the JSON must
        // hold null.
        bool defined = false;
        // mnf is the lowest rolling mean, mnfT the elapsed seconds of that span's first sample,
        // and pressure the mean over the same span, not over the night.
        double mnf = 0, mnfT = 0, pressure = 0;
    };
    struct Day {
        double volume = 0, coverage = 0;
    };
    // False leaves days and nights empty and start unused; the test then expects null for clock
    // times.
    bool clock = false;
    long long start = 0;
    // The ISO dates used as keys sort as text in calendar order, so walking these maps gives the
    // rows in the order the JSON arrays list them.
    std::map<std::string, Day> days;
    std::map<std::string, Night> nights;
    // Rows of three numbers: start, duration and lowest pressure in low; time, pressure before and
    // pressure after in steps. The test pairs them with JSON keys by position, so the order
    // matters.
    std::vector<std::vector<double>> low, steps;
};

std::string DateOf(long long seconds);

// "2026-03-07T02:00:00" of a clock time, by std::chrono.
std::string DateTimeOf(long long seconds) {
    // The second modulo keeps the time of day positive before 1970: -1 gives 86399, which prints
    // as 23:59:59, where a plain remainder would be -1.
    const long long inDay = ((seconds % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "T%02lld:%02lld:%02lld", inDay / 3600, inDay / 60 % 60, inDay % 60);
    return DateOf(seconds) + text;
}

std::string DateOf(long long seconds) {
    using namespace std::chrono;
    // Integer division rounds towards zero, so negative seconds are shifted first to round down:
    // -1 becomes -86400 / 86400 = -1, the day before the epoch, matching the time of day
    // DateTimeOf gives.
    const sys_days d{days{seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400}};
    const year_month_day ymd{d};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// Works on the record's stored samples, which must be in time order and, when there is a clock,
// not empty. The clock part fills days and nights; the pressure lists need only elapsed times and
// are worked out either way.
Reference Expected(const Storage& r, const std::string& dateText, const AnalysisOptions& o) {
    Reference ref;
    const std::vector<float>&t = r.GetTimes(), &q = r.GetFlows(), &p = r.GetPressures(), &v = r.GetVolumes();
    const double interval = r.GetSampleIntervalMs() / 1000.0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be read for the record to have a clock. The empty text of the "no
    // clock" case reads none. This reader knows only day/month/year with seconds, so a table case
    // written in ISO form would count as having no clock here.
    if (std::sscanf(dateText.c_str(), "%d/%d/%d %d:%d:%d", &day, &month, &year, &hour, &minute, &second) ==
        6) {
        ref.clock = true;
        using namespace std::chrono;
        // Days since the epoch times 86400, plus the time of day. No time zone takes part, so an
        // hour that local clocks skip or repeat is counted like any other.
        const long long start =
            sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count() * 86400LL +
            hour * 3600 + minute * 60 + second;
        ref.start = start;
        std::vector<double> c(t.size());
        // The sum has to be a double: around the year 2026 neighbouring float values lie 128
        // seconds apart, which would blur one-minute samples together.
        for (std::size_t i = 0; i < t.size(); ++i) c[i] = static_cast<double>(start) + t[i];
        // Days: the last volume of each date, less the last of the date
        // before; every date from the first sample's to the last's.
        std::map<std::string, double> last;
        std::map<std::string, int> count;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Later samples overwrite earlier ones, so what remains is the volume at the date's
            // last sample. A sample exactly at midnight counts for the date that begins there.
            last[DateOf(static_cast<long long>(std::floor(c[i])))] = v[i];
            ++count[DateOf(static_cast<long long>(std::floor(c[i])))];
        }
        for (long long d = static_cast<long long>(std::floor(c.front() / 86400));
             d <= static_cast<long long>(std::floor(c.back() / 86400)); ++d)
            ref.days[DateOf(d * 86400)] = {};
        double before = 0;
        // Only dates with samples are in this map, so a date's volume is the rise since the last
        // date that had any. With 239 samples at 10 L/min before midnight, the first day gets 2390
        // L and a coverage of 239 * 60 / 86400, about 0.166.
        for (const auto& [date, volume] : last) {
            ref.days[date] = {volume - before, count[date] * interval / 86400};
            before = volume;
        }
        // Nights: each sample against the windows that start on its date and
        // the date before; every window between the first and last sample.
        const int length = ((o.nightToMinute - o.nightFromMinute) % 1440 + 1440) % 1440;
        std::map<long long, std::vector<std::size_t>> members;
        // Starts one day early, because a window opened the evening before may still be running
        // when the record begins.
        for (long long n = static_cast<long long>(std::floor(c.front() / 86400)) - 1;
             n <= static_cast<long long>(std::floor(c.back() / 86400)); ++n) {
            const double from = n * 86400.0 + o.nightFromMinute * 60.0;
            // The bare members[n] creates an empty entry on purpose: a night inside the record
            // without samples must still appear with coverage 0. A window that ends exactly at the
            // first sample is left out, as its end is not part of it.
            if (from + length * 60.0 > c.front() && from <= c.back()) members[n];
        }
        for (std::size_t i = 0; i < t.size(); ++i) {
            const long long d = static_cast<long long>(std::floor(c[i] / 86400));
            // A sample at 01:00 belongs to the window that opened the day before, if that passes
            // midnight, and one at 23:00 to the window of its own date. Windows are shorter than a
            // day, so no sample falls into two.
            for (long long n : {d - 1, d}) {
                const double from = n * 86400.0 + o.nightFromMinute * 60.0;
                if (c[i] >= from && c[i] < from + length * 60.0) members[n].push_back(i);
            }
        }
        for (const auto& [n, in] : members) {
            Reference::Night night;
            const double end = n * 86400.0 + o.nightFromMinute * 60.0 + length * 60.0;
            night.coverage = in.size() * interval / (length * 60.0);
            // Both sides are multiplied out to avoid dividing, so a night exactly at the threshold
            // passes: 108 samples of 60 s times 100 is 648000, the same as 90 * 120 * 60.
            if (in.size() * interval * 100.0 >= o.coveragePercent * length * 60.0) {
                for (const std::size_t s : in) {
                    // A span may end exactly at the window's end but not later. For 02:00 to 04:00
                    // and 60 minutes, the last possible start is 03:00.
                    if (c[s] + o.averageMinutes * 60.0 > end) continue;
                    double sum = 0, pressure = 0;
                    int count = 0;
                    // Sums what samples the span really holds and divides by their number, so
                    // missing samples don't pull the mean down. The starting sample is itself in
                    // the span, which keeps count above zero.
                    for (const std::size_t k : in)
                        if (c[k] >= c[s] && c[k] < c[s] + o.averageMinutes * 60.0)
                            sum += q[k], pressure += p[k], ++count;
                    const double mean = sum / count;
                    // Strictly less, so of equally low spans the earliest one stays. Pressure is
                    // taken together with the flow, from the same span.
                    if (!night.defined || mean < night.mnf)
                        night.mnf = mean, night.mnfT = t[s], night.pressure = pressure / count,
                        night.defined = true;
                }
            }
            ref.nights[DateOf(n * 86400)] = night;
        }
    }
    // Turns a pressure into whole ten-thousandths, so that float noise can't decide a comparison:
    // 1.3f and 1.2f become 13000 and 12000, exactly 1000 apart, the same as a step of 0.1.
    auto decimal = [](double x) { return std::llround(x * 10000); };
    if (o.lowPressure) {
        for (std::size_t i = 0; i < p.size();) {
            // A sample exactly at the level isn't low; a run needs values strictly below it.
            if (decimal(p[i]) >= decimal(*o.lowPressure)) {
                ++i;
                continue;
            }
            std::size_t j = i;
            double lowest = p[i];
            for (; j < p.size() && decimal(p[j]) < decimal(*o.lowPressure); ++j)
                lowest = std::min<double>(lowest, p[j]);
            // The duration counts samples, each standing for one interval: three low samples at 1
            // s last 3 s, though their times are only 2 s apart. A run still open at the record's
            // end is closed there by the loop's bound.
            ref.low.push_back({t[i], (j - i) * interval, lowest});
            // Continues after the run, so each run gives one row.
            i = j;
        }
    }
    if (o.pressureStep)
        for (std::size_t i = 1; i < p.size(); ++i)
            if (std::llabs(decimal(p[i]) - decimal(p[i - 1])) >= decimal(*o.pressureStep))
                ref.steps.push_back({t[i], p[i - 1], p[i]});
    return ref;
}

// The tolerance is one millionth of the expected value, but never less than 1e-6: 2390 allows
// about 0.0024. On null the assertion leaves only this helper, which avoids reading a missing
// number; the calling test goes on.
void ExpectNear(double expected, const Value& actual, const std::string& what) {
    ASSERT_FALSE(actual.IsNull()) << what;
    EXPECT_NEAR(actual.Number(), expected, 1e-6 * std::max(1.0, std::fabs(expected))) << what;
}

// One row of the table, filled by position, so new fields belong at the end with a default, as the
// gap fields are. The same dateText goes to the record and to the reference.
struct Case {
    const char* name;
    std::string dateText;
    int intervalMs;
    int count;
    std::function<float(int)> flow;
    std::function<float(int)> pressure;
    AnalysisOptions options;
    std::function<void(const Value&)> check; // what this case is about, by hand
    int gapAt = -1;                          // samples from this one on come gapS later
    double gapS = 0;
};

// Times are minutes after midnight, average is in minutes, and coverage is a percentage, unlike
// the 0 to 1 fraction in the results. The pressure options stay as they are by default.
AnalysisOptions Night(int from, int to, int average, double coverage = 90, double use = 0) {
    AnalysisOptions o;
    o.nightFromMinute = from;
    o.nightToMinute = to;
    o.averageMinutes = average;
    o.coveragePercent = coverage;
    o.nightUse = use;
    return o;
}

// An option left as nullopt asks for no such list, and the JSON then has null in its place. The
// night options keep their defaults.
AnalysisOptions Pressure(std::optional<double> low, std::optional<double> step) {
    AnalysisOptions o;
    o.lowPressure = low;
    o.pressureStep = step;
    return o;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"night across midnight", "6/03/2026 20:00:00", 60000, 720,
         // 10 L/min, 2 L/min from 01:00 to 02:00 (samples 300..359 after 20:00)
         [](int i) { return (i + 1 >= 300 && i + 1 < 360) ? 2.0f : 10.0f; }, [](int) { return 3.0f; },
         Night(22 * 60, 5 * 60, 60, 90, 0.5),
         [](const Value& j) {
             // The record runs from 20:01 to 08:00. The window of the 5th closed before it began
             // and that of the 7th opens after it ends, so only the 6th has a night, dated by the
             // evening it starts.
             ASSERT_EQ(j["nights"].Size(), 1u);
             EXPECT_EQ(j["nights"][0]["date"].Text(), "2026-03-06");
             EXPECT_DOUBLE_EQ(j["nights"][0]["coverage"].Number(), 1.0);
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf"].Number(), 2.0);
             // The low hour begins at 01:00, 300 minutes after the start: 300 * 60 = 18000 s.
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf_t"].Number(), 18000.0);
             EXPECT_DOUBLE_EQ(j["nights"][0]["net"].Number(), 1.5);
             ASSERT_EQ(j["days"].Size(), 2u);
             // 239 minutes at 10 L/min before midnight.
             EXPECT_NEAR(j["days"][0]["volume"].Number(), 2390.0, 1e-3);
             EXPECT_EQ(j["record"]["start"].Text(), "2026-03-06T20:00:00");
         }},
        {"starts inside a night", "6/03/2026 2:30:00", 60000, 240, [](int i) { return 1.0f + i % 7; },
         [](int) { return 3.0f; }, AnalysisOptions{},
         [](const Value& j) {
             ASSERT_EQ(j["nights"].Size(), 1u);
             // The first sample comes one interval after the start, at 02:31, and the last one in
             // the window is at 03:59, which makes 89 of 120. At 74 % this is too little, so the
             // flow figures must be null, not zero.
             EXPECT_NEAR(j["nights"][0]["coverage"].Number(), 89.0 / 120.0, 1e-9);
             EXPECT_TRUE(j["nights"][0]["mnf"].IsNull());
             EXPECT_TRUE(j["nights"][0]["mnf_t"].IsNull());
             EXPECT_TRUE(j["nights"][0]["net"].IsNull());
         }},
        {"exactly at the coverage threshold", "6/03/2026 2:11:00", 60000, 200,
         [](int i) { return 20.0f - i % 5; }, [](int) { return 3.0f; }, AnalysisOptions{},
         [](const Value& j) {
             // Samples from 02:12 to 03:59 are 108 of 120, just enough: the threshold itself
             // counts as covered.
             EXPECT_NEAR(j["nights"][0]["coverage"].Number(), 0.9, 1e-12);
             EXPECT_FALSE(j["nights"][0]["mnf"].IsNull());
         }},
        {"shorter than the averaging length", "6/03/2026 2:00:00", 60000, 30, [](int i) { return 1.0f + i; },
         [](int) { return 3.0f; }, Night(120, 240, 60, 0),
         [](const Value& j) {
             // Every span reaches past the record's end: the lowest is the whole record's mean.
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf"].Number(), 15.5);
             // The flow rises with each sample, so a later start only drops the lowest values. The
             // first sample, at 60 s, therefore gives the lowest mean: the average of 1 to 30.
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf_t"].Number(), 60.0);
         }},
        {"shorter than the averaging length, usual coverage", "6/03/2026 2:00:00", 60000, 30,
         [](int i) { return 1.0f + i; }, [](int) { return 3.0f; }, AnalysisOptions{},
         [](const Value& j) {
             EXPECT_DOUBLE_EQ(j["nights"][0]["coverage"].Number(), 0.25);
             EXPECT_TRUE(j["nights"][0]["mnf"].IsNull());
         }},
        {"ties: the earliest lowest span", "7/03/2026 0:00:00", 60000, 360,
         [](int i) {
             const int m = i + 1; // minutes after midnight
             // Two equal half hours, from 02:10 and from 03:10; the first must win, at 130 * 60 =
             // 7800 s.
             return ((m >= 130 && m < 160) || (m >= 190 && m < 220)) ? 5.0f : 10.0f;
         },
         [](int) { return 3.0f; }, Night(120, 240, 30),
         [](const Value& j) {
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf"].Number(), 5.0);
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf_t"].Number(), 7800.0);
         }},
        {"no clock", "", 60000, 100, [](int i) { return 3.0f + i % 3; }, [](int) { return 3.0f; },
         AnalysisOptions{},
         [](const Value& j) {
             // Without a clock, days and nights are null, not empty lists. Elapsed times still
             // work.
             EXPECT_TRUE(j["record"]["start"].IsNull());
             EXPECT_TRUE(j["days"].IsNull());
             EXPECT_TRUE(j["nights"].IsNull());
             EXPECT_DOUBLE_EQ(j["flow"]["min"].Number(), 3.0);
             EXPECT_DOUBLE_EQ(j["flow"]["min_t"].Number(), 60.0);
             // The flows repeat 3, 4, 5, so the highest is first seen at the third sample; the
             // later equal ones must not replace it.
             EXPECT_DOUBLE_EQ(j["flow"]["max_t"].Number(), 180.0);
         }},
        {"constant flow", "7/03/2026 1:00:00", 60000, 240, [](int) { return 7.25f; },
         [](int) { return 3.0f; }, Night(120, 240, 60, 90, 1.5),
         [](const Value& j) {
             ASSERT_EQ(j["nights"].Size(), 1u);
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf"].Number(), 7.25);
             // Every span has the same mean, so the earliest in the window is reported: 02:00, one
             // hour after the start.
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf_t"].Number(), 3600.0);
             EXPECT_DOUBLE_EQ(j["nights"][0]["net"].Number(), 5.75);
             EXPECT_DOUBLE_EQ(j["flow"]["mean"].Number(), 7.25);
         }},
        {"the lowest flow at the window's end", "7/03/2026 1:00:00", 60000, 240,
         [](int i) {
             const int m = i + 1; // minutes after 01:00
             // The window's last hour holds 30 minutes at 10 and 30 at 1, a mean of 5.5. Had a
             // span been allowed to run past 04:00, the zeros would have given a lower one.
             return m >= 180 ? 0.0f : (m >= 150 ? 1.0f : 10.0f);
         },
         [](int) { return 3.0f; }, AnalysisOptions{},
         [](const Value& j) {
             // The last whole hour is 03:00-04:00; the zero flow after 04:00 is no part of it.
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf"].Number(), 5.5);
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf_t"].Number(), 7200.0);
         }},
        {"low pressure at the start and the end", "7/03/2026 12:00:00", 1000, 10, [](int) { return 1.0f; },
         [](int i) { return std::vector<float>{1.0f, 0.5f, 1.5f, 3, 3, 3, 2, 3, 1.75f, 1.5f}[i]; },
         Pressure(2.0, std::nullopt),
         [](const Value& j) {
             // The seventh sample is exactly 2 and must not make a third run. The second run lasts
             // to the record's final sample.
             ASSERT_EQ(j["low_pressure"].Size(), 2u);
             EXPECT_DOUBLE_EQ(j["low_pressure"][0]["start_t"].Number(), 1.0);
             EXPECT_DOUBLE_EQ(j["low_pressure"][0]["duration_s"].Number(), 3.0);
             EXPECT_DOUBLE_EQ(j["low_pressure"][0]["min"].Number(), 0.5);
             EXPECT_DOUBLE_EQ(j["low_pressure"][1]["start_t"].Number(), 9.0);
             EXPECT_DOUBLE_EQ(j["low_pressure"][1]["duration_s"].Number(), 2.0);
             EXPECT_TRUE(j["pressure_steps"].IsNull());
         }},
        {"steps exactly at the step", "7/03/2026 12:00:00", 1000, 8, [](int) { return 1.0f; },
         // 1.3 - 1.2 and 0.3 - 0.2 come out below 0.1 in float
         [](int i) { return std::vector<float>{0.2f, 0.3f, 0.3f, 0.2f, 0.25f, 1.3f, 1.2f, 1.25f}[i]; },
         Pressure(std::nullopt, 0.1),
         [](const Value& j) {
             ASSERT_EQ(j["pressure_steps"].Size(), 4u);
             // The changes at 2, 4 and 7 s are exactly 0.1 and the one at 6 s is larger. The two
             // changes of 0.05 are not listed.
             const double at[] = {2, 4, 6, 7};
             for (std::size_t k = 0; k < 4; ++k)
                 EXPECT_DOUBLE_EQ(j["pressure_steps"][k]["t"].Number(), at[k]);
             EXPECT_TRUE(j["low_pressure"].IsNull());
         }},
        {"the night daylight saving starts", "29/03/2026 1:00:00", 60000, 240, [](int) { return 3.0f; },
         [](int) { return 3.0f; }, AnalysisOptions{},
         [](const Value& j) {
             // The meter's clock has no gap at 02:00: a whole night.
             EXPECT_DOUBLE_EQ(j["nights"][0]["coverage"].Number(), 1.0);
             // 02:00 lies 3600 s after the start, although local clocks in the test's zone jump
             // over that hour.
             EXPECT_DOUBLE_EQ(j["nights"][0]["mnf_t"].Number(), 3600.0);
         }},
        {"two whole days without samples", "6/03/2026 23:00:00", 60000, 600, [](int) { return 6.0f; },
         [](int i) { return i < 300 ? 3.0f : 2.5f; }, AnalysisOptions{},
         [](const Value& j) {
             // Five hours from 23:00, then nothing until 9 March 04:00: the
             // 8th and its night are inside the record, covered 0 %.
             ASSERT_EQ(j["days"].Size(), 4u);
             EXPECT_EQ(j["days"][2]["date"].Text(), "2026-03-08");
             // The running volume doesn't change across the gap, so the empty day gets 0 and the
             // 9th gets only what flowed after logging resumed.
             EXPECT_EQ(j["days"][2]["volume"].Number(), 0);
             EXPECT_EQ(j["days"][2]["coverage"].Number(), 0);
             ASSERT_EQ(j["nights"].Size(), 3u);
             EXPECT_EQ(j["nights"][1]["date"].Text(), "2026-03-08");
             EXPECT_EQ(j["nights"][1]["coverage"].Number(), 0);
             EXPECT_TRUE(j["nights"][1]["mnf"].IsNull());
             // Logging resumes just after 04:00 on the 9th, so this window is inside the record
             // too, but also without samples.
             EXPECT_EQ(j["nights"][2]["date"].Text(), "2026-03-09");
             EXPECT_EQ(j["nights"][0]["mnf_at"].Text(), "2026-03-07T02:00:00");
             // The pressure is 3 before the gap and 2.5 after it, which shows that the value comes
             // from the span's own samples and not from the whole record.
             EXPECT_EQ(j["nights"][0]["p_mnf"].Number(), 3);
         },
         300, 2 * 86400.0},
        {"a week at one minute", "2/03/2026 9:15:00", 60000, 7 * 1440,
         [](int i) { return 5.0f + static_cast<float>((i * 37) % 101) / 4.0f; },
         [](int i) { return 2.0f + static_cast<float>((i * 13) % 17) / 8.0f; },
         [] {
             // A window of 315 minutes across midnight with odd limits; the reference does the
             // main checking here, over many different spans.
             AnalysisOptions o = Night(23 * 60 + 30, 4 * 60 + 45, 45, 80, 2);
             o.lowPressure = 2.5;
             o.pressureStep = 1.5;
             return o;
         }(),
         [](const Value& j) {
             // From 09:15 on the 2nd to 09:15 on the 9th there are eight dates, but only seven
             // evenings at 23:30.
             EXPECT_EQ(j["days"].Size(), 8u);
             EXPECT_EQ(j["nights"].Size(), 7u);
         }},
    };
    return cases;
}

class RecordAnalysisTest : public ::testing::Test {
protected:
    // Every case runs in a zone with daylight saving: the clock must not care.
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadTz = old != nullptr;
        // The text is copied before setenv, which may invalidate the pointer that getenv returned.
        savedTz = old ? old : "";
        setenv("TZ", "Europe/Zagreb", 1);
        // The C library need not notice a changed TZ by itself; tzset makes it read the variable
        // again.
        tzset();
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Keeps a variable that was not set apart from one that was set but empty, so TearDown can
    // restore either.
    bool hadTz = false;
    std::string savedTz;
};

TEST_F(RecordAnalysisTest, CraftedRecordsGiveWhatTheDefinitionsGive) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A case with options the program would refuse proves nothing. A failed ASSERT here ends
        // the whole test, so later cases don't run.
        ASSERT_EQ(CheckAnalysisOptions(c.options), "");
        const Storage record =
            Crafted(c.dateText, c.intervalMs, c.count, c.flow, c.pressure, c.gapAt, c.gapS);
        Value json;
        // Going through the text and back also tests the JSON writing: output that doesn't parse
        // fails here.
        ASSERT_NO_THROW(json = mini_json::Parse(AnalysisJson(AnalyseRecord(record, c.options))));
        const Reference ref = Expected(record, c.dateText, c.options);

        // Summary, the long way.
        const std::vector<float>&t = record.GetTimes(), &q = record.GetFlows(), &p = record.GetPressures();
        EXPECT_EQ(json["record"]["samples"].Number(), c.count);
        ExpectNear(c.count * c.intervalMs / 1000.0, json["record"]["duration_s"], "duration");
        for (const auto& [key, values] : {std::pair{"flow", &q}, std::pair{"pressure", &p}}) {
            // The starting limits lie far outside what a float can hold, so the first sample
            // replaces both. The strict comparisons keep the earliest of equal extremes.
            double lo = 1e300, hi = -1e300, sum = 0, loT = 0, hiT = 0;
            for (std::size_t i = 0; i < values->size(); ++i) {
                if ((*values)[i] < lo) lo = (*values)[i], loT = t[i];
                if ((*values)[i] > hi) hi = (*values)[i], hiT = t[i];
                sum += (*values)[i];
            }
            ExpectNear(lo, json[key]["min"], std::string(key) + " min");
            ExpectNear(loT, json[key]["min_t"], std::string(key) + " min_t");
            ExpectNear(hi, json[key]["max"], std::string(key) + " max");
            ExpectNear(hiT, json[key]["max_t"], std::string(key) + " max_t");
            // The clock time beside each elapsed one, null without a clock.
            for (const auto& [at, elapsed] : {std::pair{"min_at", loT}, std::pair{"max_at", hiT}}) {
                if (ref.clock)
                    EXPECT_EQ(json[key][at].Text(), DateTimeOf(ref.start + std::llround(elapsed)))
                        << key << at;
                else
                    EXPECT_TRUE(json[key][at].IsNull()) << key << at;
            }
            ExpectNear(sum / values->size(), json[key]["mean"], std::string(key) + " mean");
        }
        ExpectNear(record.GetVolumes().back(), json["volume"], "volume");

        if (ref.clock) {
            // The sizes must agree before the rows are compared by index.
            ASSERT_EQ(json["days"].Size(), ref.days.size());
            std::size_t k = 0;
            for (const auto& [date, day] : ref.days) {
                EXPECT_EQ(json["days"][k]["date"].Text(), date);
                ExpectNear(day.volume, json["days"][k]["volume"], "day " + date);
                ExpectNear(day.coverage, json["days"][k]["coverage"], "day coverage " + date);
                ++k;
            }
            ASSERT_EQ(json["nights"].Size(), ref.nights.size());
            k = 0;
            for (const auto& [date, night] : ref.nights) {
                const Value& n = json["nights"][k++];
                EXPECT_EQ(n["date"].Text(), date);
                ExpectNear(night.coverage, n["coverage"], "coverage " + date);
                // Null exactly when the reference found no valid span; a number for a poorly
                // covered night fails just as a missing one does.
                ASSERT_EQ(n["mnf"].IsNull(), !night.defined) << date;
                if (!night.defined) {
                    EXPECT_TRUE(n["mnf_at"].IsNull() && n["p_mnf"].IsNull()) << date;
                    continue;
                }
                ExpectNear(night.mnf, n["mnf"], "mnf " + date);
                // This is the time of one sample, not a computed mean, so it gets no wide
                // tolerance: choosing a neighbouring span must fail.
                EXPECT_DOUBLE_EQ(n["mnf_t"].Number(), night.mnfT) << date;
                EXPECT_EQ(n["mnf_at"].Text(), DateTimeOf(ref.start + std::llround(night.mnfT))) << date;
                ExpectNear(night.pressure, n["p_mnf"], "p_mnf " + date);
                ExpectNear(night.mnf - c.options.nightUse, n["net"], "net " + date);
            }
        }
        for (const auto& [key, rows, given] :
             {std::tuple{"low_pressure", &ref.low, c.options.lowPressure.has_value()},
              std::tuple{"pressure_steps", &ref.steps, c.options.pressureStep.has_value()}}) {
            // A list that wasn't asked for has no rows to compare; the cases' own checks look at
            // its null.
            if (!given) continue;
            ASSERT_EQ(json[key].Size(), rows->size()) << key;
            // The names stand in the order in which Expected pushes its three values, and the
            // first is the elapsed time in both lists, which the clock check below relies on.
            const char* const names[2][3] = {{"start_t", "duration_s", "min"}, {"t", "from", "to"}};
            const char* const atNames[2] = {"start_at", "t_at"};
            const int which = std::string(key) == "low_pressure" ? 0 : 1;
            for (std::size_t r = 0; r < rows->size(); ++r) {
                for (int f = 0; f < 3; ++f) ExpectNear((*rows)[r][f], json[key][r][names[which][f]], key);
                const Value& at = json[key][r][atNames[which]];
                if (ref.clock)
                    EXPECT_EQ(at.Text(), DateTimeOf(ref.start + std::llround((*rows)[r][0]))) << key;
                else
                    EXPECT_TRUE(at.IsNull()) << key;
            }
        }
        c.check(json);
    }
}

// The statistics come from the measured samples, not the moving average shown.
TEST_F(RecordAnalysisTest, FilteredRecordIsAnalysedOnItsMeasuredSamples) {
    Storage record = Crafted(
        "7/03/2026 1:00:00", 60000, 240, [](int i) { return i == 150 ? 0.0f : 8.0f; },
        [](int i) { return i == 100 ? 9.0f : 3.0f; });
    // A five-sample average would raise the zero to 6.4, cut the 9 to 4.2 and leave no change as
    // large as 5. The checks below can hold only on the measured values.
    record.ApplyFilter(true, 5);
    AnalysisOptions o;
    o.pressureStep = 5;
    const RecordAnalysis a = AnalyseRecord(record, o);
    EXPECT_EQ(a.flow.min, 0.0);
    // Sample 150 comes at 151 minutes, as the first sample is at one interval.
    EXPECT_EQ(a.flow.minT, 151 * 60.0);
    EXPECT_EQ(a.pressure.max, 9.0);
    // One step up to 9 and one back down to 3.
    EXPECT_EQ(a.pressureSteps.size(), 2u);
}

// Times from a damaged file: no number, or far beyond any calendar. They
// belong to no day and no night; the rest is worked out as usual.
TEST_F(RecordAnalysisTest, TimesOutsideAnyCalendarBelongToNoDay) {
    // Filled by hand, since Crafted makes only regular times. Just 3600 and 7200 are usable; they
    // fall at 02:00 and 03:00 on the 7th.
    Storage record("7/03/2026 1:00:00", 60000, 1, 0, 0, 1);
    const float times[] = {3600, std::nanf(""), 3e38f, -3e38f, std::numeric_limits<float>::infinity(), 7200};
    float volume = 0;
    for (const float t : times) record.AddSample(t, 5.0f, 3.0f, volume += 5.0f);
    const RecordAnalysis a = AnalyseRecord(record, AnalysisOptions{});
    // The samples with unusable times still count here and in the mean; they are left out only
    // where a date is needed.
    EXPECT_EQ(a.samples, 6u);
    EXPECT_EQ(a.flow.mean, 5.0);
    for (const DayVolume& d : a.days) EXPECT_EQ(IsoDate(d.day).substr(0, 7), "2026-03") << IsoDate(d.day);
    for (const NightFlow& n : a.nights) EXPECT_EQ(IsoDate(n.day), "2026-03-07");
    EXPECT_NO_THROW(mini_json::Parse(AnalysisJson(a)));
}

TEST_F(RecordAnalysisTest, JsonAndCsvNameUnitsAndKeepTextsWhole) {
    Storage record = Crafted(
        "7/03/2026 1:00:00", 60000, 240, [](int) { return 4.0f; }, [](int) { return 3.0f; });
    // Quotes, a comma, a backslash and letters outside ASCII: the characters that JSON and CSV
    // must escape or pass on unchanged.
    record.SetTitle(wxString::FromUTF8("Noć \"A\", ulaz\\1"));
    record.SetPressureUnit('b');
    AnalysisOptions o;
    o.flowUnitSelection = 2;
    o.lowPressure = 1;
    const RecordAnalysis a = AnalyseRecord(record, o);
    const Value j = mini_json::Parse(AnalysisJson(a));
    EXPECT_EQ(j["record"]["title"].Text(), "Noć \"A\", ulaz\\1");
    EXPECT_EQ(j["units"]["flow"].Text(), "M³/h");
    EXPECT_EQ(j["units"]["volume"].Text(), "M³");
    EXPECT_EQ(j["units"]["pressure"].Text(), "Bar");
    // The level was given but the pressure stays at 3, so the list is empty and not null.
    EXPECT_EQ(j["low_pressure"].Size(), 0u);

    // 4 L/min in m³/h; clock times, the pressure at the MNF and the leakage
    // come after the columns there were before them (four hours of a day: no
    // Night-Day Factor).
    EXPECT_EQ(AnalysisCsv(a, AnalysisTable::Nights),
              "date,coverage,mnf (M³/h),mnf_t,net (M³/h),mnf_at,p_mnf (Bar),ndf (h/day),daily_leakage "
              "(M³/day),leakage_share,leakage_per_connection (L/conn/day),leakage_per_km (m³/km/day)\n"
              "2026-03-07,1,0.24,3600,0.24,2026-03-07T02:00:00,3,,,,,\n");
    const std::string days = AnalysisCsv(a, AnalysisTable::Days);
    EXPECT_EQ(days.substr(0, days.find('\n')), "date,volume (M³),coverage");
    EXPECT_EQ(days.substr(days.rfind(',')), ",0.16666666666666666\n"); // four hours of 24
    // No step was asked for, yet the table still has its header line, without rows.
    EXPECT_EQ(AnalysisCsv(a, AnalysisTable::Steps), "t,from (Bar),to (Bar),t_at\n");
    const std::string summary = AnalysisCsv(a, AnalysisTable::Summary);
    // In CSV the title is quoted because of its comma and its quotes are doubled, while the
    // backslash stays single. After it come the start, 240 samples, 60 s apart, 14400 s in all.
    EXPECT_NE(summary.find("\n\"Noć \"\"A\"\", ulaz\\1\",2026-03-07T01:00:00,240,60,14400,"),
              std::string::npos)
        << summary;

    // A record that starts inside a night: its coverage stays, its MNF is an empty cell.
    const Storage late = Crafted(
        "7/03/2026 3:00:00", 60000, 60, [](int) { return 4.0f; }, [](int) { return 3.0f; });
    // Samples from 03:01 to 03:59 give 59 / 120 = 0.4917. The empty cells keep their commas, so
    // the columns still line up.
    EXPECT_EQ(AnalysisCsv(AnalyseRecord(late, AnalysisOptions{}), AnalysisTable::Nights),
              "date,coverage,mnf (L/min),mnf_t,net (L/min),mnf_at,p_mnf (PSI),ndf (h/day),daily_leakage "
              "(L/day),leakage_share,leakage_per_connection (L/conn/day),leakage_per_km (m³/km/day)\n"
              "2026-03-07,0.49166666666666664,,,,,,,,,,\n");
}

// Date texts as the meter and the live recording write them, and ISO 8601;
// anything else is no clock of ours.
TEST(OneClock, DateTextsReadOnThePlainCalendar) {
    struct Case {
        const char* text;
        const char* clock; // ISO, or nullptr for none
    };
    // A missing time reads as midnight and missing seconds as zero. Dates that don't exist, hour
    // 24, trailing characters, a one-digit ISO month and a two-digit year give no clock, rather
    // than being moved to a nearby date.
    const Case cases[] = {
        {"5/03/2010 14:31:00", "2010-03-05T14:31:00"},
        {"05/03/2010 14:31", "2010-03-05T14:31:00"},
        {"5/03/2010", "2010-03-05T00:00:00"},
        {"30/03/2025 02:30:00", "2025-03-30T02:30:00"},
        {"2025-03-30 02:30:00", "2025-03-30T02:30:00"},
        {"2025-10-26T02:30", "2025-10-26T02:30:00"},
        {"2024-02-29", "2024-02-29T00:00:00"},
        {"29/02/2025 10:00:00", nullptr},
        {"2025-02-29", nullptr},
        {"2025-13-01 00:00:00", nullptr},
        {"2025-03-30 24:00:00", nullptr},
        {"2025-03-30 02:30:00x", nullptr},
        {"2025-3-30", nullptr},
        {"30/03/25 02:30", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::int64_t> clock = ParseRecordClock(wxString::FromUTF8(c.text));
        ASSERT_EQ(clock.has_value(), c.clock != nullptr) << c.text;
        if (clock) {
            EXPECT_EQ(IsoDateTime(*clock), c.clock) << c.text;
        }
    }
}

// The record's date text is the meter's clock, which has no summer time:
// across both changes of 2025, and at times that Zagreb's clocks skip or
// repeat, the statistics and the night layer's spans (elapsed, on the
// chart's wall clock) are the same whatever this computer's zone.
TEST(OneClock, SameStatisticsInEveryZoneAcrossTheYearsChanges) {
    struct Case {
        const char* dateText;
        const char* start;   // ISO
        const char* nightAt; // the first night's window start on the chart's clock
        const char* mnfAt;
    };
    const Case cases[] = {
        // 1-minute samples for eight hours; the lowest hour from 02:30.
        {"29/03/2025 22:00:00", "2025-03-29T22:00:00", "2025-03-30 02:00:00", "2025-03-30T02:30:00"},
        {"25/10/2025 22:00:00", "2025-10-25T22:00:00", "2025-10-26 02:00:00", "2025-10-26T02:30:00"},
        {"30/03/2025 02:30:00", "2025-03-30T02:30:00", "2025-03-31 02:00:00", "2025-03-31T02:30:00"},
        {"2025-03-30 02:30:00", "2025-03-30T02:30:00", "2025-03-31 02:00:00", "2025-03-31T02:30:00"},
        {"26/10/2025 02:30:00", "2025-10-26T02:30:00", "2025-10-27 02:00:00", "2025-10-27T02:30:00"},
        {"2025-10-26T02:30", "2025-10-26T02:30:00", "2025-10-27 02:00:00", "2025-10-27T02:30:00"},
    };
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateText);
        std::vector<std::string> results;
        for (const char* zone : {"UTC", "Europe/Zagreb"}) {
            SCOPED_TRACE(zone);
            setenv("TZ", zone, 1);
            tzset();
            // Eight hours, or a day and eight hours for a record that starts inside a night.
            const int count = std::string(c.start).substr(11, 2) == "22" ? 8 * 60 : 32 * 60;
            // 02:30 is 270 minutes after 22:00, or a whole day after 02:30; one is taken off
            // because sample 0 is already at one minute.
            const int lowFrom = (count == 8 * 60 ? 270 : 24 * 60) - 1; // sample i is at i + 1 minutes
            const Storage record = Crafted(
                c.dateText, 60000, count,
                [&](int i) { return i >= lowFrom && i < lowFrom + 60 ? 2.0f : 9.0f; },
                [](int) { return 3.0f; });
            const RecordAnalysis a = AnalyseRecord(record, AnalysisOptions{});
            const std::string json = AnalysisJson(a);
            const Value j = mini_json::Parse(json);
            EXPECT_EQ(j["record"]["start"].Text(), c.start);
            const wxDateTime chartStart = RecordWallClockStart(record);
            ASSERT_TRUE(chartStart.IsValid());
            ASSERT_FALSE(a.nights.empty());
            // The first whole night: 120 samples, as the meter logged them.
            const NightFlow& night =
                a.nights.size() > 1 && a.nights[0].coverage < 1 ? a.nights[1] : a.nights[0];
            EXPECT_EQ(night.coverage, 1.0);
            const wxDateTime nightStart =
                chartStart + wxTimeSpan::Seconds(static_cast<long>(night.windowStart));
            // The chart's start holds the meter's clock time as if it were UTC, so it has to be
            // formatted as UTC; local formatting would shift it by the zone's offset.
            EXPECT_EQ(nightStart.Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC).utf8_string(), c.nightAt);
            EXPECT_EQ(night.windowEnd - night.windowStart, 7200.0);
            EXPECT_EQ(IsoDateTime(*ClockTimeOf(*a.start, night.mnfT)), c.mnfAt);
            // Joins the JSON, the text report and the chart's start, so that one comparison
            // catches a zone effect in any of them.
            results.push_back(json + AnalysisText(a, AnalysisOptions{}) +
                              chartStart.Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC).utf8_string());
        }
        // The first result was made under UTC, the second under Zagreb time.
        EXPECT_EQ(results[0], results[1]);
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(AnalysisOptionsTest, NightWindowsAndLimits) {
    struct WindowCase {
        const char* text;
        bool ok;
        int from, to;
    };
    for (const WindowCase& c :
         {WindowCase{"02:00-04:00", true, 120, 240}, WindowCase{"22:00-05:00", true, 1320, 300},
          WindowCase{"23:59-00:00", true, 1439, 0}, WindowCase{"24:00-01:00", false, 0, 0},
          WindowCase{"2:00-4:00", false, 0, 0}, WindowCase{"02:60-04:00", false, 0, 0},
          WindowCase{"02:00 04:00", false, 0, 0}, WindowCase{"02:00-04:00x", false, 0, 0}}) {
        // Starts at values that no window can have, so a parser that returns true without setting
        // them is noticed. After a refusal they are not looked at.
        int from = -1, to = -1;
        EXPECT_EQ(ParseNightWindow(c.text, from, to), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(from, to), std::pair(c.from, c.to)) << c.text;
        }
    }
    struct LimitCase {
        AnalysisOptions options;
        bool ok;
    };
    // The average may be as long as the window but no longer: 420 minutes fit 22:00 to 05:00,
    // while 121 don't fit 02:00 to 04:00. Equal start and end make an empty window, not a whole
    // day.
    AnalysisOptions tooLong = Night(120, 240, 121), fits = Night(22 * 60, 5 * 60, 420),
                    empty = Night(120, 120, 1);
    AnalysisOptions zeroAverage = Night(120, 240, 0), badCoverage = Night(120, 240, 60, 101);
    // A step of zero would match every pair of samples, and no comparison with NaN as a level is
    // ever true, so both must be refused.
    AnalysisOptions badStep = Pressure(std::nullopt, 0.0), nanLevel = Pressure(std::nan(""), std::nullopt);
    for (const LimitCase& c :
         {LimitCase{AnalysisOptions{}, true}, LimitCase{fits, true}, LimitCase{tooLong, false},
          LimitCase{empty, false}, LimitCase{zeroAverage, false}, LimitCase{badCoverage, false},
          LimitCase{badStep, false}, LimitCase{nanLevel, false}})
        EXPECT_EQ(CheckAnalysisOptions(c.options).empty(), c.ok)
            << c.options.nightFromMinute << "-" << c.options.nightToMinute << " A "
            << c.options.averageMinutes;
}

} // namespace
