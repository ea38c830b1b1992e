/*
 * Shows an archive's sites, the chosen site's records and their trend chart, and lets the user
 * open records, move them to another site or save the chart. Data flows one way: Reload fills
 * m_sites and the site list, then calls ChooseSite, which fills m_records, m_trend, the record
 * list and the chart. Rows match vector positions, so a list row serves as an index into m_sites
 * or m_records. The dialog keeps no store open between actions; OpenStore supplies one for each
 * read, load or move.
 */
#include "window/dialogs/archive_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/textdlg.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "chartkit/mp_window.h"
#include "drawing/chart_export.h"
#include "drawing/trend_chart.h"
#include "presentation/archive_view_texts.h"
#include "records/flow_units.h"

namespace {
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

wxListCtrl* MakeList(wxWindow* parent, const wxString* titles, int count, long style) {
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(480, 160)),
                                wxLC_REPORT | style);
    for (int col = 0; col < count; ++col) list->InsertColumn(col, titles[col], wxLIST_FORMAT_LEFT, -2);
    return list;
}

void FitColumns(wxListCtrl* list) {
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        list->SetColumnWidth(col, wxLIST_AUTOSIZE_USEHEADER);
    }
}

std::optional<double> InUnit(std::optional<double> lpm, int flowUnit) {
    if (!lpm) return lpm;
    return FlowInUnit(*lpm, 0, flowUnit);
}
} // namespace

ArchiveDialog::ArchiveDialog(wxWindow* parent, std::string archivePath, int flowUnit)
    : wxDialog(parent, wxID_ANY, kArchiveViewTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_path(std::move(archivePath)), m_flowUnit(flowUnit) {
    const auto siteTitles = ArchiveSiteColumnTitles();
    const auto recordTitles = ArchiveRecordColumnTitles();
    // One site's records are shown at a time, so this list takes a single selection; the record
    // list has no such limit, and several records can be opened or moved together.
    siteList = MakeList(this, siteTitles.data(), static_cast<int>(siteTitles.size()), wxLC_SINGLE_SEL);
    recordList = MakeList(this, recordTitles.data(), static_cast<int>(recordTitles.size()), 0);
    openButton = new wxButton(this, wxID_ANY, kOpenRecordsButton);
    pictureButton = new wxButton(this, wxID_ANY, kSaveTrendPictureButton);
    moveButton = new wxButton(this, wxID_ANY, kMoveRecordsButton);
    trendChart = new mpWindow(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(1120, 360)));
    m_layers = std::make_unique<TrendChartLayers>(*trendChart);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // The sites' six columns are the wider share.
    lists->Add(siteList, 6, wxEXPAND | wxRIGHT, FromDIP(6));
    lists->Add(recordList, 5, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(openButton, 0, wxRIGHT, FromDIP(6));
    buttons->Add(pictureButton, 0, wxRIGHT, FromDIP(6));
    buttons->Add(moveButton);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 0, wxEXPAND | wxALL, FromDIP(8));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    top->Add(trendChart, 1, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(top);

    siteList->Bind(wxEVT_LIST_ITEM_SELECTED, &ArchiveDialog::OnSiteSelected, this);
    recordList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OpenSelectedRecords(); });
    openButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenSelectedRecords(); });
    pictureButton->Bind(wxEVT_BUTTON, &ArchiveDialog::OnSavePicture, this);
    moveButton->Bind(wxEVT_BUTTON, &ArchiveDialog::OnMoveRecords, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    // wxDialog answers a close by acting as Cancel, which merely hides a modeless window; Destroy
    // frees it and its children.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Comes last because Reload and ChooseSite use the lists, the buttons and m_layers.
    Reload();
}

// Defined here because the header only declares TrendChartLayers, and unique_ptr needs the whole
// type to delete it. The layers were built on the chart and go first: wxWidgets deletes child
// windows later, in the base class's destructor.
ArchiveDialog::~ArchiveDialog() { m_layers.reset(); }

