// Printing, print preview and saving the chart as a picture, from the main window.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "app/main_frame.h"
#include "charts/chart_export.h"
#include "charts/mp_window.h"
#include "charts/printout.h"
#include "records/file_extension_rule.h"

namespace {

const wxString kPrinterProblem =
    L"Dogodio se problem prilikom pregledavanja.\nMožda vaš trenutni pisač nije ispravno postavljen?";

} // namespace

void MainFrame::OnPrintPreview(wxCommandEvent&) {
    const wxPrintData printData = PrintSettings();
    const wxPageSetupDialogData pageSetup = PageSetupSettings(printData);
    wxPrintDialogData printDialogData(pageSetup.GetPrintData());
    // The preview takes ownership of both printouts: the first is drawn on screen, the second is
    // used when the user prints from the preview.
    auto* preview = new wxPrintPreview(new MyPrintout(chart, "Prvi", pageSetup),
                                       new MyPrintout(chart, "Drugi", pageSetup), &printDialogData);
    if (!preview->IsOk()) {
        // No frame owns the preview yet, so it is deleted here, and its two printouts go with it.
        delete preview;
        wxMessageBox(kPrinterProblem, "Pregledavanje", wxOK);
        return;
    }
    auto* frame =
        new wxPreviewFrame(preview, this, L"Pregled prije ispisa", wxPoint(100, 100), wxSize(600, 650));
    // Initialize builds the preview canvas and the control bar, so it has to come before Show.
    frame->Initialize();
    frame->Show();
}

void MainFrame::OnPrint(wxCommandEvent&) {
    const wxPrintData printData = PrintSettings();
    const wxPageSetupDialogData pageSetup = PageSetupSettings(printData);
    wxPrintDialogData printDialogData(pageSetup.GetPrintData());
    wxPrinter printer(&printDialogData);
    // wxPrinter does not take ownership of the printout, so a local object is enough here.
    MyPrintout printout(chart, "Ispisivanje", pageSetup);
    // Print also returns false when the user cancels the dialog; only a real printer error brings
    // up the message.
    if (!printer.Print(this, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox(kPrinterProblem, "Ispisivanje", wxOK);
}

void MainFrame::OnSavePicture(wxCommandEvent&) {
    // The picture is taken before the dialog covers the chart.
    chart->UpdateAll();
    // UpdateAll only queues a repaint. Update carries it out now, so the copy below gets the
    // current picture.
    chart->Update();
    const wxSize size = chart->GetClientSize();
    // A bitmap needs at least one pixel each way, so an empty client area still gives a 1x1
    // picture.
    wxBitmap bitmap(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, 24);
    {
        // The block ends the life of the memory DC, which releases the bitmap before it is
        // written.
        wxClientDC window(chart);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
    }

    wxFileDialog dialog(this, L"Spremiti kao…", wxEmptyString, wxEmptyString,
                        "Slike (*.bmp)|*.bmp|PNG (*.png)|*.png", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxString path = dialog.GetPath();
    ChartFormat format;
    // The format is read only after ChartFormatForPath has succeeded, since it has no value before
    // that. A recognised format other than BMP or PNG is handled like a missing one.
    if (!ChartFormatForPath(path, format) || (format != ChartFormat::Bmp && format != ChartFormat::Png)) {
        // No picture extension typed: the chosen file type decides and names it.
        format = dialog.GetFilterIndex() == 1 ? ChartFormat::Png : ChartFormat::Bmp;
        path = PathWithExtension(path, format == ChartFormat::Png ? ".png" : ".bmp");
    }
    // The outcome comes back as a result, and a failure is logged with the path actually used.
    const ChartExportResult result = WriteBitmapFile(bitmap, format, path);
    if (!result.ok) wxLogError(L"Slika nije spremljena: %s: %s.", path, result.reason);
}
