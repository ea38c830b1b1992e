/*
 * Shows the statistics of one record as six tables in a notebook, with the analysis options as
 * editable text fields. The record is fetched from m_source for each analysis and not kept; what
 * stays is the result in m_analysis, which the tables, the CSV export and the double-click
 * handling all read. FollowRecord reruns the analysis with the options in force, while Recalculate
 * first takes new ones from the fields; both end in FillTables when there is something to show.
 * Table rows and m_analysis entries share their index, and page numbers follow the Page enum, so
 * both orders must be kept.
 */
#include "window/dialogs/statistics_dialog.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/statistics_tables.h"
#include "presentation/display_units.h"
#include "records/atomic_file_writer.h"
#include "window/dialogs/statistics_texts.h"

namespace {

// Starts well above wxID_HIGHEST, so these ids cannot meet the stock ones such as wxID_CANCEL,
// which this dialog also uses.
enum { ID_RECALCULATE = wxID_HIGHEST + 610, ID_SAVE_TABLE, ID_NIGHTS_BOX };

// FromUTF8 gives an empty string when the bytes are not valid UTF-8, so a damaged title or value
// shows as blank.
wxString Utf8(const std::string& s) { return wxString::FromUTF8(s); }

// Used to fill the option fields, whose text ReadFields later parses back with ParseNumber.
wxString Number(double value) { return Utf8(AnalysisNumber(value)); }

// The widths given here, 150 for the first column and 120 for the others, last only until
// FillTables calls FitColumns.
wxListCtrl* NewTable(wxWindow* parent, std::initializer_list<wxString> columns) {
    auto* table = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    int column = 0;
    for (const wxString& title : columns)
        table->AppendColumn(title, wxLIST_FORMAT_LEFT, column++ == 0 ? 150 : 120);
    return table;
}

// Appends at the end, so the n-th call after a clear makes row n. RowSpan and ActivateRow use that
// number as an index into m_analysis: sorting a table or leaving out an entry would make a
// double-click open the wrong event. cells needs at least one element, because the first is read
// unconditionally.
void AddRow(wxListCtrl* table, std::initializer_list<wxString> cells) {
    const long row = table->InsertItem(table->GetItemCount(), *cells.begin());
    int column = 0;
    // The first cell was already set by InsertItem and is skipped. column has been incremented by
    // the time SetItem runs, hence column - 1: the second cell sees 1 > 0, column becomes 2, and
    // the text goes to column 1.
    for (const wxString& cell : cells)
        if (column++ > 0) table->SetItem(row, column - 1, cell);
}

// For example, text "Q" and unit "l/s" give "Q (l/s)".
wxString WithUnit(const wchar_t* text, const wxString& unit) { return wxString(text) + " (" + unit + ")"; }

// The switch has no default, so a compiler with switch warnings on can point out a SummaryItem
// added without a label. A value outside the enumerators gets an empty label.
const wchar_t* SummaryLabel(SummaryItem item) {
    switch (item) {
    case SummaryItem::Start:
        return kStatsRowStart;
    case SummaryItem::Samples:
        return kStatsRowSamples;
    case SummaryItem::Interval:
        return kStatsRowInterval;
    case SummaryItem::Duration:
        return kStatsRowDuration;
    case SummaryItem::FlowMin:
        return kStatsRowFlowMin;
    case SummaryItem::FlowMax:
        return kStatsRowFlowMax;
    case SummaryItem::FlowMean:
        return kStatsRowFlowMean;
    case SummaryItem::PressureMin:
        return kStatsRowPressureMin;
    case SummaryItem::PressureMax:
        return kStatsRowPressureMax;
    case SummaryItem::PressureMean:
        return kStatsRowPressureMean;
    case SummaryItem::Volume:
        return kStatsRowVolume;
    }
    return L"";
}

// Every column as wide as its widest cell or its title, with room for the
// cell's padding: no value is cut.
void FitColumns(wxListCtrl* table) {
    wxClientDC dc(table);
    dc.SetFont(table->GetFont());
    for (int c = 0; c < table->GetColumnCount(); ++c) {
        wxListItem header;
        // The mask tells GetColumn which parts to fetch; without it the title would not be filled
        // in and only the cells would be measured.
        header.SetMask(wxLIST_MASK_TEXT);
        table->GetColumn(c, header);
        // Starting from the title keeps a table without rows readable.
        int widest = dc.GetTextExtent(header.GetText()).x;
        for (long row = 0; row < table->GetItemCount(); ++row)
            widest = std::max(widest, dc.GetTextExtent(table->GetItemText(row, c)).x);
        // The padding is scaled to the display: a widest text of 80 pixels gives a column of 104
        // at 100 % scaling, and 24 counts for more pixels on a denser screen.
        table->SetColumnWidth(c, widest + table->FromDIP(24));
    }
}

// Only the text is in the mask, so the column keeps its width and alignment.
void SetColumnTitle(wxListCtrl* table, int column, const wxString& title) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(title);
    table->SetColumn(column, item);
}

} // namespace

