#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "archive/site_archive.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class mpWindow;
class TrendChartLayers;

// "Arhiva mjesta": the archive's sites, the chosen site's records and its
// trend chart. Modeless. It lists without reading a sample; only opening
// records into the workspace loads theirs.
class ArchiveDialog : public wxDialog {
public:
    ArchiveDialog(wxWindow* parent, std::string archivePath, int flowUnit);
    ~ArchiveDialog() override;

    // The chosen records, loaded, to add to the workspace.
    std::function<void(std::vector<Storage>)> onOpenRecords;

    // Reads the sites again (the chosen one stays chosen when still there).
    void Reload();
    // Chooses site row (lists its records and draws its trend).
    void ChooseSite(int row);
    // Opens the selected records (every one of the site when none is selected).
    void OpenSelectedRecords();
    // Puts the selected records (every one of the site when none is
    // selected) under site, their nights recomputed; false when nothing
    // moved (already said to the user).
    bool MoveSelectedRecords(const std::string& site);
    // The trend chart as a picture file; false when it could not be written
    // (already said to the user).
    bool SaveTrendPicture(const wxString& path);

    wxListCtrl* siteList = nullptr;
    wxListCtrl* recordList = nullptr;
    mpWindow* trendChart = nullptr;
    wxButton* openButton = nullptr;
    wxButton* pictureButton = nullptr;
    wxButton* moveButton = nullptr;
    const std::vector<SiteSummary>& Sites() const { return m_sites; }
    const std::vector<ArchivedRecord>& Records() const { return m_records; }
    const std::vector<TrendNight>& Trend() const { return m_trend; }

private:
    // The archive, or none after the problem was shown.
    std::unique_ptr<ArchiveStore> OpenStore();
    void OnSiteSelected(wxListEvent& event);
    void OnSavePicture(wxCommandEvent& event);
    void OnMoveRecords(wxCommandEvent& event);
    std::vector<std::int64_t> SelectedRecordIds() const;

    std::string m_path;
    int m_flowUnit;
    std::vector<SiteSummary> m_sites;
    std::vector<ArchivedRecord> m_records;
    std::vector<TrendNight> m_trend;
    int m_site = -1;
    std::unique_ptr<TrendChartLayers> m_layers;
};
