#include "drawing/printout.h"

#include "chartkit/mp_window.h"
#include "drawing/drawing_font.h"
#include "presentation/print_layout.h"

const wxString MyPrintout::kHeading = "Quorvex Flow Monitoring Software, PMX2";

MyPrintout::MyPrintout(mpWindow* chart, const wxString& title, const wxPageSetupDialogData& pageSetup)
    : wxPrintout(title), m_chart(chart), m_pageSetup(pageSetup) {}

bool MyPrintout::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool MyPrintout::HasPage(int page) { return page == 1 || page == 2; }

void MyPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool MyPrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc || !PrintoutKnowsThePaper(*this)) return false;
    // One logical unit is one screen pixel at its size on the screen, the
    // origin at the top left of the margins: fonts keep their point size on
    // any printer, and nothing lands where a printer cannot print.
    MapScreenSizeToPageMargins(m_pageSetup);
    const wxRect area = GetLogicalPageMarginsRect(m_pageSetup);
    const int headingBottom = DrawPageHeading(*dc, kHeading, area);
    if (m_chart) {
        const ChartPlacement placement =
            PlaceChartInArea(area.x, headingBottom, area.width, area.GetBottom() + 1 - headingBottom,
                             m_chart->GetScrX(), m_chart->GetScrY());
        DrawChartPlaced(*dc, *m_chart, placement);
    }
    return true;
}

bool PrintoutKnowsThePaper(const wxPrintout& printout) {
    // Without them the margins cannot be mapped (a division by zero).
    int widthMM = 0, heightMM = 0, width = 0, height = 0, ppiX = 0, ppiY = 0;
    printout.GetPageSizeMM(&widthMM, &heightMM);
    printout.GetPageSizePixels(&width, &height);
    printout.GetPPIScreen(&ppiX, &ppiY);
    return widthMM > 0 && heightMM > 0 && width > 0 && height > 0 && ppiX > 0 && ppiY > 0;
}

int DrawPageHeading(wxDC& dc, const wxString& heading, const wxRect& area) {
    dc.SetFont(DrawingFont(12, true));
    dc.SetTextForeground(*wxBLACK);
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(heading, &width, &height);
    dc.DrawText(heading, area.x, area.y);
    return area.y + height + height / 2; // half a line to the chart
}

void DrawChartPlaced(wxDC& dc, mpWindow& chart, const ChartPlacement& placement) {
    if (!placement.drawsChart) return;
    // The chart's layers draw around their centre: put that on the placement,
    // in device units, and scale the chart's pixels onto the page.
    double scaleX = 1, scaleY = 1;
    dc.GetUserScale(&scaleX, &scaleY);
    const wxPoint logicalOrigin = dc.GetLogicalOrigin();
    const wxPoint deviceOrigin = dc.GetDeviceOrigin();
    const wxPoint centre = dc.LogicalToDevice(wxRound(placement.centreX), wxRound(placement.centreY));
    dc.SetLogicalOrigin(0, 0);
    dc.SetDeviceOrigin(centre.x, centre.y);
    dc.SetUserScale(scaleX * placement.scale, scaleY * placement.scale);
    chart.DrawOnto(dc);
    dc.SetUserScale(scaleX, scaleY);
    dc.SetDeviceOrigin(deviceOrigin.x, deviceOrigin.y);
    dc.SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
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
