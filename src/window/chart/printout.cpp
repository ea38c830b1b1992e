/*
 * Prints the chart on one page and prepares the settings for doing so. OnPrintPage asks
 * LayoutChartOnPage for a scale and origin, draws the chart with them, then sets the coordinates
 * back for the heading. The settings build on each other: print data goes into the page setup,
 * whose print data goes into the print dialog.
 */
#include "window/chart/printout.h"

#include "chartkit/mp_window.h"
#include "presentation/print_layout.h"

const wxString MyPrintout::kHeading = "Quorvex Flow Monitoring Software, PMX2";

MyPrintout::MyPrintout(mpWindow* chart, const wxString& title, const wxPageSetupDialogData& pageSetup)
    : wxPrintout(title), m_chart(chart), m_pageSetup(pageSetup) {}

bool MyPrintout::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool MyPrintout::HasPage(int page) {
    return page == 1 || page == 2;
}

void MyPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool MyPrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    const wxSize page = dc->GetSize();
    // A missing chart counts as width 0. The block below uses m_chart unchecked, so it relies on
    // drawsChart being false for that width.
    const PrintLayout layout = LayoutChartOnPage(page.x, page.y, m_chart ? m_chart->GetScrX() : 0);
    if (layout.drawsChart) {
        dc->SetUserScale(layout.scale, layout.scale);
        dc->SetDeviceOrigin(layout.originX, layout.originY);
        m_chart->DrawOnto(*dc);
        dc->SetDeviceOrigin(0, 0);
    }
    // Replaces the chart's user scale, which would otherwise also size and move the heading.
    MapScreenSizeToDevice();
    dc->DrawText(kHeading, 10, 10);
    return true;
}

wxPrintData PrintSettings() {
    wxPrintData data;
    data.SetPaperId(wxPAPER_A4);
    return data;
}

wxPageSetupDialogData PageSetupSettings(const wxPrintData& printData) {
    wxPageSetupDialogData setup(printData);
    setup.SetPaperId(wxPAPER_A4);
    setup.SetMarginTopLeft(wxPoint(15, 15));
    setup.SetMarginBottomRight(wxPoint(15, 15));
    return setup;
}

wxPrintDialogData PrintDialogSettings(const wxPageSetupDialogData& pageSetup) {
    wxPrintDialogData data(pageSetup.GetPrintData());
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    return data;
}
