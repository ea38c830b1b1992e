/*
 * Lays out a field report and draws it page by page on a PDF or printer context. Layout measures
 * the fonts, runs the first page's top once without drawing to learn where the tables start, and
 * has PaginateReport cut them into slices; DrawPage then draws the slices of one page and its
 * footer. Layout must come first and with the same area, because drawing reuses the line height,
 * footer height and column blocks it stored. The trend page is not among the slices: PageCount
 * adds it and DrawPage draws it last. RenderReportPdf and ReportPrintout both run this sequence.
 */
#include "drawing/report_pages.h"

#include <algorithm>

#include "chartkit/mp_window.h"
#include "presentation/print_layout.h"
#include "report/report_texts.h"
#include "drawing/chart_export.h"
#include "drawing/drawing_font.h"
#include "drawing/printout.h"
#include "drawing/record_chart.h"
#include "drawing/trend_chart.h"

namespace {

// Lines a table title takes (the title and the space above it), as the
// pagination counts them.
constexpr int kTitleLines = 2;
// The chart takes at most this share of the first page's height.
constexpr double kChartShare = 0.45;
// The trend's chart: drawn at this size, then scaled into at most this share
// of its page's height.
const wxSize kTrendChartSize(900, 520);
constexpr double kTrendChartShare = 0.6;

wxString Text(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

// Room between the columns of an event list that runs side by side.
constexpr int kAcrossGap = 28;
// An event list runs in at most this many columns, and only when it is longer.
constexpr int kMostAcross = 3;
// A list of 12 rows stays in one column; 13 rows is the first length that may be split.
constexpr std::size_t kRowsBeforeAcross = 12;

// Column widths: each column as wide as its widest text, the table never
// wider than width (when width > 0).
std::vector<int> ColumnWidths(wxDC& dc, const ReportTable& table, int width) {
    // Heads are measured in bold and cells in the regular face, as DrawSlice draws them. Cells
    // beyond the number of heads get no width and are not drawn.
    std::vector<int> widths(table.columns.size(), 0);
    const int padding = 16;
    dc.SetFont(DrawingFont(9, true));
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        widths[c] = dc.GetTextExtent(Text(table.columns[c])).x + padding;
    dc.SetFont(DrawingFont(9));
    for (const auto& row : table.rows)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], dc.GetTextExtent(Text(row[c])).x + padding);
    int total = 0;
    for (int w : widths) total += w;
    // Too wide a table shrinks in proportion: 300, 200 and 500 in a width of 800 become 240, 160
    // and 400. Multiplying before dividing matters, as w / total alone would be 0, and rounding
    // down keeps the sum within width.
    if (width > 0 && total > width && total > 0)
        for (int& w : widths) w = w * width / total;
    return widths;
}

} // namespace

ReportPages::ReportPages(FieldReport report, mpWindow& chart) : m_report(std::move(report)), m_chart(chart) {
    // Read from m_report, since the parameter has already been moved from. Building the chart here
    // makes PageCount include the trend page even before Layout.
    if (m_report.trend) {
        m_trendChart =
            std::make_unique<TrendChart>(m_report.trend->nights, m_report.trend->flowUnit, kTrendChartSize);
        // Numbers with a decimal comma, as everywhere in the report.
        m_trendChart->Chart().SetCroatianForms(true);
    }
}

// The delegated constructor stores a reference to the chart window, which the RecordChart owns.
// Keeping the shared pointer afterwards keeps that reference valid for the life of the pages.
ReportPages::ReportPages(FieldReport report, std::shared_ptr<const RecordChart> chart)
    : ReportPages(std::move(report), chart->Chart()) {
    m_ownChart = std::move(chart);
}

// Defined here, where TrendChart is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
ReportPages::~ReportPages() = default;

