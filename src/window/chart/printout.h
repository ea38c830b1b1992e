#pragma once
#include <wx/cmndata.h>
#include <wx/print.h>
#include <wx/printdlg.h>

class mpWindow;

// One page: the chart window's layers scaled to the page width, with the
// program's heading in the top left corner.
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
