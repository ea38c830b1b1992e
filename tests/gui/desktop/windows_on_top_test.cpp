// Windows that open where they can be seen, under a window manager: the tips
// over the main window, the report preview at a page's proportions.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <wx/display.h>
#include <wx/prntbase.h>

#include "main_window_fixture.h"
#include "window/command_ids.h"

namespace {

// The titles of the windows, as the window manager stacks them, bottom first.
std::vector<std::string> Stacking() {
    std::vector<std::string> titles;
    // wmctrl reads the titles GTK sets (xdotool misses those with č or ć).
    FILE* pipe = popen("for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do "
                       "wmctrl -l | sed -E 's/^(0x[0-9a-f]+) +-?[0-9]+ +[^ ]+ /\\1 /' | "
                       "grep \"^$(printf 0x%08x \"$id\") \" | cut -d' ' -f2-; done",
                       "r");
    if (!pipe) return titles;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        while (!line.empty() && line.back() == '\n') line.pop_back();
        titles.push_back(line);
    }
    pclose(pipe);
    return titles;
}

// True when the window titled upper is stacked over the one titled lower.
bool Over(const std::string& upper, const std::string& lower) {
    const std::vector<std::string> titles = Stacking();
    const auto u = std::find(titles.begin(), titles.end(), upper);
    const auto l = std::find(titles.begin(), titles.end(), lower);
    return u != titles.end() && l != titles.end() && u > l;
}

wxPreviewFrame* OpenPreview(wxWindow* parent) {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window); preview && preview->GetParent() == parent)
            return preview;
    return nullptr;
}

using WindowsOnTopTest = MainWindowTest;

TEST_F(WindowsOnTopTest, TheTipsOpenOverTheMainWindowAndComeForwardAgain) {
    Start(nullptr); // a first run shows the tips
    gui::RunEventLoop(1000);
    const std::string tips = "Savjeti za pomoć", main = frame->GetTitle().utf8_string();
    EXPECT_TRUE(Over(tips, main));

    // Closed, then asked for again from the menu.
    for (wxWindow* child : frame->GetChildren())
        if (auto* dialog = dynamic_cast<wxDialog*>(child);
            dialog && dialog->GetTitle() == wxString::FromUTF8(tips))
            dialog->Close();
    gui::RunEventLoop(500);
    ASSERT_FALSE(Over(tips, main));
    Menu(ID_SHOW_TIPS);
    gui::RunEventLoop(500);
    EXPECT_TRUE(Over(tips, main));
}

TEST_F(WindowsOnTopTest, TheReportPreviewHasAPagesProportionsAndEscapeClosesIt) {
    Start();
    OpenRecords({MakeRecord("Ulaz", 30)});
    SelectOnly(0);
    gui::RunEventLoop(300);
    Menu(ID_FIELD_REPORT_PREVIEW);
    gui::RunEventLoop(1000);
    wxPreviewFrame* preview = OpenPreview(frame);
    ASSERT_NE(preview, nullptr);
    const wxSize size = preview->GetSize();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_GT(size.GetHeight(), screen.GetHeight() * 3 / 4) << size.GetWidth() << "x" << size.GetHeight();
    EXPECT_LE(size.GetHeight(), screen.GetHeight());
    const double ratio = static_cast<double>(size.GetWidth()) / size.GetHeight();
    EXPECT_GT(ratio, 0.55) << "portrait A4 with its toolbar";
    EXPECT_LT(ratio, 0.85);

    const wxString title = preview->GetTitle();
    gui::DesktopUser user("^" + title.utf8_string() + "$", "key Escape");
    ASSERT_TRUE(user.Done());
    gui::RunEventLoop(500);
    EXPECT_EQ(OpenPreview(frame), nullptr);
}

} // namespace