// Runs twice: Layout calls it with draw false for the height, DrawPage with draw true. Each step
// of y must therefore stay outside the draw conditions, or the tables would start somewhere other
// than where they were paginated. Returns the y of the first table line.
int ReportPages::DrawFirstPageTop(wxDC& dc, const wxRect& area, bool draw) {
    int y = area.y;
    dc.SetTextForeground(*wxBLACK);
    // No SetFont follows, so the title is drawn in whatever font this call leaves selected on dc.
    const int titleHeight = DrawingLineHeight(dc, 16, true);
    if (draw) dc.DrawText(Text(m_report.title), area.x, y);
    y += titleHeight + titleHeight / 3;

    // The facts in two columns: labels, then values.
    dc.SetFont(DrawingFont(10, true));
    int labelWidth = 0;
    for (const auto& [label, value] : m_report.facts)
        labelWidth = std::max(labelWidth, dc.GetTextExtent(Text(label) + ":").x);
    const int factLine = DrawingLineHeight(dc, 10, true) * 5 / 4;
    for (const auto& [label, value] : m_report.facts) {
        if (draw) {
            dc.SetFont(DrawingFont(10, true));
            dc.DrawText(Text(label) + ":", area.x, y);
            dc.SetFont(DrawingFont(10));
            dc.DrawText(Text(value), area.x + labelWidth + 12, y);
        }
        y += factLine;
    }
    y += factLine / 2;

    // The chart is offered the full width and 45 % of the height, 450 of 1000 for example. The
    // height actually placed, not the height offered, moves the tables down.
    const ChartPlacement placement = PlaceChartInArea(area.x, y, area.width, area.height * kChartShare,
                                                      m_chart.GetScrX(), m_chart.GetScrY());
    if (draw) DrawChartPlaced(dc, m_chart, placement);
    return y + static_cast<int>(placement.height) + m_line;
}

void ReportPages::Layout(wxDC& dc, const wxRect& area) {
    // A font that measures nothing must not leave a line of no height.
    m_line = std::max(4, DrawingLineHeight(dc, 9) * 3 / 2);
    // Both heights must be set before DrawFirstPageTop runs below, as its result includes m_line.
    m_footer = std::max(4, DrawingLineHeight(dc, 8) * 2);
    // GetBottom is the last row inside the rectangle, so 1 is added to get the edge: y 57 and
    // height 1000 give 1056, then 1057.
    const int bottom = area.GetBottom() + 1 - m_footer;
    const int firstTop = DrawFirstPageTop(dc, area, false);
    // A long event list runs in as many columns side by side as the width holds.
    for (ReportTable& table : m_report.tables) {
        table.across = 1;
        if (!table.eventList || table.rows.size() <= kRowsBeforeAcross) continue;
        // Width 0 asks for the natural widths, without shrinking. The last block needs no gap
        // after it, so one gap is added on both sides of the division: 200 wide in an area of 680
        // gives 708 / 228, so 3 blocks, which take 656.
        int width = 0;
        for (int w : ColumnWidths(dc, table, 0)) width += w;
        table.across =
            std::clamp((area.width + kAcrossGap) / std::max(1, width + kAcrossGap), 1, kMostAcross);
    }
    // The first page may have no table lines at all when its top fills it; later pages are given
    // at least one.
    m_pages = PaginateReport(m_report, std::max(0, (bottom - firstTop) / m_line),
                             std::max(1, (bottom - area.y) / m_line));
}

