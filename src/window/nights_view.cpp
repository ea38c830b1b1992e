/*
 * Draws the night curves of one record, together with those of other ticked records, and saves the
 * picture. The constructor lists the other records once and remembers their row numbers;
 * RebuildCurves then asks for the records again and fills m_curves, at the start and after each
 * tick. Painting and saving both read m_curves and compute no curves themselves, so a saved
 * picture shows the same curves as the window.
 */
#include "window/nights_view.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "drawing/nights_picture.h"
#include "presentation/nights_texts.h"

namespace {

wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

} // namespace

// The picture panel and the check list must exist before RebuildCurves, which reads the ticks and
// refreshes the panel, so that call comes last.
NightsView::NightsView(wxWindow* parent, std::function<const std::vector<Storage>*()> records, int shown,
                       const AnalysisOptions& options)
    : wxFrame(parent, wxID_ANY, Text(nights_texts::kViewTitle), wxDefaultPosition, wxSize(1000, 560),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_records(std::move(records)), m_shown(shown), m_options(options) {
    auto* panel = new wxPanel(this);
    m_picture = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(760, 480));
    // wxAutoBufferedPaintDC needs this background style on the window it paints; wxWidgets asserts
    // without it.
    m_picture->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_picture->Bind(wxEVT_PAINT, &NightsView::OnPaintPicture, this);
    // The picture is drawn to fit the panel, so a new size calls for a full repaint, not just of
    // the strip uncovered. Skip lets the usual size handling go on.
    m_picture->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_picture->Refresh();
        event.Skip();
    });

    wxArrayString names;
    if (const std::vector<Storage>* all = m_records()) {
        for (std::size_t row = 0; row < all->size(); ++row) {
            // The shown record has no entry, so entry numbers and row numbers differ, and m_rows
            // joins them. With three records and row 1 shown, entries 0 and 1 stand for rows 0 and
            // 2.
            if (static_cast<int>(row) == m_shown) continue;
            const Storage& record = (*all)[row];
            names.Add(record.GetTitle() + " " + record.GetDateTimeText());
            m_rows.push_back(static_cast<int>(row));
        }
    }
    m_others = new wxCheckListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(220, -1), names);
    m_others->Bind(wxEVT_CHECKLISTBOX, &NightsView::OnTick, this);
    auto* save = new wxButton(panel, wxID_ANY, Text(nights_texts::kSavePicture));
    save->Bind(wxEVT_BUTTON, &NightsView::OnSave, this);

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(panel, wxID_ANY, Text(nights_texts::kOtherRecords)), 0, wxBOTTOM, 4);
    side->Add(m_others, 1, wxEXPAND | wxBOTTOM, 8);
    side->Add(save, 0, wxALIGN_RIGHT);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_picture, 1, wxEXPAND | wxALL, 8);
    row->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    panel->SetSizer(row);
    auto* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(frame);
    RebuildCurves();
}

// Starts from empty curves each time, so a record whose tick was removed drops out. The shown
// record comes first, then the ticked ones in list order.
void NightsView::RebuildCurves() {
    m_curves = NightCurves{};
    const std::vector<Storage>* all = m_records();
    const auto count = all ? static_cast<int>(all->size()) : 0;
    // With other records the names carry the title, so that equal dates differ.
    bool others = false;
    // The ticks are read before any curve is made, because the shown record's names depend on them
    // too.
    for (unsigned k = 0; k < m_rows.size(); ++k) others = others || m_others->IsChecked(k);
    if (m_shown >= 0 && m_shown < count)
        m_curves = RecordNightCurves((*all)[static_cast<std::size_t>(m_shown)], m_options, others);
    for (unsigned k = 0; k < m_rows.size(); ++k) {
        // A record deleted since the list was made is left out.
        if (!m_others->IsChecked(k) || m_rows[k] >= count) continue;
        AddNightCurves(m_curves,
                       RecordNightCurves((*all)[static_cast<std::size_t>(m_rows[k])], m_options, true));
    }
    m_picture->Refresh();
}

// The format follows from the path's extension. BMP is a known chart format but is refused here,
// like an unknown extension. The panel's present size goes to the writer, and a failure is
// returned as text for the caller to show.
Outcome NightsView::SavePicture(const wxString& path) const {
    ChartFormat format = ChartFormat::Png;
    if (!ChartFormatForPath(path, format) || format == ChartFormat::Bmp)
        return {false, wxString::Format(Text(nights_texts::kCannotSave), path, "PNG, SVG, PDF")};
    const ChartExportResult written = WriteNightsPicture(m_curves, m_picture->GetClientSize(), format, path);
    if (!written.ok) return {false, wxString::Format(Text(nights_texts::kCannotSave), path, written.message)};
    return {true, wxString()};
}

void NightsView::OnTick(wxCommandEvent&) { RebuildCurves(); }

void NightsView::OnSave(wxCommandEvent&) {
    wxFileDialog dialog(this, Text(nights_texts::kSaveTitle), wxString(), "noci.png",
                        Text(nights_texts::kSaveWildcard), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxString path = dialog.GetPath();
    // A name without the type's extension gets the one of the type chosen.
    static const char* const kExtensions[] = {"png", "svg", "pdf"};
    ChartFormat format = ChartFormat::Png;
    const int type = dialog.GetFilterIndex();
    // kExtensions is indexed by the dialog's file type, so its order must match the wildcard's.
    // "noci" with the second type chosen becomes "noci.svg". A recognised extension is left alone,
    // even .bmp, which SavePicture then refuses.
    if (!ChartFormatForPath(path, format) && type >= 0 && type < 3) path += wxString(".") + kExtensions[type];
    const Outcome saved = SavePicture(path);
    if (!saved.ok) wxMessageBox(saved.message, Text(nights_texts::kViewTitle), wxOK | wxICON_ERROR, this);
}

void NightsView::OnPaintPicture(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(m_picture);
    DrawNightsPicture(dc, m_picture->GetClientSize(), m_curves);
}
