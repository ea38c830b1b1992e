/*
 * Shows one usage tip at a time, starting from a random one, above a row with a check box and two
 * buttons. The constructor pairs texts with pictures and picks m_current; from then on painting
 * reads m_current and the next button advances it and asks for a repaint. The tip is painted
 * straight onto the dialog, not held in controls, so the layout has to leave room for it. A change
 * of the check box is passed to the parent as an event; nothing is stored here beyond the dialog's
 * lifetime.
 */
#include "window/dialogs/tips_dialog.h"

#include <cstdlib>
#include <ctime>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "presentation/tip_text.h"
#include "window/window_colours.h"
#include "resources/pictures.h"

// Because the id carries the check box's state, a handler has to be bound for any id: one bound to
// id 1 alone would miss the box being cleared.
wxDEFINE_EVENT(EVT_SHOW_TIPS_CHANGED, wxCommandEvent);

namespace {
// OK has no entry in the event table: wxDialog handles wxID_OK itself and hides a modeless dialog.
enum { ID_NEXT_TIP = 0, ID_SHOW_AT_STARTUP = 1 };
}

wxBEGIN_EVENT_TABLE(TipsDialog, wxDialog)
    EVT_PAINT(TipsDialog::OnPaint)
    EVT_BUTTON(ID_NEXT_TIP, TipsDialog::OnNextTip)
    EVT_CHECKBOX(ID_SHOW_AT_STARTUP, TipsDialog::OnCheck)
wxEND_EVENT_TABLE()

std::vector<wxString> TipTexts() {
    // The order is tied to the pictures and sizes in the constructor, which match by index: text
    // 4, about opening saved work, goes with open_normal at 50 × 50.
    return {
        L"Očitava i sprema mjerenja uživo sa Aquivectora dok je spojen putem USB-a",
        L"Promijeniti postavke na Aquivectoru za kontrolu podataka koji se snimaju",
        L"Preuzima sva spremljena zbivanja Protoka i Tlaka sa Aquivectora putem USB-a",
        L"Izbrisati sve spremljene podatke s Aquivectora. Ovaj postupak briše memoriju, USB treba biti "
        L"spojen",
        L"Otvoriti prethodno spremljen rad kako bi se provjerili podaci i napravile dodatne preinake",
        L"Pomaknite pokazivač preko ikone i bilješka s pomoći će se automatski pojaviti",
        L"Sprema sliku trenutnog dijagrama. Spremljena slika može biti importirana u MS Word ili Excel "
        L"izvješće",
    };
}

TipsDialog::TipsDialog(wxWindow* parent, bool showAtStartup)
    : wxDialog(parent, wxID_ANY, L"Savjeti za pomoć", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_parent(parent), m_lastValue(showAtStartup) {
    SetBackgroundColour(WindowBackground());

    const std::vector<wxString> texts = TipTexts();
    const wxSize big(70, 70), small(50, 50);
    const char* pictures[7] = {"record_normal", "settings_normal", "download_normal", "erase_normal",
                               "open_normal",   "tip_hover_help",  "camera_normal"};
    // A new tip needs a text, a picture name and a higher count in both the array and this loop.
    for (int i = 0; i < 7; ++i) {
        const wxSize size = (i == 4 || i == 6) ? small : big;
        m_tips.emplace_back(texts[i], pmx::Picture(pictures[i], size));
    }

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Needs the filled list, since the remainder by a size of 0 is undefined; with seven tips the
    // result is 0 to 6.
    m_current = static_cast<unsigned>(std::rand()) % m_tips.size();

    auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxSize(100, 30), 0, wxDefaultValidator,
                            "button");
    m_check = new wxCheckBox(this, ID_SHOW_AT_STARTUP, L"Pokaži savjete prilikom pokretanja",
                             wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
    // Setting the value from code raises no check box event, so the parent isn't notified while
    // the dialog is being built.
    m_check->SetValue(showAtStartup);
    auto* next = new wxButton(this, ID_NEXT_TIP, L"Idući savjet", wxDefaultPosition, wxSize(100, 30), 0,
                              wxDefaultValidator, "button");

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxEmptyString);
    box->Add(m_check, 0, wxLEFT, 10);
    box->Add(next, 0, wxLEFT, 40);
    box->Add(ok, 0, wxLEFT, 10);
    // These controls were created before the static box, their sibling; raising them keeps the box
    // from covering them.
    for (wxWindow* w :
         {static_cast<wxWindow*>(m_check), static_cast<wxWindow*>(next), static_cast<wxWindow*>(ok)})
        w->Raise();
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The 100 pixels on top are the space DrawTip paints in: its lines start at 15, 35, 55 and 75,
    // and a fifth at 95 would run into this row.
    column->Add(box, 0, wxTOP, 100);
    SetSizer(column);
    column->SetSizeHints(this);
    column->Fit(this);
}

void TipsDialog::DrawTip(wxDC& dc) const {
    const Tip& tip = m_tips[m_current];
    if (tip.picture.IsOk()) dc.DrawBitmap(tip.picture, 10, 10, false);
    int y = 15;
    for (const wxString& line : BreakTipText(tip.text)) {
        dc.DrawText(line, 100, y);
        y += 20;
    }
}

void TipsDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawTip(dc);
}

void TipsDialog::OnNextTip(wxCommandEvent&) {
    // Wraps round: after tip 6 comes tip 0.
    m_current = (m_current + 1) % m_tips.size();
    // Erases the background as well, or the new text would be drawn over the old.
    Refresh(true);
}

void TipsDialog::OnCheck(wxCommandEvent&) {
    m_lastValue = m_check->GetValue();
    wxCommandEvent changed(EVT_SHOW_TIPS_CHANGED, m_lastValue ? 1 : 0);
    changed.SetEventObject(this);
    // ProcessEvent runs the parent's handler before it returns, and going through GetEventHandler
    // lets handlers pushed onto the parent see the event too.
    if (m_parent) m_parent->GetEventHandler()->ProcessEvent(changed);
}
