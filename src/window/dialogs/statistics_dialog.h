#pragma once
#include <functional>

#include <wx/dialog.h>

#include "analysis/analysis_format.h"
#include "analysis/record_analysis.h"

class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

// "Statistika zapisa": the shown record's summary, daily volumes, nights with
// their minimum night flow and pressure events, worked out by the same code
// as pmxflow-cli stats, with the options as fields. The record must outlive
// the dialog.
class StatisticsDialog : public wxDialog {
public:
    enum Page { kSummaryPage, kDaysPage, kNightsPage, kLowPressurePage, kStepsPage, kPageCount };

    StatisticsDialog(wxWindow* parent, const Storage& record, const AnalysisOptions& options,
                     bool nightsShown);

    // Double-click on a night or an event: the span of time to show.
    std::function<void(double from, double to)> onShowSpan;
    // The nights check box changed, or the analysis did while it is on.
    std::function<void(bool shown, const RecordAnalysis& analysis)> onNightsShown;

    // Reads the fields and works the analysis out again. False (and the
    // problem shown in the dialog) when a field is not usable.
    bool Recalculate();
    const AnalysisOptions& GetOptions() const { return m_options; }
    const RecordAnalysis& GetAnalysis() const { return m_analysis; }
    bool NightsShown() const;
    // The text the dialog shows under its tables: a wrong field, or what was
    // not worked out and why.
    wxString GetNoteText() const;

    // Writes the table of the page shown as CSV; false with the error logged.
    bool SaveShownTable(const wxString& path);
    // As a double-click on row of page.
    void ActivateRow(int page, long row);

    wxNotebook* GetBook() const { return m_book; }
    wxListCtrl* GetTable(int page) const { return m_tables[page]; }
    wxTextCtrl* GetNightField() const { return m_night; }
    wxTextCtrl* GetAverageField() const { return m_average; }
    wxTextCtrl* GetCoverageField() const { return m_coverage; }
    wxTextCtrl* GetNightUseField() const { return m_nightUse; }
    wxTextCtrl* GetLowPressureField() const { return m_low; }
    wxTextCtrl* GetStepField() const { return m_step; }
    wxCheckBox* GetNightsCheckBox() const { return m_nightsBox; }

    // The span of time a row stands for; false for rows without one.
    bool RowSpan(int page, long row, double& from, double& to) const;

private:
    void FillFields();
    // The fields into o; the problem with them, or empty.
    wxString ReadFields(AnalysisOptions& o) const;
    void FillTables();
    void OnRecalculate(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnNightsBox(wxCommandEvent& event);
    void OnRowActivated(wxListEvent& event);

    const Storage& m_record;
    AnalysisOptions m_options;
    RecordAnalysis m_analysis;
    wxTextCtrl* m_night = nullptr;
    wxTextCtrl* m_average = nullptr;
    wxTextCtrl* m_coverage = nullptr;
    wxTextCtrl* m_nightUse = nullptr;
    wxTextCtrl* m_low = nullptr;
    wxTextCtrl* m_step = nullptr;
    wxCheckBox* m_nightsBox = nullptr;
    wxNotebook* m_book = nullptr;
    wxListCtrl* m_tables[kPageCount] = {};
    wxStaticText* m_note = nullptr;
    wxString m_problem;
};
