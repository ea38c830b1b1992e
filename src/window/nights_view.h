#pragma once
// "Noći usporedo": the nights of the shown record side by side, with those
// of other records of the workspace the user ticks; the picture can be
// saved as the chart's pictures are. Modeless, beside the main window.
#include <functional>
#include <vector>

#include <wx/frame.h>

#include "analysis/night_curves.h"
#include "records/storage.h"
#include "settings/outcome.h"

class wxCheckListBox;
class wxPanel;

class NightsView : public wxFrame {
public:
    // records: the workspace's records whenever asked; shown: the row drawn first.
    NightsView(wxWindow* parent, std::function<const std::vector<Storage>*()> records, int shown,
               const AnalysisOptions& options);

    const NightCurves& Curves() const { return m_curves; }
    // One entry per other record, in list order.
    wxCheckListBox* OtherRecords() const { return m_others; }
    wxPanel* Picture() const { return m_picture; }
    // The curves again from the shown record and the ticked ones.
    void RebuildCurves();
    // The picture as shown, into path (PNG, SVG or PDF by its extension).
    Outcome SavePicture(const wxString& path) const;

private:
    void OnTick(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnPaintPicture(wxPaintEvent& event);

    std::function<const std::vector<Storage>*()> m_records;
    int m_shown;
    AnalysisOptions m_options;
    std::vector<int> m_rows; // the record row of each entry of m_others
    NightCurves m_curves;
    wxCheckListBox* m_others = nullptr;
    wxPanel* m_picture = nullptr;
};
