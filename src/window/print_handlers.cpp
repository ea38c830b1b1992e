// Printing, print preview and saving the chart as a picture, from the main window.
#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "window/main_frame.h"
#include "drawing/chart_export.h"
#include "chartkit/mp_window.h"
#include "drawing/printout.h"
#include "records/file_extension_rule.h"

namespace {

const wxString kPrinterProblem =
    L"Dogodio se problem prilikom pregledavanja.\nMožda vaš trenutni pisač nije ispravno postavljen?";

} // namespace

void MainFrame::OnPrintPreview(wxCommandEvent&) {
    const wxPageSetupDialogData pageSetup = PageSetupSettings(PrintSettings());
    wxPrintDialogData printDialogData = PrintDialogSettings(pageSetup);
    auto* preview = new wxPrintPreview(new MyPrintout(chart, "Prvi", pageSetup),
                                       new MyPrintout(chart, "Drugi", pageSetup), &printDialogData);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox(kPrinterProblem, "Pregledavanje", wxOK);
        return;
    }
    auto* frame =
        new wxPreviewFrame(preview, this, L"Pregled prije ispisa", wxPoint(100, 100), wxSize(600, 650));
    frame->Initialize();
    frame->Show();
}

void MainFrame::OnPrint(wxCommandEvent&) {
    const wxPageSetupDialogData pageSetup = PageSetupSettings(PrintSettings());
    wxPrintDialogData printDialogData = PrintDialogSettings(pageSetup);
    wxPrinter printer(&printDialogData);
    MyPrintout printout(chart, "Ispisivanje", pageSetup);
    if (!printer.Print(this, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox(kPrinterProblem, "Ispisivanje", wxOK);
}

void MainFrame::OnSavePicture(wxCommandEvent&) {
    // The picture is taken before the dialog covers the chart. It is drawn
    // as the window paints itself rather than read back from the screen,
    // which would also copy whatever covers the window or lies off screen.
    chart->UpdateAll();
    const wxSize size(std::max(1, chart->GetScrX()), std::max(1, chart->GetScrY()));
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC memory(bitmap);
        chart->RenderTo(memory, size);
    }

    // PNG first: smaller, and what documents and mail take.
    wxFileDialog dialog(this, L"Spremiti kao…", DialogFolder(), wxEmptyString,
                        "PNG (*.png)|*.png|Slike (*.bmp)|*.bmp", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxString path = dialog.GetPath();
    ChartFormat format;
    if (!ChartFormatForPath(path, format) || (format != ChartFormat::Bmp && format != ChartFormat::Png)) {
        // No picture extension typed: the chosen file type decides and names it.
        format = dialog.GetFilterIndex() == 0 ? ChartFormat::Png : ChartFormat::Bmp;
        path = PathWithExtension(path, format == ChartFormat::Png ? ".png" : ".bmp");
    }
    const ChartExportResult result = WriteBitmapFile(bitmap, format, path);
    if (!result.ok) wxLogError(L"Slika nije spremljena: %s: %s.", path, result.message);
}
