// The download button: every event in the meter's memory into the record list.
#include <memory>

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "meter/meter_download.h"
#include "meter/meter_texts.h"
#include "records/workspace_verify.h"

void MainFrame::DownloadEvents() {
    if (RefuseWhileRecording()) return;
    // Records that exist nowhere else are not replaced without a question.
    if (!ConfirmDiscardUnsaved()) return;

    std::unique_ptr<wxProgressDialog> progress;
    DownloadProgress steps;
    steps.started = [&progress](unsigned n) {
        progress = std::make_unique<wxProgressDialog>(
            L"Učitavanje…",
            wxString::Format(L"Učitavanje %u datoteka iz PMX memorije. Molimo pričekajte... ", n), 100,
            nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        progress->Pulse();
    };
    steps.pulse = [&progress] {
        if (progress) progress->Pulse();
    };
    MeterDownload download = DownloadMeterMemory(usb, gAppSettings, steps);
    if (download.status != DownloadStatus::SettingsReadFailed &&
        download.status != DownloadStatus::FirmwareReadFailed)
        RefreshFlowUnitChecks();
    if (download.ReadFailed()) {
        // The list keeps what it had.
        ReportUsbFailure();
        return;
    }
    if (download.status == DownloadStatus::TableUnusable) {
        wxLogError("%s", DamagedTableText(download.decoded));
        return;
    }

    // Told from what was loaded, before the records move to the list.
    const bool damaged = download.decoded.Damaged();
    const wxString damage =
        damaged ? DamagedTableText(download.decoded) + " " + kDamagedNoEraseText : wxString();
    records = std::move(download.decoded.records);
    shownRecordIndex = -1;
    RefreshRecordList();
    workSaved = false;
    if (damaged) {
        // Shown now, before the user decides about saving.
        wxLogError("%s", damage);
        wxLog::FlushActive();
    }

    wxMessageDialog save(nullptr, L"Spremiti dokumente na računalo?", "Spremiti nove podatke?",
                         wxYES_NO | wxICON_INFORMATION);
    if (save.ShowModal() == wxID_YES) SaveWorkspaceAs();
    // What the table lost may exist only on the meter: no erase is offered.
    if (!workSaved || damaged) return;
    // Erase only what a file on disk is known to hold.
    const wxString problem = WorkspaceReadBackProblem(workspacePath, records, gAppSettings.flowUnit);
    if (!problem.empty()) {
        workSaved = false;
        wxLogError("%s", ReadBackFailedText(workspacePath));
        return;
    }
    ConfirmAndEraseAfterDownload(download);
}

void MainFrame::OnDownload(wxCommandEvent&) { DownloadEvents(); }
