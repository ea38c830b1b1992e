/*
 * Tests the night leakage figures and the pressure changes of a record against slow recounts
 * written here and against numbers worked out by hand. For leakage, a Craft describes a record,
 * Make turns it into a Storage, AnalyseRecord analyses it, and the nights it returns are compared
 * first with LongNdf and then with the case's own check. For pressure changes, plain time and
 * pressure vectors go through both FindPressureChanges and LongChanges, and the two results have
 * to agree event by event and date by date. The remaining tests cover output units, the limits of
 * the options and the JSON keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_format.h"
#include "analysis/record_analysis.h"
#include "analysis/record_clock.h"
#include "mini_json.h"
#include "settings/app_settings.h"

namespace {

using mini_json::Value;

// A crafted record from dateText: sample i at (i + 1) intervals, left out
// where keep says so; flows in L/min, running volume in litres.
struct Craft {
    std::string dateText = "6/03/2026 0:00:00";
    int intervalMs = 60000;
    // 2880 one-minute samples from midnight: the first is at 00:01, so the first date has 1439
    // samples, and the last falls on 00:00 of a third date.
    int count = 2 * 1440;
    std::function<float(double)> flow = [](double) { return 10.0f; };    // of the hour of the day
    std::function<float(double)> pressure = [](double) { return 3.0f; }; // of the hour of the day
    std::function<bool(double)> keep = [](double) { return true; };      // of the elapsed seconds
    std::uint8_t pressureUnit = kPressureBar;
};

// Flow and pressure are asked by clock hour and keep by elapsed seconds, so a gap can be put into
// one day without touching the other. The date text has to parse, since the clock is dereferenced
// without a test.
Storage Make(const Craft& c) {
    Storage record(wxString::FromUTF8(c.dateText), c.intervalMs, 1, 0, kFlowLitresPerMinute, 1);
    record.SetPressureUnit(c.pressureUnit);
    // The clock time as a fraction of hours: 1:30:00 gives 1.5.
    const double startHour =
        static_cast<double>(*ParseRecordClock(wxString::FromUTF8(c.dateText)) % 86400) / 3600;
    float volume = 0;
    for (int i = 0; i < c.count; ++i) {
        // Worked out from i instead of added up, so that rounding does not build up over thousands
        // of samples.
        const double t = (i + 1) * c.intervalMs / 1000.0;
        // This comes before the volume is added, so a left-out sample leaves no trace in the
        // running volume either.
        if (!c.keep(t)) continue;
        // Wraps past midnight: a start at 12:00 and 43200 s elapsed make 24, which becomes hour 0.
        const double hour = std::fmod(startHour + t / 3600, 24.0);
        volume += c.flow(hour) * static_cast<float>(c.intervalMs) / 60000.0f;
        record.AddSample(static_cast<float>(t), c.flow(hour), c.pressure(hour), volume);
    }
    return record;
}

// The Night-Day Factor the long way: every hour of the MNF's date gathered
// from all samples afresh.
std::optional<double> LongNdf(const Storage& r, double mnfT, double pressureAtMnf, double shift, double n1,
                              double coverage) {
    // The time and pressure of the MNF are taken from the analysis under test, so this recount
    // checks the factor built on them and not where the MNF was found.
    const double start = static_cast<double>(*ParseRecordClock(r.GetDateTimeText()));
    // Midnight before the MNF, in absolute seconds. The date is that of the MNF itself, which can
    // be the one after the night began.
    const double date = std::floor((start + mnfT) / 86400) * 86400;
    const double interval = r.GetSampleIntervalMs() / 1000.0;
    double ndf = 0;
    for (int h = 0; h < 24; ++h) {
        double sum = 0;
        int count = 0;
        for (std::size_t i = 0; i < r.GetTimes().size(); ++i) {
            const double c = start + r.GetTimes()[i];
            // Half-open hours: a sample at 03:00:00 counts for hour 3 and not for hour 2, so no
            // sample is counted twice.
            if (c >= date + h * 3600 && c < date + (h + 1) * 3600) sum += r.GetPressures()[i], ++count;
        }
        // Both sides are seconds times 100. At 90 % an hour of one-minute samples needs 54 of
        // them: 54 * 60 * 100 = 324000 = 90 * 3600. The test for zero keeps the division below
        // sound when the coverage asked for is 0. One short hour leaves the whole date without a
        // factor.
        if (count * interval * 100 < coverage * 3600 || count == 0) return std::nullopt;
        // The shift moves the logged pressure to the zone point. It is taken off the hour's mean
        // and off the MNF's pressure alike, so it changes their ratio.
        const double ph = sum / count - shift, pm = pressureAtMnf - shift;
        // A pressure of zero or less has no usable ratio. With an offset of 25 m the shift is
        // 2.4525 Bar, and a daytime 2 Bar drops below zero.
        if (ph <= 0 || pm <= 0) return std::nullopt;
        // An hour at the MNF's pressure adds 1, so a flat day gives 24 whatever N1 is.
        ndf += std::pow(ph / pm, n1);
    }
    return ndf;
}

// One leakage case. The entries below are filled by position, so the order of the fields matters.
struct LeakageCase {
    const char* name;
    Craft craft;
    AnalysisOptions options;
    // Multiplied by the offset in metres to give the shift. It has to match the record's unit:
    // 0.0981 for Bar, 1.4223 for psi.
    double shiftPerMetre = 0.0981; // of the record's pressure unit
    // Runs after the comparisons common to the cases. A failed ASSERT inside it leaves this
    // function alone, and the test goes on to the next case.
    std::function<void(const RecordAnalysis&)> check;
};

// Starts from the default options and changes what the case names, so the expected numbers also
// rest on the defaults, such as N1 1 and 1.7 L/h a property.
AnalysisOptions With(const std::function<void(AnalysisOptions&)>& set) {
    AnalysisOptions o;
    set(o);
    return o;
}

// Twice the day's pressure from 00:00 to 06:00 (the MNF's hours among them).
float NightHigh(double hour) { return hour < 6 ? 4.0f : 2.0f; }
// Less flow from 02:00 to 03:00: the MNF is there.
float NightLow(double hour) { return hour >= 2 && hour < 3 ? 4.0f : 12.0f; }

// The table is built on the first call and kept, so the returned reference stays valid. Craft
// members that a case does not name keep their defaults: two days from midnight at 10 L/min and 3
// Bar.
const std::vector<LeakageCase>& Cases() {
    static const std::vector<LeakageCase> cases = {
        {"a constant pressure gives 24 for any N1",
         {},
         With([](AnalysisOptions& o) { o.n1 = 2.5; }),
         0.0981,
         [](const RecordAnalysis& a) {
             for (const NightFlow& n : a.nights) {
                 ASSERT_TRUE(n.ndf) << IsoDate(n.day);
                 EXPECT_NEAR(*n.ndf, 24.0, 1e-9);
                 // 10 L/min all day: 600 L an hour, 14400 a day, all of it "leakage".
                 EXPECT_NEAR(*n.dailyLeakage, 14400.0, 1e-6);
                 EXPECT_NEAR(*n.leakageShare, 1.0, 1e-3); // the first day lacks its first minute
                 EXPECT_FALSE(n.leakagePerConnection || n.leakagePerKm);
             }
         }},
        {"twice the pressure at night, N1 1",
         {.flow = NightLow, .pressure = NightHigh},
         AnalysisOptions{},
         0.0981,
         [](const RecordAnalysis& a) {
             // 6 hours at 4/4 and 18 at 2/4.
             EXPECT_NEAR(*a.nights[0].ndf, 6 + 18 * 0.5, 1e-9);
             // An MNF of 4 L/min is 240 L an hour, times a factor of 15: 3600 L a day.
             EXPECT_NEAR(*a.nights[0].dailyLeakage, 4 * 60 * 15.0, 1e-6);
         }},
        {"twice the pressure at night, N1 0.5",
         {.flow = NightLow, .pressure = NightHigh},
         With([](AnalysisOptions& o) { o.n1 = 0.5; }),
         0.0981,
         [](const RecordAnalysis& a) { EXPECT_NEAR(*a.nights[0].ndf, 6 + 18 * std::sqrt(0.5), 1e-9); }},
        {"twice the pressure at night, N1 1.5",
         {.flow = NightLow, .pressure = NightHigh},
         With([](AnalysisOptions& o) { o.n1 = 1.5; }),
         0.0981,
         [](const RecordAnalysis& a) { EXPECT_NEAR(*a.nights[0].ndf, 6 + 18 * std::pow(0.5, 1.5), 1e-9); }},
        {"an hour below the coverage",
         {.keep = [](double t) { return t < 86400 + 13 * 3600 || t >= 86400 + 13.2 * 3600; }},
         AnalysisOptions{},
         0.0981,
         [](const RecordAnalysis& a) {
             // The gap takes 12 of the 60 samples from 13:00. The 48 left stand for 2880 s, short
             // of the 3240 s that 90 % asks for. The night itself is untouched, so its MNF stays
             // defined.
             ASSERT_EQ(a.nights.size(), 2u);
             EXPECT_TRUE(a.nights[0].ndf);
             // 13:00 of the second day is 80 % covered: no factor, no leakage.
             EXPECT_TRUE(a.nights[1].defined);
             EXPECT_FALSE(a.nights[1].ndf || a.nights[1].dailyLeakage || a.nights[1].leakageShare);
         }},
        {"connections, properties and mains",
         {.flow = NightLow, .pressure = NightHigh},
         With([](AnalysisOptions& o) {
             o.connections = 40;
             o.mainsKm = 2.5;
             o.nightUse = 0.5;
         }),
         0.0981,
         [](const RecordAnalysis& a) {
             // The 40 connections stand for 40 properties: 68 L/h.
             EXPECT_NEAR(a.legitimateNightUse, 0.5 + 68.0 / 60, 1e-12);
             const NightFlow& n = a.nights[0];
             // 4 - 0.5 - 1.1333 = 2.3667 L/min. At a factor of 15 that is 2130 L a day: 53.25 L a
             // connection and 0.852 cubic metres a km.
             EXPECT_NEAR(n.net, 4 - 0.5 - 68.0 / 60, 1e-9);
             EXPECT_NEAR(*n.leakagePerConnection, *n.dailyLeakage / 40, 1e-9);
             EXPECT_NEAR(*n.leakagePerKm, *n.dailyLeakage / 1000 / 2.5, 1e-9);
         }},
        {"properties apart from connections",
         {.flow = NightLow},
         With([](AnalysisOptions& o) {
             o.connections = 40;
             o.properties = 100;
             o.usePerProperty = 1.2;
         }),
         0.0981,
         [](const RecordAnalysis& a) {
             // A given number of properties takes the place of the connections: 100 * 1.2 / 60 = 2
             // L/min, where the 40 connections would have given 0.8.
             EXPECT_NEAR(a.legitimateNightUse, 2.0, 1e-12);
             EXPECT_NEAR(*a.nights[0].dailyLeakage, 2.0 * 60 * 24, 1e-6);
         }},
        {"night use above the flow: a negative net and leakage",
         {.flow = NightLow},
         With([](AnalysisOptions& o) { o.nightUse = 5; }),
         0.0981,
         [](const RecordAnalysis& a) {
             // 4 - 5 = -1 L/min, and -1 * 60 * 24 = -1440 L. The negative result is kept and not
             // cut off at zero.
             EXPECT_NEAR(a.nights[0].net, -1, 1e-9);
             EXPECT_NEAR(*a.nights[0].dailyLeakage, -1440, 1e-6);
         }},
        {"a night window across midnight: the date after the night's start",
         {.dateText = "5/03/2026 12:00:00",
          .count = 3 * 1440,
          .flow = NightLow,
          .pressure = [](double hour) { return hour < 6 ? 4.0f : 2.0f; }},
         With([](AnalysisOptions& o) {
             o.nightFromMinute = 22 * 60;
             o.nightToMinute = 5 * 60;
         }),
         0.0981,
         [](const RecordAnalysis& a) {
             ASSERT_GE(a.nights.size(), 2u);
             // The night carries the date on which it starts, while its MNF lies on the next one.
             // The factor has to use the MNF's date: the record starts at noon on the 5th, so that
             // date lacks its morning hours and would give no factor.
             EXPECT_EQ(IsoDate(a.nights[0].day), "2026-03-05");
             EXPECT_EQ(IsoDateTime(*ClockTimeOf(*a.start, a.nights[0].mnfT)), "2026-03-06T02:00:00");
             EXPECT_NEAR(*a.nights[0].ndf, 15.0, 1e-9);
         }},
        {"an interval that does not divide a day",
         {.intervalMs = 7000,
          .count = 2 * 86400 / 7,
          .flow = NightLow,
          .pressure = [](double hour) { return 2.5f + static_cast<float>(hour) / 10; }},
         AnalysisOptions{},
         0.0981,
         [](const RecordAnalysis& a) {
             ASSERT_FALSE(a.nights.empty());
             // An hour holds 514 or 515 samples, and 514 * 7 = 3598 s is ample cover. The value of
             // the factor is compared with LongNdf in the test itself.
             EXPECT_TRUE(a.nights[0].ndf);
         }},
        {"an AZP offset: zone pressures",
         {.flow = NightLow, .pressure = NightHigh},
         With([](AnalysisOptions& o) { o.azpOffset = 10; }),
         0.0981,
         [](const RecordAnalysis& a) {
             // Zone pressures 4 - 0.981 at night and 2 - 0.981 by day.
             EXPECT_NEAR(*a.nights[0].ndf, 6 + 18 * (2 - 0.981) / (4 - 0.981), 1e-6);
             // The logged pressure is reported unchanged, and the zone pressure beside it carries
             // the shift of 10 * 0.0981 = 0.981 Bar. The factor comes to about 12.08 instead of
             // 15.
             EXPECT_NEAR(a.nights[0].pressureAtMnf, 4, 1e-9);
             EXPECT_NEAR(a.nights[0].zonePressureAtMnf, 4 - 0.981, 1e-6);
         }},
        {"an AZP offset in a psi record, below the logger",
         {.pressure = [](double hour) { return hour < 6 ? 60.0f : 30.0f; }, .pressureUnit = kPressurePsi},
         With([](AnalysisOptions& o) { o.azpOffset = -5; }),
         1.4223,
         [](const RecordAnalysis& a) {
             // A negative offset raises the pressures: -5 * 1.4223 = -7.1115 psi is subtracted.
             // The ratio grows from 0.5 to about 0.553, and the factor from 15 to about 15.95.
             EXPECT_NEAR(*a.nights[0].ndf, 6 + 18 * (30 + 7.1115) / (60 + 7.1115), 1e-6);
         }},
        {"a zone point above the zone's pressure: undefined",
         {.pressure = NightHigh},
         With([](AnalysisOptions& o) { o.azpOffset = 25; }),
         0.0981,
         [](const RecordAnalysis& a) { EXPECT_FALSE(a.nights[0].ndf); }},
        {"a record that starts after midnight: no factor for its first night",
         {.dateText = "6/03/2026 1:30:00", .count = 1440},
         AnalysisOptions{},
         0.0981,
         [](const RecordAnalysis& a) {
             // From 01:30: the 6th has nothing of 00:00's hour and half of 01:00's.
             ASSERT_EQ(a.nights.size(), 1u);
             EXPECT_FALSE(a.nights[0].ndf);
         }},
    };
    return cases;
}

// For each case the expected legitimate use and shift are worked out from the options, the nights
// are compared with the long way, and then the case's own numbers are checked. A failed ASSERT in
// this body ends the test, so later cases do not run.
TEST(Leakage, CraftedRecordsGiveWhatTheDefinitionsGive) {
    for (const LeakageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CheckAnalysisOptions(c.options), "");
        const Storage record = Make(c.craft);
        const RecordAnalysis a = AnalyseRecord(record, c.options);
        const double properties =
            c.options.properties ? *c.options.properties : c.options.connections.value_or(0);
        // Litres an hour for a property become litres a minute, the unit of the flows: 40 * 1.7 /
        // 60 = 1.1333.
        const double legitimate = c.options.nightUse + properties * c.options.usePerProperty / 60;
        EXPECT_NEAR(a.legitimateNightUse, legitimate, 1e-12);
        const double shift = c.options.azpOffset.value_or(0) * c.shiftPerMetre;
        std::size_t defined = 0;
        for (const NightFlow& n : a.nights) {
            SCOPED_TRACE(IsoDate(n.day));
            if (!n.defined) {
                // A night without an MNF has nothing to scale, so neither the factor nor the
                // leakage may be set.
                EXPECT_FALSE(n.ndf || n.dailyLeakage);
                continue;
            }
            ++defined;
            EXPECT_NEAR(n.net, n.mnf - legitimate, 1e-9);
            const std::optional<double> ndf =
                LongNdf(record, n.mnfT, n.pressureAtMnf, shift, c.options.n1, c.options.coveragePercent);
            // Both ways have to agree on whether there is a factor at all before either value is
            // read.
            ASSERT_EQ(n.ndf.has_value(), ndf.has_value());
            if (!ndf) continue;
            EXPECT_NEAR(*n.ndf, *ndf, 1e-6 * *ndf);
            // Flow per minute, held an hour, NDF hours a day.
            EXPECT_NEAR(*n.dailyLeakage, n.net * 60 * *ndf, 1e-6 * std::max(1.0, std::fabs(*n.dailyLeakage)));
            // The share of the MNF's date, when that date is covered.
            const auto date = static_cast<std::int64_t>(std::floor((*a.start + n.mnfT) / 86400));
            for (const DayVolume& d : a.days)
                if (d.day == date) {
                    // The 1e-12 allows for rounding when a date's coverage is just 90 %.
                    ASSERT_EQ(n.leakageShare.has_value(), d.coverage >= 0.9 - 1e-12);
                    if (n.leakageShare) {
                        EXPECT_NEAR(*n.leakageShare, *n.dailyLeakage / d.volume, 1e-9);
                    }
                }
        }
        // Without this, a record whose nights were all undefined would pass with nothing compared.
        EXPECT_GT(defined, 0u);
        c.check(a);
    }
}

// Flows converted for output give the leakage in the output's volume unit;
// the figures per connection stay litres, those per km cubic metres.
TEST(Leakage, InTheOutputUnits) {
    const Storage record = Make({.flow = NightLow});
    AnalysisOptions o;
    o.connections = 10;
    o.mainsKm = 4;
    const RecordAnalysis litres = AnalyseRecord(record, o);
    // Each entry holds a flow unit, the volume unit expected with it, and what one litre is in
    // that volume unit. The 5352 L a day worked out below become 5.352 cubic metres or about
    // 1413.85 gallons.
    for (const auto& [unit, volume, perLitre] :
         {std::tuple{kFlowCubicMetresPerHour, "M³", 0.001}, std::tuple{kFlowLitresPerSecond, "L", 1.0},
          std::tuple{kFlowGallonsPerMinute, "G", 1 / 3.785411784}}) {
        SCOPED_TRACE(volume);
        // Nothing else in the options changes between the rounds, so a difference from the
        // baseline comes from the unit.
        o.flowUnitSelection = unit;
        const RecordAnalysis a = AnalyseRecord(record, o);
        EXPECT_EQ(a.units.volume.utf8_string(), volume);
        ASSERT_TRUE(a.nights[0].dailyLeakage);
        EXPECT_NEAR(*a.nights[0].dailyLeakage, *litres.nights[0].dailyLeakage * perLitre,
                    1e-4 * *a.nights[0].dailyLeakage);
        EXPECT_NEAR(*a.nights[0].leakagePerConnection, *litres.nights[0].leakagePerConnection,
                    1e-4 * *litres.nights[0].leakagePerConnection);
        EXPECT_NEAR(*a.nights[0].leakagePerKm, *litres.nights[0].leakagePerKm,
                    1e-4 * *litres.nights[0].leakagePerKm);
    }
    // 4 L/min less 10 properties' 17 L/h, at a flat pressure: 5352 L a day
    // over 10 connections and 4 km.
    EXPECT_NEAR(*litres.nights[0].leakagePerConnection, 535.2, 1e-6);
    EXPECT_NEAR(*litres.nights[0].leakagePerKm, 1.338, 1e-9);
}

// Pressure changes the long way: every window's least and greatest found
// afresh, runs and dates by hand.
PressureChanges LongChanges(const std::vector<float>& t, const std::vector<float>& p, double dp,
                            double within, std::int64_t start) {
    PressureChanges out;
    std::vector<double> rise(t.size()), fall(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Starting both at the sample's own pressure keeps rise and fall at zero or above, also
        // for the first sample, which has nothing before it.
        double lo = p[i], hi = p[i];
        // Walks back from the sample before i and stops at the first one outside the window, so
        // the times have to ascend. A sample just within seconds back still counts. Testing j
        // before it is lowered ends the loop at 0, although the index is unsigned.
        for (std::size_t j = i; j-- > 0 && t[j] >= t[i] - within;)
            lo = std::min<double>(lo, p[j]), hi = std::max<double>(hi, p[j]);
        rise[i] = p[i] - lo;
        fall[i] = hi - p[i];
    }
    // The state of a run, one for rises and one for falls. It keeps an index into events and not a
    // pointer, since an event added by the other run can move the vector's contents.
    struct Open {
        bool on = false;
        std::size_t at = 0;
    } r, f;
    // The first of each pair is the sample at which the event began, kept for the sort.
    std::vector<std::pair<std::size_t, PressureChangeEvent>> events;
    // Takes one sample into a run. A member opens an event or extends the open one; a sample that
    // is no member closes the run, and the event keeps the end of its last member.
    auto step = [&](Open& o, bool isRise, std::size_t i, bool member) {
        const double v = isRise ? rise[i] : fall[i];
        if (!member) {
            o.on = false;
            return;
        }
        if (!o.on) {
            // The size is read before the event is added, so it is the index the new event gets.
            o = {true, events.size()};
            events.push_back({i, {isRise, t[i], t[i], v, t[i]}});
            return;
        }
        PressureChangeEvent& e = events[o.at].second;
        e.endT = t[i];
        // A strict comparison, so the earliest of equal values keeps the time.
        if (v > e.largest) e.largest = v, e.largestT = t[i];
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The pressures are decimals to 0.01: compared as such.
        step(r, true, i, std::llround(rise[i] * 100) >= std::llround(dp * 100));
        step(f, false, i, std::llround(fall[i] * 100) >= std::llround(dp * 100));
    }
    // The sort is stable, so a rise and a fall that begin at the same sample stay in the order in
    // which they were added, the rise first.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto dateOf = [&](double elapsed) {
        return static_cast<std::int64_t>(std::floor((start + elapsed) / 86400));
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A new date begins with its first sample's own values. The window does not start afresh
        // at midnight, so that sample can show a change from a pressure of the evening before.
        if (out.days.empty() || out.days.back().day != dateOf(t[i]))
            out.days.push_back({dateOf(t[i]), rise[i], t[i], fall[i], t[i], 0, 0});
        PressureChangeDay& d = out.days.back();
        if (rise[i] > d.largestRise) d.largestRise = rise[i], d.largestRiseT = t[i];
        if (fall[i] > d.largestFall) d.largestFall = fall[i], d.largestFallT = t[i];
    }
    for (const auto& [i, e] : events) {
        out.events.push_back(e);
        // An event counts once, on the date it starts, even when it runs on into the next.
        for (PressureChangeDay& d : out.days)
            if (d.day == dateOf(e.startT)) ++(e.rise ? d.rises : d.falls);
    }
    return out;
}

TEST(PressureChangesTest, FoundAsTheLongWayFindsThem) {
    struct Case {
        const char* name;
        std::vector<float> pressures; // one every 10 s from 23:59:00
        double change, within;
        std::function<void(const PressureChanges&)> check;
    };
    const std::vector<Case> cases = {
        {"a rise spread over several samples",
         {2.0f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 2.8f, 2.8f, 2.8f, 2.8f, 2.8f, 2.8f, 2.8f},
         0.5,
         60,
         [](const PressureChanges& c) {
             // At 40 s the rise is 0.4, at 50 s 0.6. At 80 s the window still reaches the 2.0 of
             // 20 s; at 100 s the lowest it holds is 2.4, and 0.4 ends the event.
             ASSERT_EQ(c.events.size(), 1u);
             EXPECT_TRUE(c.events[0].rise);
             // From 2.6 (0.6 above 2.0) to where 2.0 leaves the window.
             EXPECT_EQ(c.events[0].startT, 50);
             EXPECT_EQ(c.events[0].endT, 90); // 2.8 is still 0.6 above 2.2
             EXPECT_NEAR(c.events[0].largest, 0.8, 1e-6);
             EXPECT_EQ(c.events[0].largestT, 60);
         }},
        {"a fall at the record's end, across midnight",
         {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 2.9f, 2.7f, 2.5f, 2.2f},
         0.5,
         60,
         [](const PressureChanges& c) {
             ASSERT_EQ(c.events.size(), 1u);
             EXPECT_FALSE(c.events[0].rise);
             // At 90 s the fall is 3.0 - 2.5 = 0.5: a change equal to the limit already belongs.
             EXPECT_EQ(c.events[0].startT, 90);
             EXPECT_EQ(c.events[0].endT, 100);
             // It starts after midnight; the day before has none.
             ASSERT_EQ(c.days.size(), 2u);
             EXPECT_EQ(c.days[0].falls, 0);
             EXPECT_EQ(c.days[1].falls, 1);
             EXPECT_NEAR(c.days[1].largestFall, 0.8, 1e-6);
         }},
        {"ties go to the earliest",
         {2.0f, 3.0f, 2.0f, 3.0f},
         1,
         10,
         [](const PressureChanges& c) {
             // A 10 s window reaches one sample back, so each step of 1 Bar is an event of its
             // own. The rises at 20 s and 40 s are equal, and the day reports the first.
             ASSERT_EQ(c.events.size(), 3u); // rise, fall, rise
             EXPECT_EQ(c.days[0].largestRiseT, 20);
             EXPECT_EQ(c.days[0].largestFallT, 30);
         }},
        {"a window shorter than the interval sees no change",
         {2.0f, 3.0f, 2.0f},
         0.5,
         5,
         [](const PressureChanges& c) { EXPECT_TRUE(c.events.empty()); }},
        {"an event across midnight counts on its first date",
         {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.6f, 2.7f, 2.7f, 2.7f, 2.7f, 2.7f, 2.7f},
         0.5,
         60,
         [](const PressureChanges& c) {
             // The rise begins at 60 s, which is 23:59:50, ten seconds before the date changes.
             ASSERT_EQ(c.events.size(), 1u);
             EXPECT_EQ(c.days[0].rises, 1);
             EXPECT_EQ(c.days[1].rises, 0);
         }},
    };
    // Ten seconds before 23:59:00, because the first sample is at 10 s. The seventh sample, at 70
    // s, is then 00:00:00 of the next date.
    const std::int64_t start = DaysFromCivil(2026, 3, 6) * 86400 + 23 * 3600 + 59 * 60 - 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> times;
        // Multiples of ten are exact as float, so the event times can be compared for equality.
        for (std::size_t i = 0; i < c.pressures.size(); ++i)
            times.push_back(10.0f * static_cast<float>(i + 1));
        const PressureChanges got = FindPressureChanges(times, c.pressures, c.change, c.within, start);
        const PressureChanges want = LongChanges(times, c.pressures, c.change, c.within, start);
        ASSERT_EQ(got.events.size(), want.events.size());
        for (std::size_t k = 0; k < got.events.size(); ++k) {
            EXPECT_EQ(got.events[k].rise, want.events[k].rise) << k;
            EXPECT_EQ(got.events[k].startT, want.events[k].startT) << k;
            EXPECT_EQ(got.events[k].endT, want.events[k].endT) << k;
            EXPECT_DOUBLE_EQ(got.events[k].largest, want.events[k].largest) << k;
            EXPECT_EQ(got.events[k].largestT, want.events[k].largestT) << k;
        }
        ASSERT_EQ(got.days.size(), want.days.size());
        for (std::size_t k = 0; k < got.days.size(); ++k) {
            EXPECT_EQ(got.days[k].day, want.days[k].day);
            EXPECT_DOUBLE_EQ(got.days[k].largestRise, want.days[k].largestRise);
            EXPECT_EQ(got.days[k].largestRiseT, want.days[k].largestRiseT);
            EXPECT_DOUBLE_EQ(got.days[k].largestFall, want.days[k].largestFall);
            EXPECT_EQ(got.days[k].largestFallT, want.days[k].largestFallT);
            EXPECT_EQ(got.days[k].rises, want.days[k].rises);
            EXPECT_EQ(got.days[k].falls, want.days[k].falls);
        }
        c.check(got);
    }
}

// A day of wandering pressure at one second, against the long way.
TEST(PressureChangesTest, AWanderingDayAsTheLongWayFindsIt) {
    std::vector<float> times, pressures;
    // A fixed seed gives the same day on each run. The unsigned product below wraps around, which
    // the language defines.
    unsigned seed = 7;
    double p = 3.0;
    for (int i = 1; i <= 86400; ++i) {
        seed = seed * 1103515245u + 12345u;
        // A step from -0.10 to +0.10 in hundredths: the remainder is 0 to 20, less 10.
        p += (static_cast<int>(seed >> 16) % 21 - 10) / 100.0;
        p = std::clamp(p, 0.5, 6.0);
        times.push_back(static_cast<float>(i));
        // Rounded to 0.01 because LongChanges compares in hundredths; this also drops the rounding
        // errors that p gathers.
        pressures.push_back(static_cast<float>(std::round(p * 100) / 100));
    }
    // From noon, so the 86400 samples run to the next noon and touch two dates.
    const std::int64_t start = DaysFromCivil(2026, 3, 6) * 86400 + 12 * 3600;
    const PressureChanges got = FindPressureChanges(times, pressures, 0.8, 30, start);
    const PressureChanges want = LongChanges(times, pressures, 0.8, 30, start);
    // Makes sure the series has enough events for the comparison to mean something.
    ASSERT_GT(want.events.size(), 10u);
    ASSERT_EQ(got.events.size(), want.events.size());
    for (std::size_t k = 0; k < got.events.size(); ++k) {
        EXPECT_EQ(got.events[k].rise, want.events[k].rise) << k;
        EXPECT_EQ(got.events[k].startT, want.events[k].startT) << k;
        EXPECT_EQ(got.events[k].endT, want.events[k].endT) << k;
        EXPECT_EQ(got.events[k].largestT, want.events[k].largestT) << k;
    }
    ASSERT_EQ(got.days.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(got.days[k].rises, want.days[k].rises);
        EXPECT_EQ(got.days[k].falls, want.days[k].falls);
        EXPECT_EQ(got.days[k].largestRiseT, want.days[k].largestRiseT);
        EXPECT_EQ(got.days[k].largestFallT, want.days[k].largestFallT);
    }
}

// The options stats and the dialog take, at their limits.
TEST(Leakage, OptionLimits) {
    struct Case {
        std::function<void(AnalysisOptions&)> set;
        bool ok;
    };
    // Both ends of N1's range, 0.5 and 2.5, are accepted. Connections may be 0 but mains may not,
    // and the offset may be negative but has to be a number.
    const Case cases[] = {
        {[](AnalysisOptions& o) { o.n1 = 0.5; }, true},
        {[](AnalysisOptions& o) { o.n1 = 2.5; }, true},
        {[](AnalysisOptions& o) { o.n1 = 0.49; }, false},
        {[](AnalysisOptions& o) { o.n1 = 2.51; }, false},
        {[](AnalysisOptions& o) { o.connections = 0; }, true},
        {[](AnalysisOptions& o) { o.connections = -1; }, false},
        {[](AnalysisOptions& o) { o.properties = -1; }, false},
        {[](AnalysisOptions& o) { o.usePerProperty = -0.1; }, false},
        {[](AnalysisOptions& o) { o.mainsKm = 0; }, false},
        {[](AnalysisOptions& o) { o.azpOffset = -12; }, true},
        {[](AnalysisOptions& o) { o.azpOffset = std::nan(""); }, false},
        {[](AnalysisOptions& o) { o.pressureChange = 0; }, false},
        {[](AnalysisOptions& o) { o.withinS = 0; }, false},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Fresh defaults for each case, so the option it sets is the one that decides the result.
        AnalysisOptions o;
        cases[k].set(o);
        EXPECT_EQ(CheckAnalysisOptions(o).empty(), cases[k].ok) << k;
    }
}

// JSON: the leakage of each night, null when undefined or not asked for;
// the pressure changes at the top, null without a change.
TEST(Leakage, JsonKeys) {
    const Storage record = Make({.flow = NightLow, .pressure = NightHigh});
    AnalysisOptions o;
    o.connections = 10;
    Value j = mini_json::Parse(AnalysisJson(AnalyseRecord(record, o)));
    // This may refer into j, so it is read before j is parsed anew below.
    const Value& night = j["nights"][0];
    EXPECT_NEAR(night["ndf"].Number(), 15, 1e-9);
    // 10 connections use 17 L/h, so 3.7167 L/min are left: 3345 L a day at a factor of 15.
    EXPECT_NEAR(night["daily_leakage"].Number(), (4 - 17.0 / 60) * 60 * 15, 1e-6);
    EXPECT_FALSE(night["leakage_share"].IsNull());
    EXPECT_FALSE(night["leakage_per_connection"].IsNull());
    // No length of mains was given, so there is nothing to divide by; likewise the pressure
    // changes below were not asked for.
    EXPECT_TRUE(night["leakage_per_km"].IsNull());
    EXPECT_TRUE(j["pressure_changes"].IsNull());
    EXPECT_EQ(j["leakage"]["pressure"].Text(), "logged");
    o.pressureChange = 1;
    o.azpOffset = 3;
    j = mini_json::Parse(AnalysisJson(AnalyseRecord(record, o)));
    EXPECT_EQ(j["leakage"]["pressure"].Text(), "zone");
    // 4 to 2 Bar at 06:00 on both days, 2 to 4 at both midnights.
    ASSERT_EQ(j["pressure_changes"]["events"].Size(), 4u);
    EXPECT_EQ(j["pressure_changes"]["events"][0]["kind"].Text(), "fall");
    EXPECT_EQ(j["pressure_changes"]["events"][0]["start_at"].Text(), "2026-03-06T06:00:00");
    EXPECT_EQ(j["pressure_changes"]["events"][1]["kind"].Text(), "rise");
    // The last sample lies on 00:00 of the 8th, which makes a third date out of a record of two
    // days. It is also where the second rise begins.
    ASSERT_EQ(j["pressure_changes"]["days"].Size(), 3u);
    EXPECT_EQ(j["pressure_changes"]["days"][0]["falls"].Number(), 1);
    EXPECT_EQ(j["pressure_changes"]["days"][1]["rises"].Number(), 1);
    EXPECT_EQ(j["pressure_changes"]["days"][1]["falls"].Number(), 1);
}

} // namespace
