// The moving-average filter button and its settings dialog.
#include "window/main_frame.h"
#include "window/dialogs/filter_dialog.h"
#include "window/widgets/pelk_button.h"

void MainFrame::OnFilter(wxCommandEvent&) {
    const int index = ActionRecordIndex();
    if (index < 0) return;
    chartState.filterOn = !chartState.filterOn;
    filterButton->ShowOn(chartState.filterOn);
    session.records[index].ApplyFilter(chartState.filterOn, chartState.filterHalfWidth);
    ShowRecord(index);
}

void MainFrame::OnFilterSettings(wxCommandEvent&) {
    FilterDialog dialog(this, chartState.filterHalfWidth);
    if (dialog.ShowModal() != FilterDialog::kOkId) return;
    chartState.filterHalfWidth = dialog.GetHalfWidth();
    const int index = ActionRecordIndex();
    if (index < 0) return;
    // Restore the raw samples, then let the filter button re-apply its state
    // with the new width.
    session.records[index].ApplyFilter(false, chartState.filterHalfWidth);
    chartState.filterOn = !chartState.filterOn;
    wxCommandEvent press;
    OnFilter(press);
}
