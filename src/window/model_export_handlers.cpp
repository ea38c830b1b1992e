// The nights of the shown record side by side ("Graf" menu) and the files
// for a hydraulic model of the selected record ("Podaci" menu).
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

#include "analysis/epanet_export.h"
#include "presentation/epanet_window_texts.h"
#include "settings/app_settings.h"
#include "window/dialogs/statistics_texts.h"
#include "window/main_frame.h"
#include "window/nights_view.h"

namespace {

// The text constants are UTF-8 bytes. Read through the system's own encoding, letters outside
// ASCII could come out wrong.
wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

// Turns the reason a pattern could not be made into the sentence that goes into kCannot. The
// default keeps a value without a case of its own from leaving that sentence empty.
wxString PatternProblemText(PatternProblem why) {
    switch (why) {
    case PatternProblem::NoClock:
        return Text(epanet_window_texts::kNoClock);
    case PatternProblem::NoWholeDay:
        return Text(epanet_window_texts::kNoWholeDay);
    case PatternProblem::NoWholeWeek:
        return Text(epanet_window_texts::kNoWholeWeek);
    case PatternProblem::HourWithoutSample:
        return Text(epanet_window_texts::kHourWithoutSample);
    case PatternProblem::NoFlow:
        return Text(epanet_window_texts::kNoFlow);
    case PatternProblem::NoNight:
        return Text(epanet_window_texts::kNoNight);
    default:
        return Text(epanet_window_texts::kOther);
    }
}

} // namespace

void MainFrame::OnNightsSideBySide(wxCommandEvent&) {
    if (!ShownRecord()) {
        wxMessageBox(kStatsNoRecord, "Message", wxOK | wxCENTRE, this);
        return;
    }
    // The night window and averaging of the statistics, in the unit shown.
    AnalysisOptions options = statisticsOptions;
    // The options are a copy, so the unit set here does not reach statisticsOptions.
    options.flowUnitSelection = gAppSettings.flowUnit;
    // An earlier night view goes first, so that nightsView refers to one view at a time.
    if (wxWindow* open = nightsView.get()) open->Destroy();
    // The view gets a function rather than the list itself, so each rebuild sees the records as
    // they are then. The shown index and the options are handed over as values and stay as they
    // are now.
    auto* view = new NightsView(
        this, [this] { return &session.records; }, session.shownRecordIndex, options);
    nightsView = view;
    view->Show();
}

void MainFrame::OnExportEpanet(wxCommandEvent&) {
    // Starting at -1 searches from the first row; the answer is -1 when no row has the focus, and
    // the command then ends without a message. The row number is also the record's index.
    const long index = recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (index < 0 || index >= static_cast<long>(session.records.size())) return;
    const Storage& record = session.records[static_cast<std::size_t>(index)];
    EpanetExportOptions options;
    options.analysis = statisticsOptions;
    options.analysis.flowUnitSelection = gAppSettings.flowUnit;
    // The contents are made before a name is asked for, so a record that cannot give a pattern is
    // reported without a save dialog.
    const EpanetFilesResult made = MakeEpanetFiles(record, options);
    if (!made.ok) {
        wxMessageBox(wxString::Format(Text(epanet_window_texts::kCannot), PatternProblemText(made.pattern)),
                     "Message", wxOK | wxICON_INFORMATION | wxCENTRE, this);
        return;
    }
    wxFileDialog dialog(this, Text(epanet_window_texts::kSaveTitle), DialogFolder(),
                        wxString::FromUTF8(EpanetIdFromTitle(record.GetTitle().utf8_string())) + ".pat",
                        Text(epanet_window_texts::kSaveWildcard), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    // The name chosen, without ".pat", starts the four files' names.
    wxString prefix = dialog.GetPath();
    // Lower is used for the comparison only, and the prefix keeps its own letters: "Model.PAT"
    // becomes "Model". Another ending stays as part of the prefix.
    if (prefix.Lower().EndsWith(".pat")) prefix.RemoveLast(4);
    const Outcome written = WriteEpanetFiles(prefix, made.files, session.workspacePath);
    if (!written.ok) {
        wxMessageBox(wxString::Format(Text(epanet_window_texts::kCannot), written.message), "Message",
                     wxOK | wxICON_INFORMATION | wxCENTRE, this);
        return;
    }
    wxString names;
    // The message lists the bare file names, one to a line, from the same prefix the files were
    // written with.
    for (const wxString& path : EpanetPaths(prefix)) names += wxFileName(path).GetFullName() + "\n";
    wxMessageBox(wxString::Format(Text(epanet_window_texts::kWritten), names), "Message",
                 wxOK | wxICON_INFORMATION | wxCENTRE, this);
}
