// The nights side by side: the curves cut from a record, and the picture
// by its pixels in each format, drawn here and by pmxflow-cli render --nights.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "analysis/night_curves.h"
#include "drawing/nights_picture.h"
#include "picture_compare.h"
#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

// Three days from 1 March 2026 00:00 at one-minute samples. In the night
// window 02:00-04:00 of day d the flow is 20 + 5d, but 5 + 3d for the hour
// from 02:20 + 10d minutes: that hour is the night's MNF. 30 outside.
Storage ThreeNights() {
    Storage r("1/03/2026 00:00:00", 60000, 1, 0, 0, 1);
    r.SetTitle("Zona");
    r.SetPressureUnit('b');
    float volume = 0;
    for (int i = 1; i <= 3 * 1440; ++i) {
        const int day = i / 1440, minute = i % 1440;
        const int dipFrom = 140 + 10 * day;
        float q = 30;
        if (minute >= 120 && minute < 240)
            q = minute >= dipFrom && minute < dipFrom + 60 ? 5.0f + 3 * day : 20.0f + 5 * day;
        volume += q;
        r.AddSample(i * 60.0f, q, 3.0f, volume);
    }
    return r;
}

wxImage Decode(const std::string& png) {
    wxMemoryInputStream in(png.data(), png.size());
    wxImage image;
    image.LoadFile(in, wxBITMAP_TYPE_PNG);
    return image;
}

// Whether the pixel is near colour (anti-aliasing and rasterisers aside).
bool Near(const wxImage& image, const wxPoint& at, const wxColour& colour, int slack = 40) {
    const int r = image.GetRed(at.x, at.y), g = image.GetGreen(at.x, at.y), b = image.GetBlue(at.x, at.y);
    return std::abs(r - colour.Red()) <= slack && std::abs(g - colour.Green()) <= slack &&
           std::abs(b - colour.Blue()) <= slack;
}

// Each night's curve, its MNF mark and its legend key where the layout puts them.
void ExpectNightsDrawn(const wxImage& image, const NightCurves& curves, const wxSize& size, int slack = 40) {
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetSize(), size);
    const NightsLayout layout = LayoutNightsPicture(curves, size);
    for (std::size_t k = 0; k < curves.nights.size(); ++k) {
        const NightCurve& night = curves.nights[k];
        const wxColour colour = NightColour(k);
        // The flat part before the dip, ten minutes in.
        EXPECT_TRUE(Near(image, NightsPoint(layout, 600, 20 + 5.0 * k), colour, slack)) << k;
        // The MNF's dot, in the middle of its span.
        const wxPoint mark = NightsPoint(layout, (night.mnfFrom + night.mnfTo) / 2, night.mnf);
        EXPECT_TRUE(Near(image, mark, colour, slack)) << k;
        // The span's line, a quarter of it from its start.
        EXPECT_TRUE(Near(image, NightsPoint(layout, night.mnfFrom + 900, night.mnf), colour, slack)) << k;
        // The legend's key.
        EXPECT_TRUE(Near(image, wxPoint(layout.legendX + 11, layout.plot.y + 9 + 18 * static_cast<int>(k)),
                         colour, slack))
            << k;
    }
    // Above the highest curve the plot is empty, between grid lines.
    const wxPoint top = NightsPoint(layout, 4050, layout.yMax * 0.97);
    EXPECT_TRUE(Near(image, top, *wxWHITE, 30));
    // The title and the axes' texts.
    EXPECT_GT(picture::Stats(image, picture::Ink::Dark, 0, 0, size.x, layout.plot.y).count, 100);
    EXPECT_GT(picture::Stats(image, picture::Ink::Dark, 0, layout.plot.GetBottom() + 2, size.x, size.y).count,
              100);
}

class NightsPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    }
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pmx_nights_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(NightsPicture, CurvesAreTheNightsOnTheWindowsClock) {
    const NightCurves curves = RecordNightCurves(ThreeNights(), AnalysisOptions{});
    EXPECT_EQ(curves.title, "Zona");
    EXPECT_EQ(curves.flowUnit, "L/min");
    EXPECT_EQ(curves.lengthS, 7200);
    ASSERT_EQ(curves.nights.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const NightCurve& night = curves.nights[static_cast<std::size_t>(k)];
        EXPECT_EQ(night.name, std::to_string(1 + k) + ".3.2026.");
        ASSERT_EQ(night.x.size(), 120u);
        EXPECT_EQ(night.x.front(), 0);
        EXPECT_EQ(night.x.back(), 7140);
        EXPECT_EQ(night.y.front(), 20 + 5 * k);
        ASSERT_TRUE(night.mnfDefined);
        EXPECT_EQ(night.mnf, 5 + 3 * k);
        EXPECT_EQ(night.mnfFrom, (20 + 10 * k) * 60);
        EXPECT_EQ(night.mnfTo, (80 + 10 * k) * 60);
    }
    // In another flow unit, with the title before the date; a window across
    // midnight starts on the date before (the first, 28 February, has no MNF).
    AnalysisOptions options;
    options.flowUnitSelection = 1;
    options.nightFromMinute = 23 * 60;
    options.nightToMinute = 5 * 60;
    const NightCurves across = RecordNightCurves(ThreeNights(), options, true);
    ASSERT_EQ(across.nights.size(), 4u);
    EXPECT_EQ(across.flowUnit, "L/s");
    EXPECT_EQ(across.nights[0].name, "Zona 28.2.2026.");
    EXPECT_FALSE(across.nights[0].mnfDefined);
    EXPECT_EQ(across.nights[0].x.front(), 3600 + 60);
    // The night from 1 March 23:00 holds the dip of 2 March, 02:30-03:30.
    EXPECT_NEAR(across.nights[1].mnf, 8 / 60.0, 1e-6);
    EXPECT_EQ(across.nights[1].mnfFrom, (3 * 60 + 30) * 60);
}

