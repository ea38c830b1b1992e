#include "presentation/record_list_texts.h"

#include "records/storage.h"

RecordRowTexts RecordRow(const Storage& record) {
    RecordRowTexts row;
    row.title = record.GetTitle();
    const wxString& dateTime = record.GetDateTimeText();
    const int blank = dateTime.Find(' ');
    if (blank == wxNOT_FOUND) {
        row.date = dateTime;
    } else {
        row.date = dateTime.Left(blank);
        row.time = dateTime.Mid(blank + 1);
    }
    const double seconds = record.SampleCount() * static_cast<double>(record.GetSampleIntervalMs()) / 1000.0;
    row.duration = DurationText(static_cast<long>(seconds));
    row.volume = wxString::Format("%.2f", record.TotalVolume());
    return row;
}

wxString DurationText(long seconds) {
    long inDay = seconds % 86400;
    if (inDay < 0) inDay += 86400;
    const long hours = inDay / 3600;
    const long minutes = inDay / 60 % 60;
    const long secs = inDay % 60;
    if (hours >= 1) return wxString::Format("%02ld:%02ld:%02ld", hours, minutes, secs);
    return wxString::Format("%02ld:%02ld", minutes, secs);
}

wxString VolumeColumnTitle(int metricUnits, int flowUnit) {
    if (metricUnits != 1) return "Volumen (G)";
    if (flowUnit == 2) return wxString::FromUTF8("Volume (M³)");
    // Flow units 0, 1 and GPM on a metric meter all accumulate litres.
    return "Volumen (L)";
}

std::array<wxString, 5> RecordListColumnTitles(int metricUnits, int flowUnit) {
    return {"Naslov", "Datum", "Vrijeme", "Trajanje", VolumeColumnTitle(metricUnits, flowUnit)};
}
