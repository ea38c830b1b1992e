// The record list and its buttons, driven through the real window.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "window/widgets/pelk_button.h"

namespace {

// Opens three records chosen for their edges: one without samples, one a second short of an hour,
// and one of exactly an hour whose date text has no blank to split at. They are opened afresh for
// each test, so a test may delete or rename them freely.
class RecordListTest : public MainWindowTest {
protected:
    void SetUp() override {
        Start();
        OpenRecords({MakeRecord("prvi", 0, "5/03/2010 14:31:00"),
                     MakeRecord("drugi", 3599, "6/03/2010 9:05:00"),
                     MakeRecord("treci", 3600, "bez-razmaka")});
        // Borrowed from the frame, so it can be fetched only after Start and must not be used once
        // the frame is gone.
        list = frame->recordList;
    }
    // The mask names the selected state alone, so the row keeps its focus. Events are handled
    // before returning, so a test sees the window after it has reacted.
    void Deselect(long row) {
        list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        gui::PumpEvents(1);
    }
    // Reads the five buttons and the export menu item as one switch. All and none are worked out
    // separately so that a mixture, where both are false, fails the test instead of passing as
    // disabled.
    bool ListButtonsEnabled() {
        const bool all = frame->deleteButton->IsEnabled() && frame->renameButton->IsEnabled() &&
                         frame->informationButton->IsEnabled() && frame->notesButton->IsEnabled() &&
                         frame->flowTargetButton->IsEnabled() && frame->dataMenu->IsEnabled(ID_EXPORT_CSV);
        const bool none = !frame->deleteButton->IsEnabled() && !frame->renameButton->IsEnabled() &&
                          !frame->informationButton->IsEnabled() && !frame->notesButton->IsEnabled() &&
                          !frame->flowTargetButton->IsEnabled() && !frame->dataMenu->IsEnabled(ID_EXPORT_CSV);
        EXPECT_TRUE(all || none) << "the six controls must change together";
        return all;
    }
    // The search starts before the first row, at -1, and gives -1 when no row has the state.
    long Focused() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); }
    // Gives the topmost selected row only; it does not tell whether others are selected as well.
    long FirstSelected() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    wxListCtrl* list = nullptr;
};

TEST_F(RecordListTest, ColumnsAndRows) {
    ASSERT_EQ(list->GetColumnCount(), 5);
    const char* titles[5] = {"Naslov", "Datum", "Vrijeme", "Trajanje", "Volumen (L)"};
    const int widths[5] = {80, 80, 80, 80, 150};
    for (int c = 0; c < 5; ++c) {
        wxListItem column;
        // The mask says which fields GetColumn fills in; without it the text would not be fetched.
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, column);
        EXPECT_EQ(column.GetText(), titles[c]);
        // Made at these widths, widened to their texts.
        EXPECT_GE(list->GetColumnWidth(c), widths[c]);
    }
    ASSERT_EQ(list->GetItemCount(), 3);
    // 3599 samples at one a second read 59:59, and the hours appear only from 3600, as 01:00:00.
    // The date text is split at its blank; without one it all goes under the date and the time
    // stays empty.
    const char* rows[3][5] = {{"prvi", "5/03/2010", "14:31:00", "00:00", "0.00"},
                              {"drugi", "6/03/2010", "9:05:00", "59:59", "3599.00"},
                              {"treci", "bez-razmaka", "", "01:00:00", "3600.00"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(list->GetItemText(r, c), rows[r][c]) << r << "," << c;
}

TEST_F(RecordListTest, ButtonsAndExportFollowTheSelection) {
    EXPECT_FALSE(ListButtonsEnabled());
    SelectRow(1);
    EXPECT_TRUE(ListButtonsEnabled());
    // Selecting a row does more than enable the buttons: it also makes that record the shown one.
    EXPECT_EQ(frame->session.shownRecordIndex, 1);
    Deselect(1);
    EXPECT_FALSE(ListButtonsEnabled());
    // With no row selected there is no record to act on, which is told by -1.
    EXPECT_EQ(frame->ActionRecordIndex(), -1);
}

TEST_F(RecordListTest, RenameToEmptyStoresADash) {
    SelectRow(1);
    // The dialog is modal, so its answer is set up in advance: here an empty text, confirmed.
    wxTEST_DIALOG(Press(frame->renameButton), ExpectTextEntry("", wxID_OK, "Promijeniti naslov"));
    EXPECT_EQ(frame->session.records[1].GetTitle(), "-");
    EXPECT_EQ(list->GetItemText(1, 0), "-");
    EXPECT_FALSE(frame->session.workSaved);
    // The renamed row must stay selected and focused, so that the next button pressed acts on the
    // same record.
    EXPECT_EQ(FirstSelected(), 1);
    EXPECT_EQ(Focused(), 1);
}

TEST_F(RecordListTest, RenameCancelledChangesNothing) {
    SelectRow(0);
    // The text offered differs from the old title, so a rename that ignored the cancel would show.
    wxTEST_DIALOG(Press(frame->renameButton), ExpectTextEntry("novi", wxID_CANCEL));
    EXPECT_EQ(frame->session.records[0].GetTitle(), "prvi");
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(FirstSelected(), 0);
}

TEST_F(RecordListTest, ActivatingARowRenamesIt) {
    SelectRow(2);
    // The activation is built by hand and sent through the list's own handler, with the list as
    // its source, as a double click or Enter would do.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ID_RECORD_LIST);
    activate.SetEventObject(list);
    wxTEST_DIALOG(list->GetEventHandler()->ProcessEvent(activate), ExpectTextEntry(L"Mjerenje č", wxID_OK));
    EXPECT_EQ(frame->session.records[2].GetTitle(), wxString(L"Mjerenje č"));
}

TEST_F(RecordListTest, InformationAndNotes) {
    SelectRow(0);
    wxTEST_DIALOG(Press(frame->informationButton),
                  ExpectTextEntry("Zgrada B", wxID_OK, L"Dodatne informacije"));
    EXPECT_EQ(frame->session.records[0].GetInformation(), "Zgrada B");
    EXPECT_FALSE(frame->session.workSaved);
    wxTEST_DIALOG(Press(frame->notesButton), ExpectDialog<wxTextEntryDialog>([](wxTextEntryDialog* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), wxString(L"Bilješka na grafu"));
                      // The text control is looked for among the dialog's direct children. It must
                      // take several lines, since the note entered below has a line break that has
                      // to arrive in the record.
                      wxTextCtrl* field = nullptr;
                      for (wxWindow* child : dlg->GetChildren())
                          if (auto* text = dynamic_cast<wxTextCtrl*>(child)) field = text;
                      EXPECT_TRUE(field && field->IsMultiLine());
                      dlg->SetValue("red 1\nred 2");
                      return wxID_OK;
                  }));
    EXPECT_EQ(frame->session.records[0].GetNotes(), "red 1\nred 2");
}

