#include "composition_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/dcmemory.h>
#include <wx/listctrl.h>

#include "chartkit/mp_window.h"
#include "records/workspace_file.h"

const wxSize CompositionTest::kSize(800, 400);

void CompositionTest::SetUp() {
    dir = std::filesystem::temp_directory_path() /
          ("pmx-compose-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start();
    frame->chart->SetOffscreenSize(kSize);
}

void CompositionTest::TearDown() {
    MainWindowTest::TearDown();
    std::filesystem::remove_all(dir);
}

Storage CompositionTest::Ramp(const wxString& title, int samples, int metricUnits, int pressureUnit) {
    Storage record("5/03/2010 14:31:00", 1000, metricUnits, 0, 0, 1);
    record.SetPressureUnit(static_cast<std::uint8_t>(pressureUnit));
    for (int i = 1; i <= samples; ++i)
        record.AddSample(static_cast<float>(i), 10.0f * i, 1.4f + 0.1f * i, 100.0f * i);
    record.SetTitle(title);
    return record;
}

void CompositionTest::OpenRecords(const std::vector<Storage>& records, int flowUnit) {
    std::ofstream(dir / "ws.vqd", std::ios::binary) << WorkspaceBytes(records, flowUnit);
    frame->OpenWorkspace(Path("ws.vqd"));
    ASSERT_EQ(frame->session.records.size(), records.size());
}

void CompositionTest::SelectOnly(long row) {
    wxListCtrl* list = frame->recordList;
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (i != row && RowSelected(i)) list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    gui::PumpEvents(1);
}

bool CompositionTest::RowSelected(long row) const {
    return frame->recordList->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

void CompositionTest::Press(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void CompositionTest::Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
}

std::vector<mpLayer*> CompositionTest::Layers() const {
    std::vector<mpLayer*> layers;
    for (const auto& [slot, layer] : frame->chart->GetLayers()) layers.push_back(layer);
    return layers;
}

wxImage CompositionTest::ClickAndPaint(int x, int y) {
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = x;
    click.m_y = y;
    click.SetEventObject(frame->chart);
    frame->chart->ProcessWindowEvent(click);
    return Paint();
}

wxImage CompositionTest::Paint() {
    wxBitmap bitmap(kSize);
    {
        wxMemoryDC dc(bitmap);
        frame->chart->RenderTo(dc, kSize);
    }
    return bitmap.ConvertToImage();
}

CliOutcome CompositionTest::Cli(const std::string& args, const char* environment) const {
    const std::string command =
        std::string(environment) + " '" PMX_CLI "' " + args + " 2>'" + (dir / "stderr.txt").string() + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(dir / "stderr.txt");
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}
