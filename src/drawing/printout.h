#pragma once
#include <wx/cmndata.h>
#include <wx/print.h>

#include "presentation/print_layout.h"

class mpWindow;

// One page: the program's heading at the top left of the margins and the
// chart window's layers below it, as wide as the margins allow.
class MyPrintout : public wxPrintout {
public:
    MyPrintout(mpWindow* chart, const wxString& title, const wxPageSetupDialogData& pageSetup);

    bool OnBeginDocument(int startPage, int endPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    static const wxString kHeading;

private:
    mpWindow* m_chart;
    wxPageSetupDialogData m_pageSetup;
};

// Print settings used for every print and preview: A4, 15 mm margins.
wxPrintData PrintSettings();
wxPageSetupDialogData PageSetupSettings(const wxPrintData& printData);
// The one page, also for print frameworks that take the range from here.
wxPrintDialogData PrintDialogSettings(const wxPageSetupDialogData& pageSetup);

// Draws a page heading (12 points) at the top left of area, in the dc's
// current mapping; returns where what follows it may start.
int DrawPageHeading(wxDC& dc, const wxString& heading, const wxRect& area);
// Draws the chart's layers at a placement in the dc's current logical units,
// and gives the dc its mapping back.
void DrawChartPlaced(wxDC& dc, mpWindow& chart, const ChartPlacement& placement);
// Whether the print framework has told the printout its paper: without it
// the margins cannot be mapped (a division by zero).
bool PrintoutKnowsThePaper(const wxPrintout& printout);