// The lambda holds a reference to the caller's record, not a copy, and never returns null, so this
// form of the dialog does not reach the "record gone" state.
StatisticsDialog::StatisticsDialog(wxWindow* parent, const Storage& record, const AnalysisOptions& options,
                                   bool nightsShown)
    : StatisticsDialog(
          parent, [&record] { return &record; }, options, nightsShown) {}

// source must be callable: FollowRecord already asks it for the record before the constructor
// returns. The callbacks such as onShowSpan are set by the owner afterwards, and nothing in here
// calls them.
StatisticsDialog::StatisticsDialog(wxWindow* parent, RecordSource source, const AnalysisOptions& options,
                                   bool nightsShown)
    : wxDialog(parent, wxID_ANY, kStatsTitle, wxDefaultPosition, wxSize(980, 660),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_source(std::move(source)), m_options(options) {
    auto* top = new wxBoxSizer(wxVERTICAL);

    // Six columns hold three label and field pairs per row, so the 14 fields take five rows, the
    // last with two pairs. The order of the calls below is also the order in which Tab moves
    // through the fields.
    auto* fields = new wxFlexGridSizer(6, 6, 8);
    // control is a reference to the member pointer, so each call both creates the field and stores
    // it in the dialog.
    auto field = [&](const wchar_t* label, wxTextCtrl*& control) {
        fields->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        control = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1));
        fields->Add(control, 0);
    };
    field(kStatsNightLabel, m_night);
    field(kStatsAverageLabel, m_average);
    field(kStatsCoverageLabel, m_coverage);
    field(kStatsNightUseLabel, m_nightUse);
    field(kStatsLowLabel, m_low);
    field(kStatsStepLabel, m_step);
    field(kStatsConnectionsLabel, m_connections);
    field(kStatsPropertiesLabel, m_properties);
    field(kStatsUsePerPropertyLabel, m_usePerProperty);
    field(kStatsMainsLabel, m_mainsKm);
    field(kStatsN1Label, m_n1);
    field(kStatsAzpLabel, m_azpOffset);
    field(kStatsChangeLabel, m_change);
    field(kStatsWithinLabel, m_within);
    top->Add(fields, 0, wxALL, 8);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* recalculate = new wxButton(this, ID_RECALCULATE, kStatsRecalculate);
    // Enter in a field recalculates.
    recalculate->SetDefault();
    row->Add(recalculate, 0, wxRIGHT, 12);
    m_nightsBox = new wxCheckBox(this, ID_NIGHTS_BOX, kStatsShowNights);
    m_nightsBox->SetValue(nightsShown);
    row->Add(m_nightsBox, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxLEFT | wxRIGHT, 8);

    // The tables are children of the notebook, not of the dialog, as wxNotebook requires of its
    // pages. The column positions in these lists are used again as plain numbers in FillTables, so
    // a column inserted here shifts the indexes there.
    m_book = new wxNotebook(this, wxID_ANY);
    m_tables[kSummaryPage] = NewTable(m_book, {kStatsColumnItem, kStatsColumnValue});
    m_tables[kDaysPage] = NewTable(m_book, {kStatsColumnDate, kStatsColumnVolume, kStatsColumnCoverage});
    m_tables[kNightsPage] =
        NewTable(m_book, {kStatsColumnDate, kStatsColumnCoverage, kStatsColumnMnf, kStatsColumnFrom,
                          kStatsColumnPressureAtMnf, kStatsColumnNet, kStatsColumnNdf, kStatsColumnLeakage,
                          kStatsColumnShare, kStatsColumnPerConnection, kStatsColumnPerKm});
    m_tables[kLowPressurePage] =
        NewTable(m_book, {kStatsColumnStart, kStatsColumnDuration, kStatsColumnLowest});
    m_tables[kStepsPage] = NewTable(m_book, {kStatsColumnTime, kStatsColumnStepFrom, kStatsColumnStepTo});
    m_tables[kChangesPage] = NewTable(m_book, {kStatsColumnKind, kStatsColumnStart, kStatsColumnEnd,
                                               kStatsColumnLargest, kStatsColumnTime});
    // A starting width, which remains only while no record has filled the table.
    m_tables[kSummaryPage]->SetColumnWidth(1, 320);
    // Must be in the order of the Page enum. Pages are added in this order, which lets
    // GetSelection be used directly as a Page value here and in the save functions.
    const wchar_t* pages[kPageCount] = {kStatsPageSummary, kStatsPageDays,  kStatsPageNights,
                                        kStatsPageLow,     kStatsPageSteps, kStatsPageChanges};
    for (int p = 0; p < kPageCount; ++p) {
        m_book->AddPage(m_tables[p], pages[p]);
        m_tables[p]->Bind(wxEVT_LIST_ITEM_ACTIVATED, &StatisticsDialog::OnRowActivated, this);
    }
    top->Add(m_book, 1, wxEXPAND | wxALL, 8);

    m_note = new wxStaticText(this, wxID_ANY, wxEmptyString);
    top->Add(m_note, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    top->Add(new wxStaticText(this, wxID_ANY, kStatsDoubleClickHint), 0, wxLEFT | wxRIGHT | wxTOP, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_SAVE_TABLE, kStatsSaveCsv), 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, kStatsClose), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(top);
    // Escape acts as a press of the Close button, and so takes the same way through Close and
    // OnClose as the window's own close box.
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, &StatisticsDialog::OnRecalculate, this, ID_RECALCULATE);
    Bind(wxEVT_BUTTON, &StatisticsDialog::OnSave, this, ID_SAVE_TABLE);
    Bind(wxEVT_CHECKBOX, &StatisticsDialog::OnNightsBox, this, ID_NIGHTS_BOX);
    // Modeless: closing ends it (a hidden dialog would still follow the record).
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &StatisticsDialog::OnClose, this);

    // Options that cannot be used (none are stored so) fall back to the usual ones.
    if (!CheckAnalysisOptions(m_options).empty()) {
        // The flow unit has no field in this dialog, so the caller's choice is carried over while
        // all the other options return to their defaults.
        const int unit = m_options.flowUnitSelection;
        m_options = AnalysisOptions{};
        m_options.flowUnitSelection = unit;
    }
    // Comes after the fallback above, so that the fields show the options the first analysis
    // really uses.
    FillFields();
    FollowRecord();
}