std::unique_ptr<ArchiveStore> ArchiveDialog::OpenStore() {
    std::string problem;
    // Looking never makes an archive: a missing one lists nothing.
    std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(m_path, false, problem);
    if (!store) wxLogError("%s", Utf8(problem));
    return store;
}

// The chosen site is remembered by name, copied before m_sites is cleared, because rows may shift
// between reads. With A, B and B chosen, a new site listed between them moves B to row 2, where it
// is found again. If B is gone, row 0 is chosen; with no sites, ChooseSite(-1) empties the rest.
void ArchiveDialog::Reload() {
    const std::string chosen = m_site >= 0 ? m_sites[m_site].site : std::string();
    m_sites.clear();
    siteList->DeleteAllItems();
    if (const auto store = OpenStore()) {
        const StoreProblem problem = SiteSummaries(*store, m_sites);
        if (!problem.empty()) wxLogError("%s", Utf8(problem));
    }
    int again = -1;
    for (std::size_t i = 0; i < m_sites.size(); ++i) {
        const SiteSummary& s = m_sites[i];
        const long row = siteList->InsertItem(static_cast<long>(i), Utf8(s.site));
        siteList->SetItem(row, 1, wxString::Format("%lld", static_cast<long long>(s.records)));
        siteList->SetItem(row, 2, ArchiveDayText(s.firstNight));
        siteList->SetItem(row, 3, ArchiveDayText(s.lastNight));
        siteList->SetItem(row, 4, ArchiveFlowText(InUnit(s.lastMnf, m_flowUnit), m_flowUnit));
        siteList->SetItem(row, 5, wxString::Format("%lld", static_cast<long long>(s.flagged)));
        if (s.site == chosen) again = static_cast<int>(i);
    }
    FitColumns(siteList);
    m_site = -1;
    ChooseSite(again >= 0 ? again : (m_sites.empty() ? -1 : 0));
}

// A row outside m_sites becomes -1, which means no site. The old site's data is cleared before
// anything is read, so a failed read cannot leave its records under the new site.
void ArchiveDialog::ChooseSite(int row) {
    m_records.clear();
    m_trend.clear();
    recordList->DeleteAllItems();
    m_site = row >= 0 && row < static_cast<int>(m_sites.size()) ? row : -1;
    if (m_site >= 0) {
        // Setting the state sends a selected event to OnSiteSelected. m_site already holds the new
        // row by then, so the handler does nothing and the site is not read twice.
        if (siteList->GetItemState(m_site, wxLIST_STATE_SELECTED) == 0)
            siteList->SetItemState(m_site, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (const auto store = OpenStore()) {
            const std::string& site = m_sites[m_site].site;
            StoreProblem problem = SiteRecordList(*store, site, m_records);
            if (problem.empty())
                problem = SiteTrend(*store, site, m_flowUnit, std::nullopt, std::nullopt, m_trend);
            if (!problem.empty()) wxLogError("%s", Utf8(problem));
        }
    }
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const ArchivedRecord& r = m_records[i];
        const long item = recordList->InsertItem(static_cast<long>(i), Utf8(r.title));
        recordList->SetItem(item, 1, Utf8(r.dateText));
        recordList->SetItem(item, 2, wxString::Format("%d", r.serial));
        recordList->SetItem(item, 3, wxString::Format("%lld", static_cast<long long>(r.sampleCount)));
        // Dividing by 1000.0 keeps the fraction of a second: 2500 ms shows as 2.5. FromCDouble
        // writes a decimal point whatever the locale.
        recordList->SetItem(item, 4, wxString::FromCDouble(r.intervalMs / 1000.0));
    }
    FitColumns(recordList);
    openButton->Enable(!m_records.empty());
    moveButton->Enable(!m_records.empty());
    pictureButton->Enable(m_site >= 0);
    // Called with an empty trend too, so the chart is told when there is nothing to draw.
    m_layers->Show(m_trend, m_flowUnit);
}

