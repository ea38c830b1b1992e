// The record list: columns, rows, and the handlers of its buttons.
#include <algorithm>
#include <functional>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "presentation/display_units.h"
#include "records/flow_units.h"
#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "window/widgets/pelk_button.h"
#include "presentation/record_list_texts.h"

namespace {
// Every column as wide as its title and its widest text, never narrower
// than it was made.
void FitColumnsToContent(wxListCtrl* list, const int* initialWidths) {
    wxClientDC dc(list);
    // Text widths depend on the font, so the list's font must be set before its columns are
    // fitted.
    dc.SetFont(list->GetFont());
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(col, header);
        int widest = dc.GetTextExtent(header.GetText()).x;
        // The widest text is in pixels. At normal scaling, 90 pixels in a column made 80 wide give
        // 90 + 24 = 114, while 30 pixels leave it at 80.
        for (long row = 0; row < list->GetItemCount(); ++row)
            widest = std::max(widest, dc.GetTextExtent(list->GetItemText(row, col)).x);
        // Room for the cell padding and the header's sort arrow.
        list->SetColumnWidth(col, std::max(initialWidths[col], widest + list->FromDIP(24)));
    }
}
// One width for each column, in column order. FitColumnsToContent reads an entry for every column
// the list has, so a column added to the list needs one here too.
constexpr int kInitialColumnWidths[5] = {80, 80, 80, 80, 150};
} // namespace

void MainFrame::SetUpRecordListColumns() {
    recordList->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    const auto titles = RecordListColumnTitles(gAppSettings.metricUnits, gAppSettings.flowUnit);
    for (int col = 0; col < 5; ++col)
        recordList->InsertColumn(col, titles[col], wxLIST_FORMAT_LEFT, kInitialColumnWidths[col]);
    FitColumnsToContent(recordList, kInitialColumnWidths);
}

// Builds the rows anew in the order of session.records, so that a row number can serve as a record
// index elsewhere. Emptying the list also drops selection and focus; callers that need them set
// them again afterwards.
void MainFrame::RefreshRecordList() {
    // The volume column names the flow unit chosen now.
    wxListItem volumeColumn;
    // The mask limits the change to the column's title.
    volumeColumn.SetMask(wxLIST_MASK_TEXT);
    volumeColumn.SetText(VolumeColumnTitle(gAppSettings.metricUnits, gAppSettings.flowUnit));
    recordList->SetColumn(4, volumeColumn);
    recordList->DeleteAllItems();
    for (size_t i = 0; i < session.records.size(); ++i) {
        const RecordRowTexts row = RecordRow(session.records[i], gAppSettings.flowUnit);
        const long item = recordList->InsertItem(static_cast<long>(i), row.title);
        recordList->SetItem(item, 1, row.date);
        recordList->SetItem(item, 2, row.time);
        recordList->SetItem(item, 3, row.duration);
        recordList->SetItem(item, 4, row.volume);
    }
    FitColumnsToContent(recordList, kInitialColumnWidths);
    RefreshTitle();
    // The records may have moved, changed or gone.
    FollowStatistics();
}

// Gives the record that the list's commands act on, or -1 when no row or several rows are
// selected.
int MainFrame::ActionRecordIndex() const {
    if (recordList->GetSelectedItemCount() != 1) return -1;
    // The one selected row: after a Ctrl-click deselected the other, the
    // focus may sit on a row that is no longer selected.
    const long selected = recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0 || selected >= static_cast<long>(session.records.size())) return -1;
    return static_cast<int>(selected);
}

// Shows a record when it is the only one selected. While several rows are selected the chart is
// left alone, but the buttons are enabled either way.
void MainFrame::OnListSelected(wxListEvent& event) {
    const long index = event.GetIndex();
    if (recordList->GetSelectedItemCount() == 1 && index >= 0 &&
        index < static_cast<long>(session.records.size())) {
        // The filter is switched off in the record, the chart state and the button together,
        // before the record is shown, so the three agree.
        session.records[index].ApplyFilter(false, chartState.filterHalfWidth);
        chartState.filterOn = false;
        filterButton->ShowOn(false);
        ShowRecord(static_cast<int>(index));
    }
    SetListButtonsEnabled(true);
}

void MainFrame::OnListActivated(wxListEvent&) {
    // OnRename does not read its event, so an empty one will do.
    wxCommandEvent rename;
    OnRename(rename);
}

// Ignores a row the list does not have. Selection and focus are set together, since some commands
// go by the one and some by the other.
void MainFrame::ReselectRow(int index) {
    if (index < 0 || index >= recordList->GetItemCount()) return;
    recordList->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    recordList->EnsureVisible(index);
}

