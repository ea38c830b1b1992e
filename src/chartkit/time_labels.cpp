#include "chartkit/time_labels.h"

#include <algorithm>
#include <cmath>

namespace {
// Whole seconds, cut toward zero; tick values like 3 * 0.2 land a hair below
// the whole second they stand for, so allow for that before cutting.
long long WholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    const double nudged = seconds + (seconds >= 0 ? 1e-6 : -1e-6);
    if (nudged > 9e15 || nudged < -9e15) return 0;
    return static_cast<long long>(std::trunc(nudged));
}

// Seconds split into whole seconds (rounded down) and a fraction in units of
// 10^-decimals, rounded to the nearest unit.
struct SplitSeconds {
    long long whole = 0;
    long long fraction = 0;
};
SplitSeconds Split(double seconds, int decimals) {
    long long unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    const double scaled = std::round(seconds * static_cast<double>(unit));
    if (!std::isfinite(scaled) || scaled > 9e15 || scaled < -9e15) return {};
    const long long total = static_cast<long long>(scaled);
    long long whole = total / unit, fraction = total % unit;
    if (fraction < 0) {
        fraction += unit;
        --whole;
    }
    return {whole, fraction};
}

wxString FractionText(long long fraction, int decimals) {
    return wxString::Format(".%0*lld", decimals, fraction);
}
} // namespace

wxString RelativeTimeLabel(double seconds, int decimals) {
    decimals = std::clamp(decimals, 0, 6);
    const SplitSeconds split =
        decimals > 0 ? Split(seconds, decimals) : SplitSeconds{WholeSeconds(seconds), 0};
    // Records longer than a day count days, or their labels would run
    // backwards at midnight; times before the start wrap as a clock does.
    const long long days = split.whole >= 86400 ? split.whole / 86400 : 0;
    long long s = split.whole % 86400;
    if (s < 0) s += 86400;
    const int h = static_cast<int>(s / 3600), m = static_cast<int>(s / 60 % 60),
              sec = static_cast<int>(s % 60);
    const wxString fraction = decimals > 0 ? FractionText(split.fraction, decimals) : wxString();
    if (days > 0) return wxString::Format("%lldd %02d:%02d:%02d", days, h, m, sec) + fraction;
    if (h == 0) return wxString::Format("%02d:%02d", m, sec) + fraction;
    return wxString::Format("%02d:%02d:%02d", h, m, sec) + fraction;
}

AbsoluteTimeLabel AbsoluteTimeLabelFor(const wxDateTime& start, double seconds, int decimals, bool dayFirst) {
    AbsoluteTimeLabel label;
    if (!start.IsValid()) return label;
    decimals = std::clamp(decimals, 0, 6);
    const SplitSeconds split =
        decimals > 0 ? Split(seconds, decimals) : SplitSeconds{WholeSeconds(seconds), 0};
    const wxDateTime t = start + wxTimeSpan::Seconds(split.whole);
    // The meter's wall clock, held in UTC: no zone or summer time applies.
    label.time = t.Format("%H:%M:%S", wxDateTime::UTC);
    if (decimals > 0) label.time += FractionText(split.fraction, decimals);
    label.date = dayFirst ? wxString::Format("%d.%d.%d.", t.GetDay(wxDateTime::UTC),
                                             static_cast<int>(t.GetMonth(wxDateTime::UTC)) + 1,
                                             t.GetYear(wxDateTime::UTC))
                          : t.Format("%d\\%m\\%y", wxDateTime::UTC);
    return label;
}