TEST_F(RecordListTest, DeleteSelectsAndShowsTheRowAbove) {
    // The chart's series name a record by its title and date.
    const auto chartShows = [this](int index) {
        // The name alone could be new over an old curve, so the number of points is compared too.
        // The three records have 0, 3599 and 3600 samples, so no two can be confused.
        return frame->layers.flowSeries->GetName() == frame->session.records[index].GetTitle() + " " +
                                                          frame->session.records[index].GetDateTimeText() &&
               frame->layers.flowSeries->GetData().Count() ==
                   static_cast<std::size_t>(frame->session.records[index].SampleCount());
    };
    SelectRow(2);
    ASSERT_TRUE(chartShows(2));
    Press(frame->deleteButton);
    ASSERT_EQ(frame->session.records.size(), 2u);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(FirstSelected(), 1);
    EXPECT_FALSE(frame->session.workSaved);
    // The deleted record is off the chart; the shown index names what it shows.
    EXPECT_EQ(frame->session.shownRecordIndex, 1);
    EXPECT_TRUE(chartShows(1));
    // The first row: row 0 (the former second) is selected and focused.
    SelectRow(0);
    // SelectRow keeps other rows selected, and row 1 still is from the first deletion. With two
    // rows selected the delete button would do nothing.
    Deselect(1);
    Press(frame->deleteButton);
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->session.records[0].GetTitle(), "drugi");
    EXPECT_EQ(FirstSelected(), 0);
    EXPECT_EQ(Focused(), 0);
    // The index is 0 before and after the deletion but now means another record, so only the chart
    // check below shows that the curve was replaced.
    EXPECT_EQ(frame->session.shownRecordIndex, 0);
    EXPECT_TRUE(chartShows(0));
}

TEST_F(RecordListTest, DeletingTheOnlyRecordLeavesAnEmptyList) {
    // Replaces the three records of the fixture by a single one.
    OpenRecords({MakeRecord("prvi", 0, "5/03/2010 14:31:00")});
    SelectRow(0);
    EXPECT_EQ(frame->session.shownRecordIndex, 0);
    Press(frame->deleteButton);
    EXPECT_TRUE(frame->session.records.empty());
    EXPECT_EQ(list->GetItemCount(), 0);
    // Nothing left to point at: measuring must not write into another record.
    EXPECT_EQ(frame->session.shownRecordIndex, -1);
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

// Two selected rows give the same -1 as none, so an action on one record cannot pick one of them
// by chance.
TEST_F(RecordListTest, ButtonsNeedExactlyOneSelectedRow) {
    SelectRow(0);
    SelectRow(1);
    EXPECT_EQ(frame->ActionRecordIndex(), -1);
    Press(frame->deleteButton); // two rows selected: nothing happens
    EXPECT_EQ(frame->session.records.size(), 3u);
}

} // namespace