// The record pointer is used only within this call, since the source may return another one, or
// none, the next time. Without a record the old result is cleared, so that a double-click or a
// save cannot act on figures of a record that is gone.
bool StatisticsDialog::Analyse() {
    const Storage* record = m_source();
    if (!record) {
        m_analysis = RecordAnalysis{};
        return false;
    }
    m_analysis = AnalyseRecord(*record, m_options);
    return true;
}

// Uses m_options as they stand; text typed into the fields but not yet confirmed by Recalculate
// has no effect here.
void StatisticsDialog::FollowRecord() {
    const bool has = Analyse();
    // The figures as the tables show them: a live tick that brought nothing
    // new, or a change to another record, leaves the tables (and the row
    // the user chose) alone.
    const std::string shown = has ? m_analysis.title + '\n' + AnalysisJson(m_analysis) : std::string();
    // m_filled matters on the first call: with no record, shown is empty and equals the initial
    // m_shown, and without the flag the dialog would open with neither title nor note settled. The
    // early return leaves the note as it is, too.
    if (m_filled && shown == m_shown) return;
    m_filled = true;
    m_shown = shown;
    SetTitle(has ? wxString(kStatsTitle) + " - " + Utf8(m_analysis.title) : wxString(kStatsTitle));
    if (has) {
        FillTables();
        return;
    }
    for (wxListCtrl* table : m_tables) table->DeleteAllItems();
    m_note->SetLabel(kStatsRecordGone);
    // Takes back the red that Recalculate may have left from an unusable field.
    m_note->SetForegroundColour(GetForegroundColour());
    Layout();
}

