/*
 * Turns a record into the strings of its list row and supplies the column titles and dialog texts
 * that go with it. The row's volume and the volume column's title depend on the flow unit, so both
 * need the same flowUnit to agree.
 */
#include "presentation/record_list_texts.h"

#include "presentation/unit_label_texts.h"
#include "records/flow_units.h"
#include "records/storage.h"

RecordRowTexts RecordRow(const Storage& record, int flowUnit) {
    RecordRowTexts row;
    row.title = record.GetTitle();
    const wxString& dateTime = record.GetDateTimeText();
    const int blank = dateTime.Find(' ');
    // Without a blank the whole text counts as the date and the time stays empty.
    if (blank == wxNOT_FOUND) {
        row.date = dateTime;
    } else {
        row.date = dateTime.Left(blank);
        row.time = dateTime.Mid(blank + 1);
    }
    // Sample count times interval: 130 samples at 500 ms give 65 s, shown as "01:05". The cast
    // below drops any part of a second.
    const double seconds = record.SampleCount() * static_cast<double>(record.GetSampleIntervalMs()) / 1000.0;
    row.duration = DurationText(static_cast<long>(seconds));
    double volume = record.TotalVolume();
    // The total is in the record's own flow unit, so it is converted before rounding to two
    // decimals.
    if (ShownInOtherFlowUnit(record, flowUnit)) volume = VolumeInUnit(volume, record.GetFlowUnit(), flowUnit);
    row.volume = wxString::Format("%.2f", volume);
    return row;
}

wxString DurationText(long seconds) {
    // Hours go on past 24: a logger records for days, and a wrapped day would
    // show a three-day record as "00:00".
    if (seconds < 0) seconds = 0;
    const long hours = seconds / 3600;
    const long minutes = seconds / 60 % 60;
    const long secs = seconds % 60;
    if (hours >= 1) return wxString::Format("%02ld:%02ld:%02ld", hours, minutes, secs);
    return wxString::Format("%02ld:%02ld", minutes, secs);
}

wxString VolumeColumnTitle(int metricUnits, int flowUnit) {
    // Tested first, so a record list in US units names gallons whatever the flow unit.
    if (metricUnits != 1) return "Volumen (G)";
    if (flowUnit == 2) return wxString::FromUTF8("Volume (M³)");
    // Flow units 0, 1 and GPM on a metric meter all accumulate litres.
    return "Volumen (L)";
}

// Same order as the fields of RecordRowTexts.
std::array<wxString, 5> RecordListColumnTitles(int metricUnits, int flowUnit) {
    return {"Naslov", "Datum", "Vrijeme", "Trajanje", VolumeColumnTitle(metricUnits, flowUnit)};
}

RecordTextDialog TitleDialogTexts() { return {L"Promijeniti naslov", L"Naslov zapisa:"}; }

RecordTextDialog InformationDialogTexts() {
    return {L"Dodatne informacije", L"Dodatne informacije o zapisu:"};
}

RecordTextDialog NotesDialogTexts() { return {L"Bilješka na grafu", L"Tekst bilješke prikazane na grafu:"}; }

RecordTextDialog FlowTargetDialogTexts(int flowUnit) {
    // Some unit labels end in a padding blank; stripping it gives "(l/s):".
    return {L"Cilj protoka", L"Cilj protoka (" + FlowUnitLabelText(flowUnit).Strip(wxString::both) + L"):"};
}

wxString FlowTargetText(double target) {
    wxString text = wxString::Format("%.3f", target);
    while (text.EndsWith("0")) text.RemoveLast();
    // The loop stops at the point, so "40.000" becomes "40." and then "40", not "4".
    if (text.EndsWith(".")) text.RemoveLast();
    // A tiny negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
    return text == "-0" ? wxString("0") : text;
}

wxString FlowTargetNotANumberText(const wxString& typed) {
    return L"„" + typed + L"“ nije broj. Upišite cilj protoka brojem, npr. 40 ili 12,5.";
}
