/*
 * Turns the archive's plain values into the column titles, dates, flows and messages of its view,
 * keeping no state between calls. A missing day or flow becomes a dash, and the flow text and axis
 * title both take their unit from FlowUnitLabelText, stripped of blanks.
 */
#include "presentation/archive_view_texts.h"

#include "presentation/unit_label_texts.h"

std::array<wxString, 6> ArchiveSiteColumnTitles() {
    return {L"Mjesto", L"Zapisa", L"Prva noć", L"Zadnja noć", L"Zadnji MNF", L"Označenih noći"};
}

std::array<wxString, 5> ArchiveRecordColumnTitles() {
    return {L"Naslov", L"Početak", L"Brojilo", L"Uzoraka", L"Interval (s)"};
}

wxString ArchiveDayText(std::optional<std::int64_t> day) {
    if (!day) return L"–";
    // Civil date of a day count (proleptic Gregorian), free of time zones.
    std::int64_t z = *day + 719468;
    // Years run from 1 March here, so a leap day comes last and January and February need the year
    // raised by one at the end. Subtracting 146096 makes the division round down for negative z.
    // Day 20174 gives z 739642, era 5, doe 9157, yoe 25, doy 26 and mp 0, hence 27.3.2025.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return wxString::Format("%lld.%lld.%lld.", static_cast<long long>(d), static_cast<long long>(m),
                            static_cast<long long>(y));
}

wxString ArchiveFlowText(std::optional<double> flow, int flowUnit) {
    if (!flow) return L"–";
    // A decimal point whatever the locale, as every number the program shows.
    wxString text = wxString::FromCDouble(*flow, 2);
    return text + " " + FlowUnitLabelText(flowUnit).Strip(wxString::both);
}

wxString RecordsArchivedText(const wxString& site, int added, int alreadyThere) {
    wxString text = wxString::Format(L"Zapisi su u arhivi, mjesto \"%s\": novih %d", site, added);
    if (alreadyThere) text += wxString::Format(L", već arhiviranih %d", alreadyThere);
    return text + ".";
}

wxString TrendAxisTitle(int flowUnit) {
    return L"Noćni protok (" + FlowUnitLabelText(flowUnit).Strip(wxString::both) + ")";
}