// Setting the box from code sends no wxEVT_CHECKBOX, so onNightsShown is not called and an owner
// may call this from its own handler without a loop.
void StatisticsDialog::SetNightsShown(bool shown) { m_nightsBox->SetValue(shown); }

// The options are handed over before Destroy, while the dialog is still whole. Destroy deletes the
// window later, so a dialog that gets closed must have been created with new.
void StatisticsDialog::OnClose(wxCloseEvent&) {
    if (onClosed) onClosed(m_options);
    Destroy();
}

// An option that is not set becomes an empty field, which ReadFields turns back into an unset
// option.
void StatisticsDialog::FillFields() {
    m_night->SetValue(NightWindowText(m_options.nightFromMinute, m_options.nightToMinute));
    m_average->SetValue(wxString::Format("%d", m_options.averageMinutes));
    m_coverage->SetValue(Number(m_options.coveragePercent));
    m_nightUse->SetValue(Number(m_options.nightUse));
    m_low->SetValue(m_options.lowPressure ? Number(*m_options.lowPressure) : wxString());
    m_step->SetValue(m_options.pressureStep ? Number(*m_options.pressureStep) : wxString());
    auto optional = [](const std::optional<double>& value) { return value ? Number(*value) : wxString(); };
    m_n1->SetValue(Number(m_options.n1));
    m_azpOffset->SetValue(optional(m_options.azpOffset));
    m_connections->SetValue(optional(m_options.connections));
    m_properties->SetValue(optional(m_options.properties));
    m_usePerProperty->SetValue(Number(m_options.usePerProperty));
    m_mainsKm->SetValue(optional(m_options.mainsKm));
    m_change->SetValue(optional(m_options.pressureChange));
    m_within->SetValue(Number(m_options.withinS));
}

// Stops at the first problem, in the order of the checks, and returns its text; an empty result
// means that o is complete. After a failure o holds a mix of new and old values, so callers must
// pass a copy and drop it.
wxString StatisticsDialog::ReadFields(AnalysisOptions& o) const {
    auto text = [](wxTextCtrl* field) { return field->GetValue().Strip(wxString::both); };
    auto number = [&](wxTextCtrl* field, double& value) { return ParseNumber(text(field), value); };
    // A window that starts and ends at the same minute has no length and is refused like
    // unreadable text.
    if (!ParseNightWindow(text(m_night).utf8_string(), o.nightFromMinute, o.nightToMinute) ||
        o.nightFromMinute == o.nightToMinute)
        return kStatsBadNight;
    long whole = 0;
    // ToLong accepts only text that is a whole number from end to end, so "15.5" and "15 min"
    // fail. The upper limit, 1440, is the number of minutes in a day.
    if (!text(m_average).ToLong(&whole) || whole < 1 || whole > 1440) return kStatsBadAverage;
    o.averageMinutes = static_cast<int>(whole);
    if (!number(m_coverage, o.coveragePercent)) return kStatsBadNumber + m_coverage->GetValue();
    if (o.coveragePercent < 0 || o.coveragePercent > 100) return kStatsBadCoverage;
    if (!number(m_nightUse, o.nightUse)) return kStatsBadNumber + m_nightUse->GetValue();
    double value = 0;
    o.lowPressure.reset();
    if (!text(m_low).empty()) {
        if (!number(m_low, value)) return kStatsBadNumber + m_low->GetValue();
        o.lowPressure = value;
    }
    o.pressureStep.reset();
    if (!text(m_step).empty()) {
        if (!number(m_step, value)) return kStatsBadNumber + m_step->GetValue();
        if (value <= 0) return kStatsBadStep;
        o.pressureStep = value;
    }
    // Empty: not given.
    auto given = [&](wxTextCtrl* field, std::optional<double>& into) {
        into.reset();
        if (text(field).empty()) return true;
        if (!number(field, value)) return false;
        into = value;
        return true;
    };
    if (!number(m_n1, o.n1)) return kStatsBadNumber + m_n1->GetValue();
    // Written as the negation of the accepted range, so that NaN, for which each comparison is
    // false, is refused as well. The checks for mains length and pressure change use the same
    // form.
    if (!(o.n1 >= 0.5 && o.n1 <= 2.5)) return kStatsBadN1;
    if (!given(m_azpOffset, o.azpOffset)) return kStatsBadNumber + m_azpOffset->GetValue();
    // count points to an optional, so *count is the option and **count its number. Both must be
    // whole and not negative: 0 and 12 pass, -1 and 12.5 do not, since floor(12.5) is 12.
    for (auto [field, count] :
         {std::pair{m_connections, &o.connections}, std::pair{m_properties, &o.properties}}) {
        if (!given(field, *count)) return kStatsBadNumber + field->GetValue();
        if (*count && (**count < 0 || **count != std::floor(**count))) return kStatsBadCount;
    }
    if (!number(m_usePerProperty, o.usePerProperty)) return kStatsBadNumber + m_usePerProperty->GetValue();
    if (o.usePerProperty < 0) return kStatsBadUse;
    if (!given(m_mainsKm, o.mainsKm)) return kStatsBadNumber + m_mainsKm->GetValue();
    if (o.mainsKm && !(*o.mainsKm > 0)) return kStatsBadMains;
    if (!given(m_change, o.pressureChange)) return kStatsBadNumber + m_change->GetValue();
    if (!number(m_within, o.withinS)) return kStatsBadNumber + m_within->GetValue();
    // The time span is checked even when no pressure change is given, because it is not optional
    // and must always be above zero.
    if ((o.pressureChange && !(*o.pressureChange > 0)) || !(o.withinS > 0)) return kStatsBadChange;
    // What is left to refuse: an average longer than the window.
    if (!CheckAnalysisOptions(o).empty()) return kStatsAverageTooLong;
    return {};
}