void ArchiveDialog::OnSiteSelected(wxListEvent& event) {
    if (event.GetIndex() != m_site) ChooseSite(static_cast<int>(event.GetIndex()));
}

std::vector<std::int64_t> ArchiveDialog::SelectedRecordIds() const {
    std::vector<std::int64_t> ids;
    // GetNextItem takes -1 to start before the first row and returns -1 when no selected row is
    // left.
    for (long row = recordList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = recordList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (row < static_cast<long>(m_records.size())) ids.push_back(m_records[row].id);
    if (ids.empty())
        for (const ArchivedRecord& r : m_records) ids.push_back(r.id);
    return ids;
}

// Records move one at a time, and the first failure ends the loop without undoing earlier moves.
// With ids 4, 7 and 9 and a failure on 7, 4 has moved, 9 is not tried and the result is true.
// Reload runs either way to show what the archive now holds.
bool ArchiveDialog::MoveSelectedRecords(const std::string& site) {
    const std::vector<std::int64_t> ids = SelectedRecordIds();
    if (ids.empty()) return false;
    const auto store = OpenStore();
    if (!store) return false;
    bool moved = false;
    for (const std::int64_t id : ids) {
        const StoreProblem problem = MoveRecordToSite(*store, id, site);
        if (!problem.empty()) {
            wxLogError("%s", Utf8(problem));
            break;
        }
        moved = true;
    }
    Reload();
    return moved;
}

void ArchiveDialog::OnMoveRecords(wxCommandEvent&) {
    const wxString current = m_site >= 0 ? Utf8(m_sites[m_site].site) : wxString();
    wxTextEntryDialog ask(this, kMoveSitePrompt, kSiteQuestionCaption, current);
    if (ask.ShowModal() != wxID_OK) return;
    // Trim cuts the right end and Trim(false) the left, so an answer of blanks counts as empty.
    const wxString site = ask.GetValue().Trim().Trim(false);
    if (site.empty() || site == current) return;
    MoveSelectedRecords(site.utf8_string());
}

// A load problem returns before the callback, so a partly filled result is not handed on. The
// callback is tested first because calling an empty std::function throws.
void ArchiveDialog::OpenSelectedRecords() {
    const std::vector<std::int64_t> ids = SelectedRecordIds();
    if (ids.empty()) return;
    const auto store = OpenStore();
    if (!store) return;
    std::vector<Storage> loaded;
    const StoreProblem problem = LoadArchivedRecords(*store, ids, loaded);
    if (!problem.empty()) {
        wxLogError("%s", Utf8(problem));
        return;
    }
    if (onOpenRecords) onOpenRecords(std::move(loaded));
}

// A path whose ending ChartFormatForPath does not accept is written as PNG under the name given.
// The size is the chart's current client area, so it follows the size of the dialog.
bool ArchiveDialog::SaveTrendPicture(const wxString& path) {
    ChartFormat format = ChartFormat::Png;
    if (!ChartFormatForPath(path, format)) format = ChartFormat::Png;
    const ChartExportResult written = WriteChartFile(*trendChart, trendChart->GetClientSize(), format, path);
    if (!written.ok) wxLogError("%s", written.message);
    return written.ok;
}

void ArchiveDialog::OnSavePicture(wxCommandEvent&) {
    wxFileDialog dialog(this, kSaveTrendPictureCaption, wxEmptyString, wxEmptyString, kTrendPictureWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxString path = dialog.GetPath();
    ChartFormat format;
    if (!ChartFormatForPath(path, format)) {
        // The order must match the filters in kTrendPictureWildcard. The name trend with filter
        // index 1 becomes trend.svg; an index outside 0 to 2 gives .png.
        static const char* const extensions[] = {".png", ".svg", ".pdf"};
        const int index = dialog.GetFilterIndex();
        path += extensions[index >= 0 && index < 3 ? index : 0];
    }
    SaveTrendPicture(path);
}
