#pragma once
#include <functional>
#include <string>

#include <wx/dialog.h>

#include "analysis/analysis_format.h"
#include "analysis/record_analysis.h"

class wxCheckBox;
class wxCloseEvent;
class wxListCtrl;
class wxListEvent;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

// "Statistika zapisa": the shown record's summary, daily volumes, nights with
// their minimum night flow and leakage per day, and pressure events, worked out by the same code
// as pmxflow-cli stats, with the options as fields. Modeless: it asks its
// source for the record each time it needs it (the record list may have moved
// or dropped it), and FollowRecord brings it up to date after a change.
class StatisticsDialog : public wxDialog {
public:
    enum Page {
        kSummaryPage,
        kDaysPage,
        kNightsPage,
        kLowPressurePage,
        kStepsPage,
        kChangesPage,
        kPageCount
    };
    // The record to show, or none.
    using RecordSource = std::function<const Storage*()>;

    StatisticsDialog(wxWindow* parent, RecordSource source, const AnalysisOptions& options, bool nightsShown);
    // Always this record, which must outlive the dialog.
    StatisticsDialog(wxWindow* parent, const Storage& record, const AnalysisOptions& options,
                     bool nightsShown);

    // Double-click on an event: the span of time to show.
    std::function<void(double from, double to)> onShowSpan;
    // Double-click on a night: the night to show, of this analysis.
    std::function<void(const NightFlow& night, const RecordAnalysis& analysis)> onShowNight;
    // The nights check box changed, or the analysis did while it is on.
    std::function<void(bool shown, const RecordAnalysis& analysis)> onNightsShown;
    // The dialog is closing, with these options.
    std::function<void(const AnalysisOptions& options)> onClosed;

    // Works the record out again after it changed, or was replaced, moved
    // or deleted; the tables are filled anew only when what they show
    // changed. Without a record the tables are empty and the note says why.
    void FollowRecord();
    bool HasRecord() const { return m_source() != nullptr; }
    void SetNightsShown(bool shown);
    // The unit selection the next analysis names its units by.
    void SetFlowUnitSelection(int unit) { m_options.flowUnitSelection = unit; }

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
    wxTextCtrl* GetN1Field() const { return m_n1; }
    wxTextCtrl* GetAzpOffsetField() const { return m_azpOffset; }
    wxTextCtrl* GetConnectionsField() const { return m_connections; }
    wxTextCtrl* GetPropertiesField() const { return m_properties; }
    wxTextCtrl* GetUsePerPropertyField() const { return m_usePerProperty; }
    wxTextCtrl* GetMainsKmField() const { return m_mainsKm; }
    wxTextCtrl* GetChangeField() const { return m_change; }
    wxTextCtrl* GetWithinField() const { return m_within; }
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

    void OnClose(wxCloseEvent& event);
    // The analysis of the source's record with the options; false without one.
    bool Analyse();

    RecordSource m_source;
    AnalysisOptions m_options;
    RecordAnalysis m_analysis;
    std::string m_shown; // what the tables were filled from, to see whether it changed
    bool m_filled = false;
    wxTextCtrl* m_night = nullptr;
    wxTextCtrl* m_average = nullptr;
    wxTextCtrl* m_coverage = nullptr;
    wxTextCtrl* m_nightUse = nullptr;
    wxTextCtrl* m_low = nullptr;
    wxTextCtrl* m_step = nullptr;
    wxTextCtrl* m_n1 = nullptr;
    wxTextCtrl* m_azpOffset = nullptr;
    wxTextCtrl* m_connections = nullptr;
    wxTextCtrl* m_properties = nullptr;
    wxTextCtrl* m_usePerProperty = nullptr;
    wxTextCtrl* m_mainsKm = nullptr;
    wxTextCtrl* m_change = nullptr;
    wxTextCtrl* m_within = nullptr;
    wxCheckBox* m_nightsBox = nullptr;
    wxNotebook* m_book = nullptr;
    wxListCtrl* m_tables[kPageCount] = {};
    wxStaticText* m_note = nullptr;
    wxString m_problem;
};
