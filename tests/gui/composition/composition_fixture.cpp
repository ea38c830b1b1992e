/*
 * Starts the main window with a chart of fixed size and lets tests click it, draw it in memory and
 * run the command-line program beside it. SetUp calls Start first, since the size is set on the
 * chart of the window it makes. Clicks go straight to the chart's event handler, and each is
 * followed by one drawing.
 */
#include "composition_fixture.h"

#include <sys/wait.h>

#include <cstdlib>

#include <wx/dcmemory.h>

#include "chartkit/mp_window.h"

const wxSize CompositionTest::kSize(800, 400);

void CompositionTest::SetUp() {
    Start();
    frame->chart->SetOffscreenSize(kSize);
}

Storage CompositionTest::Ramp(const wxString& title, int samples, int metricUnits, int pressureUnit) {
    std::vector<Sample> ramp;
    for (int i = 1; i <= samples; ++i)
        ramp.push_back({static_cast<float>(i), 10.0f * i, 1.4f + 0.1f * i, 100.0f * i});
    Storage record = RecordOf(ramp, pressureUnit, metricUnits);
    record.SetTitle(title);
    return record;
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
    // A program ended by a signal has no exit status; it is reported as -1, which matches no
    // expected status.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, gui::FileText(dir / "stderr.txt")};
}
