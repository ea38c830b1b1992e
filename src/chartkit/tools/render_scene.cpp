// pmx-chart-scene OUTPUT.png [WIDTH HEIGHT]: draws the sample chart into a
// memory bitmap and writes it as a PNG. Needs a display (xvfb-run works).
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "tools/chart_scene.h"

namespace {
// OnInit only returns true, because main drives the work itself and never enters an event loop.
class SceneApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(SceneApp);

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 1;
    }
    // atoi gives 0 for text that is not a number, so the range check below also turns away words.
    const int width = argc == 4 ? std::atoi(argv[2]) : 800;
    const int height = argc == 4 ? std::atoi(argv[3]) : 450;
    if (width < 200 || height < 150 || width > 8000 || height > 8000) {
        std::fprintf(stderr, "size must be 200x150 to 8000x8000\n");
        return 1;
    }
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    // wxEntryStart uses an application object that is already set, and wxEntryCleanup deletes it.
    wxApp::SetInstance(new SceneApp);
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot initialise wxWidgets (is there a display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    // SaveFile can write a PNG only once the handler for that format is registered.
    wxInitAllImageHandlers();
    // The block below ends the lifetime of the scene and the bitmap before wxEntryCleanup shuts
    // the library down.
    int status = 0;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "chart scene");
        ChartScene scene(frame);
        scene.SetSampleData();
        // The pointer column lies at two thirds of the width, 533 for the default 800.
        const wxBitmap bitmap = scene.Render(wxSize(width, height), width * 2 / 3);
        if (!bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            status = 2;
        }
        frame->Destroy();
    }
    wxEntryCleanup();
    return status;
}