// Asks until the text is accepted or the user cancels. A refused text is offered again for
// correction instead of being lost. The caller's text changes only on acceptance, and without a
// problem function anything typed is accepted.
bool MainFrame::EditRecordText(const RecordTextDialog& texts, bool multiLine, wxString& text,
                               const std::function<wxString(const wxString&)>& problem) {
    long style = wxOK | wxCANCEL | wxCENTRE;
    if (multiLine) style |= wxTE_MULTILINE;
    wxString typed = text;
    for (;;) {
        wxTextEntryDialog dialog(this, texts.prompt, texts.caption, typed, style);
        if (dialog.ShowModal() != wxID_OK) return false;
        typed = dialog.GetValue();
        const wxString wrong = problem ? problem(typed) : wxString();
        if (wrong.empty()) break;
        wxMessageBox(wrong, texts.caption, wxOK | wxICON_WARNING, this);
    }
    text = typed;
    return true;
}

// The common path of the text commands: current gives the text to start from, EditRecordText lets
// the user change it, and apply stores it. The list and chart are redrawn only when apply returns
// true, so a cancelled dialog leaves them as they were.
void MainFrame::EditSelectedRecord(const RecordTextDialog& texts, bool multiLine,
                                   const std::function<wxString(const Storage&)>& current,
                                   const std::function<bool(int, const wxString&)>& apply,
                                   const std::function<wxString(const wxString&)>& problem) {
    const int index = ActionRecordIndex();
    if (index < 0) return;
    wxString text = current(session.records[index]);
    if (EditRecordText(texts, multiLine, text, problem) && apply(index, text)) {
        RefreshRecordList();
        ShowRecord(index);
    }
    // Done after a cancel as well as after a change, because a refresh has emptied the list and
    // with it the selection.
    ReselectRow(index);
}

void MainFrame::OnRename(wxCommandEvent&) {
    EditSelectedRecord(
        TitleDialogTexts(), false, [](const Storage& r) { return r.GetTitle(); },
        [this](int i, const wxString& t) { return session.EditText(i, WorkSession::RecordText::Title, t); });
}

void MainFrame::OnAdditionalInformation(wxCommandEvent&) {
    EditSelectedRecord(
        InformationDialogTexts(), false, [](const Storage& r) { return r.GetInformation(); },
        [this](int i, const wxString& t) {
            return session.EditText(i, WorkSession::RecordText::Information, t);
        });
}

void MainFrame::OnNotes(wxCommandEvent&) {
    EditSelectedRecord(
        NotesDialogTexts(), true, [](const Storage& r) { return r.GetNotes(); },
        [this](int i, const wxString& t) { return session.EditText(i, WorkSession::RecordText::Notes, t); });
}

void MainFrame::OnFlowTarget(wxCommandEvent&) {
    // The target is typed in the flow unit chosen and kept in the record's own.
    const int shown = gAppSettings.flowUnit;
    const int index = ActionRecordIndex();
    // EditSelectedRecord makes this check too, but the record is read here before that call.
    if (index < 0) return;
    const Storage& record = session.records[index];
    // The unit named in the prompt must be the one the number is shown in: the chosen unit where
    // the record can be shown in it, otherwise the record's own.
    const int unit = ShownInOtherFlowUnit(record, shown) ? shown : record.GetFlowUnit();
    EditSelectedRecord(
        FlowTargetDialogTexts(unit), false,
        [shown](const Storage& r) {
            // Converts from the record's unit to the shown one; the next function converts back
            // under the same test, so the two must change together.
            double target = r.GetFlowTarget();
            if (ShownInOtherFlowUnit(r, shown)) target = FlowInUnit(target, r.GetFlowUnit(), shown);
            return FlowTargetText(target);
        },
        [this, shown](int i, const wxString& t) {
            // Only the text arrives here, so it is parsed a second time after the check below has
            // accepted it. Returning false leaves the record's target unchanged.
            double value = 0;
            if (!ParseNumber(t, value)) return false;
            if (i >= 0 && i < static_cast<int>(session.records.size()) &&
                ShownInOtherFlowUnit(session.records[i], shown))
                value = FlowInUnit(value, shown, session.records[i].GetFlowUnit());
            return session.SetFlowTarget(i, static_cast<float>(value));
        },
        [](const wxString& t) {
            // An empty answer means the text is a number; any other answer is shown as a warning
            // and the dialog opens again.
            double value = 0;
            return ParseNumber(t, value) ? wxString() : FlowTargetNotANumberText(t);
        });
}

void MainFrame::OnDelete(wxCommandEvent&) {
    const int index = ActionRecordIndex();
    if (!session.Delete(index)) return;
    // The chart keeps its picture; the session moved the shown index.
    RefreshRecordList();
    // The row above the deleted one is selected and the row that moved into its place gets the
    // focus. Deleting row 3 of rows 0 to 4 selects row 2 and focuses the new row 3. Deleting row 0
    // gives both to the new row 0.
    const int above = index > 0 ? index - 1 : 0;
    if (above < recordList->GetItemCount())
        recordList->SetItemState(above, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // After the last row is deleted no row has this index, so only the selection above is set; an
    // emptied list gets neither.
    if (index < recordList->GetItemCount()) {
        recordList->SetItemState(index, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        recordList->EnsureVisible(index);
    }
}
