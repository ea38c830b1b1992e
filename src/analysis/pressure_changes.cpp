#include "analysis/pressure_changes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The pressures were decimals rounded to float: a change computed from them
// may miss the limit by that rounding, which must not drop a rise from 1.90
// to 2.40 at a limit of 0.5.
bool AtLeast(double change, double a, double b, double limit) {
    return change >= limit || change >= limit - std::max(std::fabs(a), std::fabs(b)) * 0x1p-21;
}

// The samples of a window whose pressures rise (or fall) from the oldest,
// kept as a ring that grows by doubling: the front is the window's least
// (or greatest) pressure.
class MonotoneWindow {
public:
    MonotoneWindow() : slots(64), mask(63) {}
    // Adds a sample; those it makes useless (keep(their, p) false) leave.
    template <class Keep> void Push(float p, double t, Keep keep) {
        while (tail != head && !keep(slots[(tail - 1) & mask].p, p)) --tail;
        if (tail - head == slots.size()) Grow();
        slots[tail++ & mask] = {t, p};
    }
    // Samples older than oldest leave; the newest one never does.
    void Drop(double oldest) {
        while (tail - head > 1 && slots[head & mask].t < oldest) ++head;
    }
    float Front() const { return slots[head & mask].p; }

private:
    struct Slot {
        double t;
        float p;
    };
    void Grow() {
        std::vector<Slot> bigger(slots.size() * 2);
        for (std::size_t k = head; k != tail; ++k) bigger[k - head] = slots[k & mask];
        tail -= head;
        head = 0;
        slots.swap(bigger);
        mask = slots.size() - 1;
    }
    std::vector<Slot> slots; // a power of two long
    std::size_t mask;
    std::size_t head = 0, tail = 0;
};

// Whether a run of samples that all rise (or fall) by at least the limit is open.
struct Run {
    bool open = false;
};

struct Found {
    PressureChangeEvent event;
    std::size_t first;    // its first sample
    std::size_t dayIndex; // the day row it starts on
};

void Extend(Run& run, bool rise, bool member, std::size_t i, double t, double change, std::size_t dayIndex,
            std::vector<Found>& out) {
    if (!member) {
        run.open = false;
        return;
    }
    if (!run.open) {
        run.open = true;
        out.push_back({{rise, t, t, change, t}, i, dayIndex});
        return;
    }
    PressureChangeEvent& event = out.back().event;
    event.endT = t;
    if (change > event.largest) {
        event.largest = change;
        event.largestT = t;
    }
}

} // namespace

PressureChanges FindPressureChanges(const std::vector<float>& times, const std::vector<float>& pressures,
                                    double change, double withinS, std::optional<std::int64_t> start) {
    PressureChanges result;
    const std::size_t n = std::min(times.size(), pressures.size());
    // Indices of the window's samples whose pressures rise (lows) or fall
    // (highs) from the front: the front is the window's least (greatest).
    MonotoneWindow lows, highs;
    Run rises, falls;
    std::vector<Found> riseEvents, fallEvents;
    constexpr std::size_t kNoDay = static_cast<std::size_t>(-1);
    double dayStart = 0, dayEnd = -1;
    std::size_t dayIndex = kNoDay;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = times[i];
        const float p = pressures[i];
        lows.Push(p, t, [](float kept, float added) { return kept < added; });
        highs.Push(p, t, [](float kept, float added) { return kept > added; });
        lows.Drop(t - withinS);
        highs.Drop(t - withinS);
        const float low = lows.Front(), high = highs.Front();
        const double rise = static_cast<double>(p) - low, fall = static_cast<double>(high) - p;

        if (start) {
            const double clock = static_cast<double>(*start) + t;
            if (!(clock >= dayStart && clock < dayEnd)) {
                const double day = std::floor(clock / kSecondsPerDay);
                // A time from a damaged file belongs to no date.
                if (std::isfinite(day) && std::fabs(day) < 1e9) {
                    dayStart = day * kSecondsPerDay;
                    dayEnd = dayStart + kSecondsPerDay;
                    const auto number = static_cast<std::int64_t>(day);
                    dayIndex = kNoDay;
                    for (std::size_t k = result.days.size(); k-- > 0;)
                        if (result.days[k].day == number) {
                            dayIndex = k;
                            break;
                        } else if (k + 4 < result.days.size()) {
                            break; // times out of order: look back a little only
                        }
                    if (dayIndex == kNoDay) {
                        PressureChangeDay row;
                        row.day = number;
                        row.largestRise = rise;
                        row.largestRiseT = t;
                        row.largestFall = fall;
                        row.largestFallT = t;
                        result.days.push_back(row);
                        dayIndex = result.days.size() - 1;
                    }
                } else {
                    dayIndex = kNoDay;
                    dayEnd = -1;
                }
            }
            if (dayIndex != kNoDay) {
                PressureChangeDay& row = result.days[dayIndex];
                if (rise > row.largestRise) row.largestRise = rise, row.largestRiseT = t;
                if (fall > row.largestFall) row.largestFall = fall, row.largestFallT = t;
            }
        }
        Extend(rises, true, AtLeast(rise, p, low, change), i, t, rise, dayIndex, riseEvents);
        Extend(falls, false, AtLeast(fall, p, high, change), i, t, fall, dayIndex, fallEvents);
    }
    // Rises and falls merged in the order of their first samples (a run
    // still open at the record's end ends with it).
    result.events.reserve(riseEvents.size() + fallEvents.size());
    std::size_t r = 0, f = 0;
    while (r < riseEvents.size() || f < fallEvents.size()) {
        const bool takeRise =
            f == fallEvents.size() || (r < riseEvents.size() && riseEvents[r].first <= fallEvents[f].first);
        const Found& found = takeRise ? riseEvents[r++] : fallEvents[f++];
        result.events.push_back(found.event);
        if (found.dayIndex != kNoDay)
            ++(takeRise ? result.days[found.dayIndex].rises : result.days[found.dayIndex].falls);
    }
    return result;
}