// Moves y down in whole table lines so that the next slice follows on. A line added here has to be
// counted in the pagination too, or the last rows would run into the footer.
void ReportPages::DrawSlice(wxDC& dc, const TableSlice& slice, const wxRect& area, int& y) {
    const ReportTable& table = m_report.tables[slice.table];
    dc.SetTextForeground(*wxBLACK);
    const wxString title =
        Text(table.title) + (slice.continued ? wxString(" ") + Text(report_texts::kContinued) : "");
    const int titleHeight = DrawingLineHeight(dc, 11, true);
    // The title sits at the foot of its two lines: with m_line 20 and a title 17 high it starts 18
    // below y and leaves 5 free under it.
    dc.DrawText(title, area.x, y + kTitleLines * m_line - titleHeight - m_line / 4);
    y += kTitleLines * m_line;
    if (!slice.continued && !table.caption.empty()) {
        dc.SetFont(DrawingFont(9));
        dc.DrawText(Text(table.caption), area.x, y);
        y += m_line;
    }
    // A slice with a note has the note in place of column heads and rows.
    if (slice.note) {
        dc.SetFont(DrawingFont(9));
        dc.DrawText(Text(table.note), area.x, y);
        y += m_line;
        y += m_line; // the gap after a table
        return;
    }
    const int across = std::max(1, table.across);
    // The reverse of the sum in Layout: 3 blocks in 680 are 708 / 3 - 28 = 208 wide, and with two
    // gaps they fill 680 again.
    const int blockWidth = across == 1 ? area.width : (area.width + kAcrossGap) / across - kAcrossGap;
    // Measured over the whole table, not just this slice, so the columns keep their places on
    // continued pages.
    const std::vector<int> widths = ColumnWidths(dc, table, blockWidth);
    int tableWidth = 0;
    for (int w : widths) tableWidth += w;
    // Rows run down each block of columns, then on in the next one.
    dc.SetFont(DrawingFont(9, true));
    dc.SetPen(wxPen(*wxBLACK, 1));
    const int lines = RowLines(slice.rowCount, across);
    // A block without rows gets no heads: with 4 rows on 2 lines the third block would start at
    // row 4, which does not exist.
    for (int b = 0; b < across && static_cast<std::size_t>(lines * b) < slice.rowCount; ++b) {
        int x = area.x + b * (blockWidth + kAcrossGap);
        const int left = x;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            dc.DrawText(Text(table.columns[c]), x, y);
            x += widths[c];
        }
        dc.DrawLine(left, y + m_line - m_line / 6, left + tableWidth, y + m_line - m_line / 6);
    }
    y += m_line;
    dc.SetFont(DrawingFont(9));
    for (std::size_t k = 0; k < slice.rowCount; ++k) {
        const int b = static_cast<int>(k) / lines, line = static_cast<int>(k) % lines;
        int x = area.x + b * (blockWidth + kAcrossGap);
        const auto& row = table.rows[slice.firstRow + k];
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            dc.DrawText(Text(row[c]), x, y + line * m_line);
            x += widths[c];
        }
    }
    // The blocks share the same lines, so y moves by lines and not by the number of rows; one more
    // line is the gap after the table.
    y += lines * m_line;
    y += m_line;
}

// Draws within the m_footer band that Layout kept free below the tables, the number flush with the
// right margin.
void ReportPages::DrawFooter(wxDC& dc, int page, const wxRect& area) {
    const int y = area.GetBottom() + 1 - m_footer / 2;
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(area.x, y - m_footer / 4, area.GetRight() + 1, y - m_footer / 4);
    dc.SetFont(DrawingFont(8));
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(Text(m_report.footer), area.x, y);
    const wxString number = wxString::Format(wxString::FromUTF8(report_texts::kPage), page, PageCount());
    dc.DrawText(number, area.GetRight() + 1 - dc.GetTextExtent(number).x, y);
}

// Needs both the trend and its chart; DrawPage comes here only when m_trendChart exists, and the
// constructor makes that only for a report with a trend.
void ReportPages::DrawTrendPage(wxDC& dc, const wxRect& area) {
    const ReportTrend& trend = *m_report.trend;
    int y = area.y;
    dc.SetTextForeground(*wxBLACK);
    const int titleHeight = DrawingLineHeight(dc, 16, true);
    dc.DrawText(Text(trend.title), area.x, y);
    y += titleHeight + titleHeight / 3;
    const int factsHeight = DrawingLineHeight(dc, 10);
    dc.DrawText(Text(trend.facts), area.x, y);
    y += factsHeight * 2;
    mpWindow& chart = m_trendChart->Chart();
    const ChartPlacement placement = PlaceChartInArea(area.x, y, area.width, area.height * kTrendChartShare,
                                                      chart.GetScrX(), chart.GetScrY());
    DrawChartPlaced(dc, chart, placement);
}