// Either all the fields are taken over or none: they are read into a copy that replaces m_options
// only once it has passed. The copy starts from m_options so that the flow unit, which no field
// holds, survives.
bool StatisticsDialog::Recalculate() {
    AnalysisOptions o = m_options;
    m_problem = ReadFields(o);
    if (!m_problem.empty()) {
        m_note->SetLabel(m_problem);
        m_note->SetForegroundColour(*wxRED);
        Layout();
        return false;
    }
    // Stored before the record is asked for, so the new options are kept, and reach onClosed, even
    // if there is no record now.
    m_options = o;
    if (!Analyse()) {
        m_note->SetLabel(kStatsRecordGone);
        Layout();
        return false;
    }
    // Keeps FollowRecord's comparison in step, so its next call does not refill the tables with
    // the same figures and lose the selected row.
    m_shown = m_analysis.title + '\n' + AnalysisJson(m_analysis);
    // Done even when the figures are unchanged, because it also replaces a problem shown in the
    // note by an earlier attempt.
    FillTables();
    if (NightsShown() && onNightsShown) onNightsShown(true, m_analysis);
    return true;
}

// Rebuilds the tables and the note from m_analysis, so the selection in each table is lost. Units
// go into the titles and labels rather than the cells, and the titles are written anew each time
// because the flow unit can change between analyses.
void StatisticsDialog::FillTables() {
    const StatisticsTables t = FormatStatistics(m_analysis, m_options, kStatisticsDialogForms);
    const wxString flowUnit = Utf8(t.flowUnit), volumeUnit = Utf8(t.volumeUnit),
                   pressureUnit = Utf8(t.pressureUnit);
    for (wxListCtrl* table : m_tables) table->DeleteAllItems();

    for (const SummaryRow& row : t.summary) {
        const wchar_t* label = SummaryLabel(row.item);
        wxString value = Utf8(row.value);
        // Rows that carry a moment, in row.at, get it after the value: "3.2" with "04:10" becomes
        // "3.2", the word in kStatsAt, then "04:10".
        if (!row.at.empty()) value << " " << kStatsAt << " " << Utf8(row.at);
        AddRow(m_tables[kSummaryPage],
               {row.unit.empty() ? wxString(label) : WithUnit(label, Utf8(row.unit)), value});
    }

    // The numbers are column positions in the lists given to NewTable in the constructor, counted
    // from 0.
    SetColumnTitle(m_tables[kDaysPage], 1, WithUnit(kStatsColumnVolume, volumeUnit));
    SetColumnTitle(m_tables[kNightsPage], 2, WithUnit(kStatsColumnMnf, flowUnit));
    SetColumnTitle(m_tables[kNightsPage], 4, WithUnit(kStatsColumnPressureAtMnf, pressureUnit));
    SetColumnTitle(m_tables[kNightsPage], 5, WithUnit(kStatsColumnNet, flowUnit));
    SetColumnTitle(m_tables[kLowPressurePage], 2, WithUnit(kStatsColumnLowest, pressureUnit));
    SetColumnTitle(m_tables[kStepsPage], 1, WithUnit(kStatsColumnStepFrom, pressureUnit));
    SetColumnTitle(m_tables[kStepsPage], 2, WithUnit(kStatsColumnStepTo, pressureUnit));
    for (const DayRow& d : t.days)
        AddRow(m_tables[kDaysPage], {Utf8(d.date), Utf8(d.volume), Utf8(d.coverage)});
    SetColumnTitle(m_tables[kNightsPage], 7, WithUnit(kStatsColumnLeakage, volumeUnit + kStatsPerDay));
    SetColumnTitle(m_tables[kChangesPage], 3, WithUnit(kStatsColumnLargest, pressureUnit));
    // Set by one or more nights with a negative net flow; the note then explains it once, not per
    // night.
    bool negative = false;
    for (const NightRow& n : t.nights) {
        AddRow(m_tables[kNightsPage],
               {Utf8(n.date), Utf8(n.coverage), n.defined ? Utf8(n.mnf) : wxString(kStatsUndefined),
                Utf8(n.at), Utf8(n.pressure), Utf8(n.net), Utf8(n.ndf), Utf8(n.leakage), Utf8(n.share),
                Utf8(n.perConnection), Utf8(n.perKm)});
        negative = negative || n.netNegative;
    }
    for (const ChangeRow& c : t.changes)
        AddRow(m_tables[kChangesPage], {c.rise ? kStatsRise : kStatsFall, Utf8(c.start), Utf8(c.end),
                                        Utf8(c.largest), Utf8(c.largestAt)});
    for (const LowPressureRow& r : t.lowPressure)
        AddRow(m_tables[kLowPressurePage], {Utf8(r.start), Utf8(r.duration), Utf8(r.lowest)});
    for (const StepRow& s : t.steps) AddRow(m_tables[kStepsPage], {Utf8(s.at), Utf8(s.from), Utf8(s.to)});
    // Must follow both the titles and the rows, since it measures the two.
    for (wxListCtrl* table : m_tables) FitColumns(table);

    // Without a clock the note says so and leaves out the sentences on leakage and N1. Each of the
    // last three parts appears when that analysis was not worked out, and Strip removes the
    // separators left at the end.
    wxString note;
    if (!t.clock) note << kStatsNoClock << "\n";
    if (t.clock) {
        // The dialog's numbers are written with a decimal point, as its fields take them.
        note << (t.azpOffset.empty() ? wxString(kStatsLeakageLogged)
                                     : wxString::Format(kStatsLeakageZone, Utf8(t.azpOffset)))
             << wxString::Format(kStatsN1Is, Utf8(t.n1)) << (t.n1Default ? kStatsN1IsDefault : L"") << ".";
        if (negative) note << " " << kStatsNetNegative;
        note << "\n";
    }
    if (!t.lowPressureComputed) note << kStatsNoLevel << "  ";
    if (!t.stepsComputed) note << kStatsNoStep << "  ";
    if (!t.changesComputed) note << kStatsNoChange;
    m_note->SetLabel(note.Strip(wxString::both));
    m_note->SetForegroundColour(GetForegroundColour());
    // The note can gain or lose lines, and the layout has to give it the new height.
    Layout();
}

