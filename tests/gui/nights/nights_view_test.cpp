// The window's "Noći usporedo" view and "Izvoz za EPANET…", driven as a
// user drives them.
#include <filesystem>

#include <wx/checklst.h>
#include <wx/image.h>

#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "window/nights_view.h"

namespace fs = std::filesystem;

namespace {

// From 2 March 2026 00:00 at one-minute samples; flow 10 + hour, lower by
// `low` from 02:00 to 03:00.
Storage Days(const wxString& title, int samples, float low) {
    Storage r("2/03/2026 00:00:00", 60000, 1, 0, 0, 1);
    r.SetTitle(title);
    r.SetPressureUnit('b');
    float volume = 0;
    for (int i = 1; i <= samples; ++i) {
        const int hour = i % 1440 / 60;
        const float q = 10.0f + hour - (hour == 2 ? low : 0.0f);
        volume += q;
        r.AddSample(i * 60.0f, q, 3.0f, volume);
    }
    return r;
}

class NightsViewTest : public MainWindowTest {};

TEST_F(NightsViewTest, ShowsTheShownRecordsNightsAndAddsTickedRecords) {
    Start();
    OpenRecords({Days("Prije", 3 * 1440, 4), Days("Poslije", 2 * 1440, 8)});
    SelectOnly(0);
    gui::PumpEvents();
    ASSERT_EQ(frame->session.shownRecordIndex, 0);
    Menu(ID_NIGHTS_SIDE_BY_SIDE);
    auto* view = dynamic_cast<NightsView*>(frame->nightsView.get());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    // The night of 5 March starts after the last sample (5 March 00:00).
    ASSERT_EQ(view->Curves().nights.size(), 3u);
    EXPECT_EQ(view->Curves().nights[0].name, "2.3.2026.");
    EXPECT_EQ(view->Curves().nights[0].mnf, 8);
    ASSERT_EQ(view->OtherRecords()->GetCount(), 1u);
    EXPECT_EQ(view->OtherRecords()->GetString(0).utf8_string(), "Poslije 2/03/2026 00:00:00");

    // Ticking the other record adds its nights, each named with its record.
    view->OtherRecords()->Check(0, true);
    wxCommandEvent tick(wxEVT_CHECKLISTBOX, view->OtherRecords()->GetId());
    tick.SetInt(0);
    tick.SetEventObject(view->OtherRecords());
    view->OtherRecords()->GetEventHandler()->ProcessEvent(tick);
    ASSERT_EQ(view->Curves().nights.size(), 5u);
    EXPECT_EQ(view->Curves().nights[0].name, "Prije 2.3.2026.");
    EXPECT_EQ(view->Curves().nights[3].name, "Poslije 2.3.2026.");
    EXPECT_EQ(view->Curves().nights[3].mnf, 4);

    // The picture as the view shows it, at its size.
    const Outcome saved = view->SavePicture(Path("noci.png"));
    ASSERT_TRUE(saved.ok) << saved.message;
    wxImage image;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(image.LoadFile(Path("noci.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetSize(), view->Picture()->GetClientSize());
    EXPECT_FALSE(view->SavePicture(Path("noci.bmp")).ok);
}

TEST_F(NightsViewTest, ExportsTheSelectedRecordForEpanet) {
    Start();
    OpenRecords({Days("Zona 1", 2 * 1440, 4), Days("Kratko", 600, 0)});
    SelectOnly(0);
    gui::PumpEvents();
    wxTEST_DIALOG(
        Menu(ID_EXPORT_EPANET),
        ExpectFile(Path("model.pat"),
                   [](wxFileDialog* dlg) { EXPECT_EQ(dlg->GetFilename().utf8_string(), "Zona_1.pat"); }),
        ExpectMessage(wxID_OK, wxString::FromUTF8("Spremljene su datoteke:\nmodel.pat\n"
                                                  "model-patterns.inp\nmodel-flow.dat\n"
                                                  "model-pressure.dat\n")));
    for (const char* name : {"model.pat", "model-patterns.inp", "model-flow.dat", "model-pressure.dat"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;

    // A record without a whole day is refused before any file is asked for.
    SelectOnly(1);
    gui::PumpEvents();
    wxTEST_DIALOG(
        Menu(ID_EXPORT_EPANET),
        ExpectMessage(wxID_OK, wxString::FromUTF8("Nije moguće izvesti za EPANET: zapis nema nijedan "
                                                  "cijeli dan (od 00:00 do 24:00).")));
}

} // namespace