TEST_F(NightsPicture, EachFormatShowsEveryNightAndItsMnf) {
    const NightCurves curves = RecordNightCurves(ThreeNights(), AnalysisOptions{});
    const wxSize size(800, 500);
    std::string png, svg, pdf;
    wxString reason;
    ASSERT_TRUE(RenderNightsPicture(curves, size, ChartFormat::Png, png, reason)) << reason;
    ExpectNightsDrawn(Decode(png), curves, size);
    ASSERT_TRUE(RenderNightsPicture(curves, size, ChartFormat::Svg, svg, reason)) << reason;
    std::ofstream(dir / "n.svg", std::ios::binary) << svg;
    ExpectNightsDrawn(picture::RasteriseSvg(dir / "n.svg", size.x, size.y), curves, size);
    ASSERT_TRUE(RenderNightsPicture(curves, size, ChartFormat::Pdf, pdf, reason)) << reason;
    std::ofstream(dir / "n.pdf", std::ios::binary) << pdf;
    ExpectNightsDrawn(picture::RasterisePdf(dir / "n.pdf", 96), curves, size);
    // The legend names the nights as text a reader can find.
    const std::string text = picture::PdfText(dir / "n.pdf");
    for (const char* name :
         {"1.3.2026.", "2.3.2026.", "3.3.2026.", "MNF", "Noći usporedo: Zona, 02:00-04:00"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
}

TEST_F(NightsPicture, LegendCountsTheNightsThatDoNotFit) {
    NightCurves curves;
    for (int k = 0; k < 40; ++k) {
        NightCurve night;
        night.name = "n" + std::to_string(k);
        night.x = {0, 7200};
        night.y = {1, 2};
        curves.nights.push_back(night);
    }
    // 300 - 40 - 48 = 212 pixels: 11 rows, one for the MNF key, one for the rest.
    EXPECT_EQ(LayoutNightsPicture(curves, wxSize(600, 300)).legendRows, 9);
    EXPECT_EQ(LayoutNightsPicture(curves, wxSize(600, 1200)).legendRows, 40);
    std::string pdf;
    wxString reason;
    ASSERT_TRUE(RenderNightsPicture(curves, wxSize(600, 300), ChartFormat::Pdf, pdf, reason)) << reason;
    std::ofstream(dir / "many.pdf", std::ios::binary) << pdf;
    const std::string text = picture::PdfText(dir / "many.pdf");
    EXPECT_NE(text.find("i još 31"), std::string::npos) << text;
    EXPECT_NE(text.find("n8"), std::string::npos);
    EXPECT_EQ(text.find("n9\n"), std::string::npos);
}

TEST_F(NightsPicture, RenderNightsDrawsThePictureOfThisProcess) {
    Storage undated("", 60000, 1, 0, 0, 2);
    undated.SetPressureUnit('b');
    for (int i = 1; i <= 300; ++i) undated.AddSample(i * 60.0f, 5.0f, 3.0f, 5.0f * i);
    ASSERT_TRUE(WriteWorkspace(wxString((dir / "z.vqd").string()), {ThreeNights(), undated}).ok);
    const std::string cd = "cd " + picture::Quote(dir) + " && '" PMX_CLI "' ";
    ASSERT_TRUE(picture::Run(cd + "render z.vqd 1 noci.png --nights --size 700x400 --flow-unit 1"));
    AnalysisOptions options;
    options.flowUnitSelection = 1;
    std::string png;
    wxString reason;
    ASSERT_TRUE(RenderNightsPicture(RecordNightCurves(ThreeNights(), options), wxSize(700, 400),
                                    ChartFormat::Png, png, reason));
    wxImage written;
    ASSERT_TRUE(written.LoadFile((dir / "noci.png").string(), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(picture::SamePicture(written, Decode(png)));

    // The night options as stats takes them; no nights, no file.
    ASSERT_TRUE(picture::Run(cd + "render z.vqd 1 noc.svg --nights --night 02:30-03:30 --average 30"));
    EXPECT_NE(picture::CommandOutput("cat " + picture::Quote(dir / "noc.svg")).find("02:30"),
              std::string::npos);
    EXPECT_FALSE(picture::Run(cd + "render z.vqd 2 none.png --nights 2>/dev/null"));
    EXPECT_FALSE(fs::exists(dir / "none.png"));
    EXPECT_FALSE(picture::Run(cd + "render z.vqd 1 bad.png --night 02:00-04:00 2>/dev/null"));
}

} // namespace