bool StatisticsDialog::NightsShown() const { return m_nightsBox->GetValue(); }

wxString StatisticsDialog::GetNoteText() const { return m_note->GetLabel(); }

// Writes from m_analysis and not from the cells, so what is saved does not depend on the dialog's
// number forms or column widths.
bool StatisticsDialog::SaveShownTable(const wxString& path) {
    // In the order of the Page enum, as it is indexed by the selected page. A selection of -1,
    // meaning no page, falls back to the summary.
    static const AnalysisTable kTables[kPageCount] = {AnalysisTable::Summary, AnalysisTable::Days,
                                                      AnalysisTable::Nights,  AnalysisTable::LowPressure,
                                                      AnalysisTable::Steps,   AnalysisTable::Changes};
    const int page = m_book->GetSelection();
    const std::string bytes = AnalysisCsv(m_analysis, kTables[page < 0 ? 0 : page]);
    AtomicFileWriter file(path);
    // The order counts: Commit is reached only after the file was opened and all the bytes were
    // written.
    if (file.IsOpen() && file.Write(bytes) && file.Commit()) return true;
    // The message is passed as an argument to "%s", so a percent sign in the path is not taken for
    // a format.
    wxLogError("%s", wxString(kStatsCannotSave) + path + ": " + file.ErrorText());
    return false;
}

