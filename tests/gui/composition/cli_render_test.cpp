// pmxflow-cli render, run as a user runs it, against the main window's own
// chart drawn in this process on the same display.
#include <sys/prctl.h>
#include <sys/wait.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <wx/dcmemory.h>

#include "settings/app_settings.h"
#include "settings/version.h"
#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "picture_compare.h"
#include "window/command_ids.h"
#include "records/workspace_file.h"

namespace {

// Both sides of a comparison start from the same two-record file: the command reads it in its own
// process, WindowChart opens it in this one.
class RenderTest : public CompositionTest {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        // The first record carries the texts, a two-line note and a flow target that the drawings
        // are later searched for. Its flows run from 10 to 400, so the target of 250 lies within
        // the curve's range.
        Storage garden = Ramp("Vrt", 40, 1, 98);
        garden.SetSerialNumber(4711);
        garden.SetInformation("Glavni vod");
        garden.SetNotes("Zona 2\nzamijenjena");
        garden.SetNotesPosition(100, -80);
        garden.SetFlowTarget(250);
        // The second record is shorter, has another pressure unit and none of these texts, so a
        // picture of the wrong row cannot pass for the right one.
        Storage cellar = Ramp("Podrum", 12, 1, 112);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before any command reads it.
        std::ofstream(dir / "ws.vqd", std::ios::binary) << WorkspaceBytes({garden, cellar});
    }

    // The chart of this window after opening the workspace, selecting row and
    // pressing the buttons, at size.
    wxImage WindowChart(long row, std::initializer_list<int> buttons, const wxSize& size) {
        // Replaces the 800x400 that SetUp gave the chart. It comes before the selection because
        // showing a record fits the view, and the fit has to be made for the size that is drawn.
        frame->chart->SetOffscreenSize(size);
        frame->OpenWorkspace(Path("ws.vqd"));
        SelectOnly(row);
        for (int id : buttons) Press(id);
        wxBitmap bitmap(size, 24);
        {
            // The inner block ends the life of the DC, and with it its hold on the bitmap, before
            // the bitmap is converted.
            wxMemoryDC dc(bitmap);
            frame->chart->RenderTo(dc, size);
        }
        return bitmap.ConvertToImage();
    }
};

// Xvfb servers whose parent is this process. With this process a subreaper,
// a server that outlived its pmxflow-cli would be handed to it.
std::vector<int> OrphanedServers() {
    std::vector<int> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        // Processes are the entries of /proc with a number for a name; the others are passed over.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string stat = gui::FileText(std::filesystem::path("/proc") / entry->d_name / "stat");
        // The line reads "pid (name) state ppid ...". The name may itself hold spaces or brackets,
        // so the fields are counted from the last closing bracket: "812 (Xvfb) S 640" gives state
        // S and parent 640.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(Xvfb)") == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid())
            found.push_back(std::atoi(entry->d_name));
    }
    closedir(proc);
    // WNOHANG returns at once for a server that still runs, so the test cannot hang here. One that
    // has ended but was not yet waited for still has its entry and is counted too; reaping it
    // keeps it out of the next call's result.
    for (int pid : found) waitpid(pid, nullptr, WNOHANG); // reap what can be reaped
    return found;
}

