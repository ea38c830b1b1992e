/*
 * Starts wx by hand and runs the benchmarks without entering the event loop; set-up and tear-down
 * both run while wx is up, so they may use its objects.
 */
#include "wx_bench_main.h"

#include <cstdio>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int RunWxBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                    const std::function<void()>& tearDown) {
    benchmark::Initialize(&argc, argv);
    // wx is given the program name alone, so it never sees the benchmark flags.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot initialise wxWidgets (is there a display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    wxEntryCleanup();
    return 0;
}