// Summary and day rows have no span. On false, from and to are left untouched, and a row number
// outside the analysis is refused rather than read.
bool StatisticsDialog::RowSpan(int page, long row, double& from, double& to) const {
    // An interval of zero or less would make the margins below vanish or turn negative, so 1
    // stands in.
    const double interval = m_analysis.intervalS > 0 ? m_analysis.intervalS : 1;
    if (page == kNightsPage && row >= 0 && row < static_cast<long>(m_analysis.nights.size())) {
        const NightFlow& n = m_analysis.nights[static_cast<std::size_t>(row)];
        from = n.windowStart;
        to = n.windowEnd;
        return true;
    }
    if (page == kLowPressurePage && row >= 0 && row < static_cast<long>(m_analysis.lowPressure.size())) {
        const LowPressureRun& r = m_analysis.lowPressure[static_cast<std::size_t>(row)];
        // Some time either side, so that the run is seen against what came before and after.
        const double pad = std::max(r.durationS * 0.5, 10 * interval);
        // The run is taken to begin one interval before startT. With an interval of 10, startT
        // 1000 and a duration of 600, pad is max(300, 100) = 300, so the span goes from 690 to
        // 1890.
        from = r.startT - interval - pad;
        to = r.startT - interval + r.durationS + pad;
        return true;
    }
    if (page == kStepsPage && row >= 0 && row < static_cast<long>(m_analysis.pressureSteps.size())) {
        const double t = m_analysis.pressureSteps[static_cast<std::size_t>(row)].t;
        // A step is a single moment, so the width comes from the interval alone: at an interval of
        // 10, a step at 1000 shows 700 to 1300.
        from = t - 30 * interval;
        to = t + 30 * interval;
        return true;
    }
    if (page == kChangesPage && row >= 0 &&
        row < static_cast<long>(m_analysis.pressureChanges.events.size())) {
        const PressureChangeEvent& e = m_analysis.pressureChanges.events[static_cast<std::size_t>(row)];
        // The span that saw the change, and as much again either side.
        const double pad = std::max(m_options.withinS, 10 * interval);
        from = e.startT - pad;
        to = e.endT + pad;
        return true;
    }
    return false;
}

// A night goes to onShowNight when that is set; otherwise it falls through and is shown as a plain
// span, like the events.
void StatisticsDialog::ActivateRow(int page, long row) {
    if (page == kNightsPage && row >= 0 && row < static_cast<long>(m_analysis.nights.size())) {
        if (onShowNight) {
            // Shown on the chart with its MNF marked: the nights box follows.
            m_nightsBox->SetValue(true);
            onShowNight(m_analysis.nights[static_cast<std::size_t>(row)], m_analysis);
            return;
        }
    }
    double from = 0, to = 0;
    if (RowSpan(page, row, from, to) && onShowSpan) onShowSpan(from, to);
}

// One handler serves all six tables; the table that sent the event tells the page.
void StatisticsDialog::OnRowActivated(wxListEvent& event) {
    for (int p = 0; p < kPageCount; ++p)
        if (event.GetEventObject() == m_tables[p]) ActivateRow(p, event.GetIndex());
}

void StatisticsDialog::OnRecalculate(wxCommandEvent&) { Recalculate(); }

void StatisticsDialog::OnNightsBox(wxCommandEvent&) {
    if (onNightsShown) onNightsShown(NightsShown(), m_analysis);
}

// Offers a name made of the record's title and the page, such as the title followed by
// "_noci.csv". The result of SaveShownTable needs no handling here, as it logs its own error.
void StatisticsDialog::OnSave(wxCommandEvent&) {
    // Also in the order of the Page enum.
    static const char* const kNames[kPageCount] = {"sazetak",    "dani",          "noci",
                                                   "niski_tlak", "skokovi_tlaka", "promjene_tlaka"};
    const int page = m_book->GetSelection();
    wxFileDialog dialog(this, kStatsSaveCaption, wxEmptyString,
                        Utf8(m_analysis.title) + "_" + kNames[page < 0 ? 0 : page] + ".csv",
                        "CSV (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    SaveShownTable(dialog.GetPath());
}