TEST_F(RenderTest, EachModeIsDrawnAsTheMainWindowDrawsIt) {
    // Pairs the options of the command with the buttons that bring the window to the same chart.
    // Rows count from 0 here and from 1 on the command line.
    struct Case {
        const char* options;
        long row;
        std::initializer_list<int> buttons;
    };
    // The window starts in the flow mode, so pressure alone takes two presses. Naming pressure
    // both as the mode and as the extra curve is expected to give the same chart as naming it
    // once.
    const Case cases[] = {
        {"", 0, {}},
        {"--mode flow --pressure", 0, {ID_PRESSURE_MODE}},
        {"--mode volume", 0, {ID_VOLUME_MODE}},
        {"--pressure --mode volume", 0, {ID_VOLUME_MODE, ID_PRESSURE_MODE}},
        {"--mode pressure", 0, {ID_FLOW_MODE, ID_PRESSURE_MODE}},
        {"--mode pressure --pressure", 1, {ID_FLOW_MODE, ID_PRESSURE_MODE}},
    };
    const wxSize size(640, 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Without this a run that wrote nothing could be judged by the picture of the case before
        // it.
        std::filesystem::remove(dir / "out.png");
        const CliOutcome run = Cli("render " + Quoted("ws.vqd") + " " + std::to_string(c.row + 1) + " " +
                                   Quoted("out.png") + " --size 640x360 " + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        wxImage rendered;
        ASSERT_TRUE(rendered.LoadFile(Path("out.png"), wxBITMAP_TYPE_PNG));
        EXPECT_TRUE(picture::SamePicture(rendered, WindowChart(c.row, c.buttons, size)));

        // A fresh window for the next case: the modes start from flow again.
        DestroyFrame();
        // Start alone does not set the drawing size as SetUp does; WindowChart sets it for each
        // case.
        Start();
    }
}

// The command gets no --size here, so the picture has to come out at its default of 800x500.
TEST_F(RenderTest, DefaultSizeAndAbsoluteTime) {
    ASSERT_EQ(Cli("render " + Quoted("ws.vqd") + " 1 " + Quoted("absolute.png") + " --absolute-time").status,
              0);
    wxImage rendered;
    ASSERT_TRUE(rendered.LoadFile(Path("absolute.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(rendered.GetSize(), wxSize(800, 500));
    // The command took the clock axis from its option; this process takes it from the setting,
    // which has to be on before WindowChart shows the record.
    gAppSettings.absoluteTime = true;
    EXPECT_TRUE(picture::SamePicture(rendered, WindowChart(0, {}, wxSize(800, 500))));
    EXPECT_EQ(frame->chart->GetMarginBottom(), 45);
}

// Status 1 stands for a command line that is refused, with the usage as its message, and status 2
// for a well-formed one that could not be carried out.
TEST_F(RenderTest, BadUsageAndFailuresLeaveNoPicture) {
    struct Case {
        std::string args;
        const char* environment;
        int status;
        const char* message; // the one line on stderr starts with it
    };
    const std::string ws = Quoted("ws.vqd"), out = Quoted("out.png");
    // The sizes 199x150, 200x149, 4097x500 and 800x4097 each miss a limit by one pixel on one
    // side. Row 0 is a usage error whatever the file holds, while row 3 can only be refused after
    // the workspace is read, hence status 2.
    const Case cases[] = {
        {"render", "", 1, "usage: pmxflow-cli render WS.vqd ROW OUT.png"},
        {"render " + ws + " 1", "", 1, "usage:"},
        {"render " + ws + " 0 " + out, "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --mode tlak", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 800", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 20x20", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 99999x500", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 199x150", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 200x149", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 4097x500", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --size 800x4097", "", 1, "usage:"},
        {"render " + ws + " 1 " + out + " --colour", "", 1, "usage:"},
        {"render " + Quoted("nema.vqd") + " 1 " + out, "", 2, "pmxflow-cli: Cannot open File for Reading: "},
        {"render " + ws + " 3 " + out, "", 2,
         "pmxflow-cli: row 3 does not exist: the workspace has 2 records"},
        {"render " + ws + " 1 " + Quoted("nema/out.png"), "", 2, "pmxflow-cli: cannot write "},
        {"render " + ws + " 1 " + Quoted("out.gif"), "", 1, "usage:"},
        {"render " + ws + " 1 " + Quoted("out"), "", 1, "usage:"},
        {"render " + ws + " 1 " + Quoted("out.svg"), "env -u DISPLAY PATH=/nonexistent", 2,
         "pmxflow-cli: cannot start a virtual display: Xvfb is not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliOutcome run = Cli(c.args, c.environment);
        EXPECT_EQ(run.status, c.status);
        // rfind with position 0 can match only at the very start, so 0 means that the message
        // opens the output; text in front of it fails the check.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
    }
    // A damaged workspace is refused rather than drawn in part.
    std::ofstream(dir / "short.vqd", std::ios::binary) << "480000\n2\nVrt\n";
    // The file written above breaks off after three lines. The message has to stay on one line and
    // name the file once, not once for each layer that reports the failure.
    const CliOutcome damaged = Cli("render " + Quoted("short.vqd") + " 1 " + out);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
    EXPECT_EQ(picture::Occurrences(damaged.err, (dir / "short.vqd").string()), 1u)
        << "the file named once: " << damaged.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
    // The same holds for a file that does not exist: its path stands once in the message.
    EXPECT_EQ(picture::Occurrences(Cli("render " + Quoted("nema.vqd") + " 1 " + out).err,
                                   (dir / "nema.vqd").string()),
              1u);

    // The usage names the sizes it takes, and takes the sizes it names.
    EXPECT_NE(Cli("render").err.find("[--size WxH, 200x150 to 4096x4096]"), std::string::npos);
    // The smallest picture, then each side at its largest with the other at its smallest.
    for (const char* size : {"200x150", "4096x150", "200x4096"}) {
        SCOPED_TRACE(size);
        const CliOutcome run = Cli("render " + ws + " 1 " + out + " --size " + size);
        EXPECT_EQ(run.status, 0) << run.err;
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(Path("out.png"), wxBITMAP_TYPE_PNG));
        // All three runs write the same out.png. As their sizes differ, the size read back also
        // shows that this run replaced the picture of the one before.
        EXPECT_EQ(wxString::Format("%dx%d", picture.GetWidth(), picture.GetHeight()), size);
    }
    // The other commands still need no display.
    EXPECT_EQ(Cli("list " + ws + " >/dev/null", "env -u DISPLAY").status, 0);
}

TEST_F(RenderTest, EveryFormatDrawsTheSameChart) {
    const std::string ws = Quoted("ws.vqd");
    // The suffix of the output name picks the format, in capitals as well: c.BMP is expected to be
    // read as a bitmap. Neither PNG nor BMP loses pixels, so the two can be compared as pictures.
    ASSERT_EQ(Cli("render " + ws + " 1 " + Quoted("c.png") + " --size 640x360 --pressure").status, 0);
    ASSERT_EQ(Cli("render " + ws + " 1 " + Quoted("c.BMP") + " --size 640x360 --pressure").status, 0);
    wxImage png, bmp;
    ASSERT_TRUE(png.LoadFile(Path("c.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(bmp.LoadFile(Path("c.BMP"), wxBITMAP_TYPE_BMP));
    EXPECT_TRUE(picture::SamePicture(png, bmp));

    // Vector drawings: the curves as blue and red strokes, every text of the
    // screen (titles, axis titles, labels, the note box) as text.
    const CliOutcome svgRun = Cli("render " + ws + " 1 " + Quoted("c.svg") + " --size 640x360 --pressure");
    ASSERT_EQ(svgRun.status, 0) << svgRun.err;
    EXPECT_EQ(svgRun.err, "");
    const std::string svg = gui::FileText(dir / "c.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 640 360\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The two lines of the note are looked up separately. The angle brackets around the last two
    // entries demand a text of exactly that content, so ">00:20<" is not satisfied by a longer
    // time that contains 00:20.
    for (const char* text :
         {"Vrt 5/03/2010", "Glavni vod", "Zona 2", "zamijenjena", "Protok (litra/min)", "Tlak (bar)",
          "Vrijeme (h:m:s)", "Aquivector Serial No. 4711", ">Cilj protoka<", ">00:20<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_GT(picture::Occurrences(svg, "#0000FF"), 0u) << "flow curve";
    EXPECT_GT(picture::Occurrences(svg, "#FF0000"), 0u) << "pressure curve";
    EXPECT_GT(picture::Occurrences(svg, "<text"), 20u) << "tick labels";

    const CliOutcome pdfRun = Cli("render " + ws + " 1 " + Quoted("c.pdf") + " --size 640x360 --pressure");
    ASSERT_EQ(pdfRun.status, 0) << pdfRun.err;
    EXPECT_EQ(pdfRun.err, "");
    const std::string pdf = gui::FileText(dir / "c.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    // "/Type /Page" also begins "/Type /Pages", the node of the page tree, so only matches
    // followed by a line end or a space are counted.
    EXPECT_EQ(picture::Occurrences(pdf, "/Type /Page\n") + picture::Occurrences(pdf, "/Type /Page "), 1u)
        << "one page";
    // PDF lengths are in points, 72 to the inch: 640 * 72 / 96 = 480 and 360 * 72 / 96 = 270.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 480 270 ]"), std::string::npos) << "640 x 360 pixels at 96 per inch";
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos) << "texts as text, with the font embedded";
}

// The vector drawings rasterised at the PNG's size show the PNG's chart: both
// curves and the target line across the whole plot area, every text and axis.
TEST_F(RenderTest, VectorDrawingsRasteriseToThePngsChart) {
    const std::string ws = Quoted("ws.vqd");
    struct Case {
        const char* options;
        int width, height;
    };
    // The three sizes have different proportions, so a drawing scaled alike in every case but
    // wrongly in one direction would not fit them all.
    const Case cases[] = {{"--pressure", 640, 360}, {"--mode volume --pressure", 900, 600}, {"", 800, 500}};
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(std::string(c.options) + " " + size);
        // All three formats are drawn with the same options and size before any is compared; the
        // PNG is the yardstick for the other two.
        for (const char* name : {"v.png", "v.svg", "v.pdf"}) {
            const CliOutcome run =
                Cli("render " + ws + " 1 " + Quoted(name) + " --size " + size + " " + c.options);
            ASSERT_EQ(run.status, 0) << run.err;
        }
        wxImage png;
        ASSERT_TRUE(png.LoadFile(Path("v.png"), wxBITMAP_TYPE_PNG));
        {
            SCOPED_TRACE("SVG");
            picture::ExpectSameChart(png, picture::RasteriseSvg(dir / "v.svg", c.width, c.height));
        }
        {
            SCOPED_TRACE("PDF");
            // At 96 per inch the page returns to the PNG's pixels: 640 pixels are 480 points, and
            // 480 / 72 * 96 = 640.
            picture::ExpectSameChart(png, picture::RasterisePdf(dir / "v.pdf", 96));
        }
    }
    // The PDF's texts are text a reader finds and copies.
    const std::string text = picture::PdfText(dir / "v.pdf");
    // v.pdf is the one left by the last case, which draws no pressure curve, so the title of the
    // pressure axis is not among the texts.
    for (const char* expected : {"Vrt 5/03/2010", "Glavni vod", "Zona 2", "zamijenjena", "Protok (litra/min)",
                                 "Vrijeme (h:m:s)", "Aquivector Serial No. 4711", "Cilj protoka"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(RenderTest, WithoutADisplayOnlySvgStartsAPrivateOneAndNoneIsLeftRunning) {
    // Has to be on before the first run, so that a server left behind by any of them becomes a
    // child of this process, where OrphanedServers looks. It is turned off again at the end of the
    // test.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string ws = Quoted("ws.vqd");
    struct Case {
        std::string args;
        const char* environment;
        int status;
        const char* file; // written on success
    };
    // Pictures and PDFs need no X server at all: they are drawn even where
    // Xvfb cannot be found. An SVG measures its texts on a private display.
    const char* noServer = "env -u DISPLAY PATH=/nonexistent";
    // The failures cover a missing row, a missing workspace and a missing output folder. The last
    // two ask for an SVG with Xvfb within reach, so a server started before the failure would have
    // to be gone as well.
    const Case cases[] = {
        {"render " + ws + " 1 " + Quoted("a.png") + " --size 640x360", noServer, 0, "a.png"},
        {"render " + ws + " 1 " + Quoted("a.bmp"), noServer, 0, "a.bmp"},
        {"render " + ws + " 2 " + Quoted("a.pdf"), noServer, 0, "a.pdf"},
        {"report " + ws + " 1 " + Quoted("r.pdf"), noServer, 0, "r.pdf"},
        {"render " + ws + " 1 " + Quoted("a.svg"), "env -u DISPLAY", 0, "a.svg"},
        {"render " + ws + " 9 " + Quoted("b.png"), noServer, 2, nullptr},
        {"render " + Quoted("nema.vqd") + " 1 " + Quoted("b.svg"), "env -u DISPLAY", 2, nullptr},
        {"render " + ws + " 1 " + Quoted("nema/b.svg"), "env -u DISPLAY", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliOutcome run = Cli(c.args, c.environment);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.file) {
            EXPECT_EQ(run.err, "");
            EXPECT_GT(std::filesystem::file_size(dir / c.file), 1000u);
        }
        // Checked after every run, so that the trace names the command that left a server behind.
        EXPECT_EQ(OrphanedServers(), std::vector<int>());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "b.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.svg"));
    // What it draws there is what the window draws.
    wxImage headless;
    ASSERT_TRUE(headless.LoadFile(Path("a.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(picture::SamePicture(headless, WindowChart(0, {}, wxSize(640, 360))));

    // pmxflow-cli starts the server and hands it over through the
    // environment. A hand-over that did not come from it names no server of
    // the drawing program's own (here: this test's process): the program
    // starts its own and signals nothing else.
    const std::string gui = (std::filesystem::path(PMX_CLI).parent_path() / "pmxflow-cli-gui").string();
    // One format that needs a server to measure its texts and one that does not.
    for (const char* out : {"c.svg", "c.png"}) {
        SCOPED_TRACE(out);
        // The number in front of the colon is this test's own process id. A program that took the
        // hand-over at its word and ended that process would end the test.
        const std::string foreign =
            "env -u DISPLAY PMX_PRIVATE_DISPLAY_HANDOVER=" + std::to_string(getpid()) + ":3 '" + gui +
            "' render " + ws + " 1 " + Quoted(out);
        EXPECT_EQ(std::system(foreign.c_str()), 0);
        EXPECT_GT(std::filesystem::file_size(dir / out), 1000u);
        EXPECT_EQ(OrphanedServers(), std::vector<int>());
    }
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
}

// Uses no fixture, as no window is needed: each program is run with DISPLAY removed and its output
// read through a pipe.
TEST(Version, BothProgramsPrintTheOneVersionWithoutADisplay) {
    for (const char* program : {PMX_CLI, PMX_PROGRAM}) {
        const std::string command = std::string("env -u DISPLAY '") + program + "' --version";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        char line[128] = {};
        // The result is kept and asserted only after pclose, so the pipe is closed and the program
        // waited for even when nothing was read.
        const bool read = std::fgets(line, sizeof line, out) != nullptr;
        const int status = pclose(out);
        ASSERT_TRUE(read) << program;
        const std::string name = std::filesystem::path(program).filename().string();
        // fgets keeps the line end, so the comparison covers it too. The name is the program's own
        // file name, which gives each of the two its own expected line.
        EXPECT_EQ(std::string(line), name + " " PMX_VERSION "\n");
        EXPECT_EQ(status, 0);
    }
}

} // namespace
