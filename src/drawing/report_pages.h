#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/cmndata.h>
#include <wx/print.h>

#include "report/field_report.h"

class mpWindow;
class RecordChart;
class TrendChart;

// The field report's pages drawn on any device context whose logical unit
// is one screen pixel at its size on the screen (printer, preview, PDF):
// the heading, the chart as the window draws it, the tables, a footer; and
// last, when the report has one, the page of a site's trend.
class ReportPages {
public:
    ReportPages(FieldReport report, mpWindow& chart);
    // Pages that keep their own chart (a print preview outlives its command).
    ReportPages(FieldReport report, std::shared_ptr<const RecordChart> chart);
    ~ReportPages();

    // Measures the texts on dc and divides the tables among the pages of
    // the margins' rectangle area.
    void Layout(wxDC& dc, const wxRect& area);
    bool LaidOut() const { return !m_pages.empty(); }
    int PageCount() const { return static_cast<int>(m_pages.size()) + (m_trendChart ? 1 : 0); }
    // page counts from 1. Layout must have run.
    void DrawPage(wxDC& dc, int page, const wxRect& area);

    const FieldReport& Report() const { return m_report; }

private:
    int DrawFirstPageTop(wxDC& dc, const wxRect& area, bool draw);
    void DrawSlice(wxDC& dc, const TableSlice& slice, const wxRect& area, int& y);
    void DrawFooter(wxDC& dc, int page, const wxRect& area);
    void DrawTrendPage(wxDC& dc, const wxRect& area);

    FieldReport m_report;
    std::shared_ptr<const RecordChart> m_ownChart;
    mpWindow& m_chart;
    std::unique_ptr<TrendChart> m_trendChart; // when the report has a trend page
    std::vector<ReportPage> m_pages;
    int m_line = 16;   // one table line
    int m_footer = 24; // room kept for the footer
};

// The report as an A4 PDF with 15 mm margins: real text, fonts embedded.
bool RenderReportPdf(ReportPages& pages, std::string& bytes, wxString& reason);

// The whole road for one record shown on chart: its report, as PDF bytes,
// ending with the page of a site's trend when one is given.
bool RenderFieldReport(const Storage& record, mpWindow& chart, const AnalysisOptions& options,
                       const ReportSource& source, std::string& bytes, wxString& reason,
                       std::optional<ReportTrend> trend = std::nullopt);

// The same pages through the print framework (print and preview).
class ReportPrintout : public wxPrintout {
public:
    ReportPrintout(std::shared_ptr<ReportPages> pages, const wxString& title,
                   const wxPageSetupDialogData& pageSetup);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    std::shared_ptr<ReportPages> m_pages;
    wxPageSetupDialogData m_pageSetup;
};