void ReportPages::DrawPage(wxDC& dc, int page, const wxRect& area) {
    if (page < 1 || page > PageCount()) return;
    // Must be decided before m_pages is indexed: with two table pages the trend is page 3, and
    // m_pages has no third entry.
    if (m_trendChart && page == PageCount()) {
        DrawTrendPage(dc, area);
        DrawFooter(dc, page, area);
        return;
    }
    int y = page == 1 ? DrawFirstPageTop(dc, area, true) : area.y;
    for (const TableSlice& slice : m_pages[static_cast<std::size_t>(page - 1)]) DrawSlice(dc, slice, area, y);
    DrawFooter(dc, page, area);
}

bool RenderReportPdf(ReportPages& pages, std::string& bytes, wxString& reason) {
    // A4 in points; drawn in screen pixels at 96 an inch, as on a printer.
    constexpr double kWidthPt = 210 / 25.4 * 72, kHeightPt = 297 / 25.4 * 72;
    const double margin = MillimetresToUnits(15, 96);
    // 210 by 297 mm at 96 an inch is 794 by 1123 pixels.
    const wxSize pagePixels(wxRound(210 / 25.4 * 96), wxRound(297 / 25.4 * 96));
    const wxRect area(wxRound(margin), wxRound(margin), wxRound(pagePixels.x - 2 * margin),
                      wxRound(pagePixels.y - 2 * margin));
    return DrawPdfPages(
        kWidthPt, kHeightPt, pagePixels, pages.Report().title.c_str(),
        [&pages, &area](wxDC& dc, int page) {
            // The page count is known only after the texts are measured on the PDF's own context,
            // which first exists inside this callback. The result tells whether another page
            // follows.
            if (page == 1) pages.Layout(dc, area);
            pages.DrawPage(dc, page, area);
            return page < pages.PageCount();
        },
        bytes, reason);
}

bool RenderFieldReport(const Storage& record, mpWindow& chart, const AnalysisOptions& options,
                       const ReportSource& source, std::string& bytes, wxString& reason,
                       std::optional<ReportTrend> trend) {
    FieldReport report = BuildFieldReport(record, options, source);
    // The trend has to be in the report before ReportPages is built, because its constructor
    // decides whether there is a trend page.
    report.trend = std::move(trend);
    ReportPages pages(std::move(report), chart);
    return RenderReportPdf(pages, bytes, reason);
}

ReportPrintout::ReportPrintout(std::shared_ptr<ReportPages> pages, const wxString& title,
                               const wxPageSetupDialogData& pageSetup)
    : wxPrintout(title), m_pages(std::move(pages)), m_pageSetup(pageSetup) {}

// The print framework calls this before it asks for the page range, so the pages are counted here.
// Without a usable context nothing is laid out, and OnPrintPage does it later.
void ReportPrintout::OnPreparePrinting() {
    wxDC* dc = GetDC();
    if (!dc || !PrintoutKnowsThePaper(*this)) return;
    // The mapping comes before Layout, since the texts are measured in the mapped units.
    MapScreenSizeToPageMargins(m_pageSetup);
    m_pages->Layout(*dc, GetLogicalPageMarginsRect(m_pageSetup));
}

// Page 1 counts as present even before a layout, so that the framework still reaches OnPrintPage.
bool ReportPrintout::HasPage(int page) { return page >= 1 && page <= std::max(1, m_pages->PageCount()); }

void ReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = std::max(1, m_pages->PageCount());
}

bool ReportPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !PrintoutKnowsThePaper(*this)) return false;
    MapScreenSizeToPageMargins(m_pageSetup);
    const wxRect area = GetLogicalPageMarginsRect(m_pageSetup);
    // An existing layout is kept, so the page breaks do not move between one page and the next.
    if (!m_pages->LaidOut()) m_pages->Layout(*dc, area);
    m_pages->DrawPage(*dc, page, area);
    return true;
}
