#include "charts/time_labels.h"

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
} // namespace

wxString RelativeTimeLabel(double seconds) {
    long long s = WholeSeconds(seconds) % 86400;
    if (s < 0) s += 86400;
    const int h = static_cast<int>(s / 3600), m = static_cast<int>(s / 60 % 60), sec = static_cast<int>(s % 60);
    if (h == 0) return wxString::Format("%02d:%02d", m, sec);
    return wxString::Format("%02d:%02d:%02d", h, m, sec);
}

AbsoluteTimeLabel AbsoluteTimeLabelFor(const wxDateTime& start, double seconds) {
    AbsoluteTimeLabel label;
    if (!start.IsValid()) return label;
    const wxDateTime t = start + wxTimeSpan::Seconds(WholeSeconds(seconds));
    label.time = t.Format("%H:%M:%S");
    label.date = t.Format("%d\\%m\\%y");
    return label;
}
