/*
 * Checks the plain CSV export, first as bytes in memory and then as files on disk. CsvBytes lays
 * out six header lines and one line a sample, in ISO 8859-1 or, when a letter does not fit, in
 * UTF-8 with a mark. WriteCsv puts those bytes at a path or returns a message and leaves what is
 * there untouched. The file tests work in their own directories under the system's temporary one,
 * cleared before and after use.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "csv_reader.h"
#include "records/csv_export.h"

namespace fs = std::filesystem;

namespace {

// The defaults give a metric record in bar with flow unit 0; tests add samples and replace texts
// as they need.
Storage Record(int metric = 1, int pressureUnit = kPressureBar) {
    Storage s("5/06/2011 9:07:03", 1000, metric, 0, 0, 1);
    s.SetTitle("Mjerenje");
    s.SetInformation("Info");
    s.SetPressureUnit(static_cast<std::uint8_t>(pressureUnit));
    return s;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(CsvExport, HeaderAndSampleLinesInColumnOrder) {
    Storage s = Record();
    s.SetFlowDescription("12.50");
    s.AddSample(1, 600, 2.125f, 10);
    // AddSample takes pressure before volume, while the file has volume before pressure. 2.125 is
    // an exact tie and goes to the even 2.12, 20.005f is stored slightly below 20.005 and gives
    // 20.00, and -0.004 keeps its sign as -0.00.
    s.AddSample(2, 300.5f, -0.004f, 20.005f);
    EXPECT_EQ(CsvBytes("/home/u/x.csv", s, 0), "File Name,/home/u/x.csv\n"
                                               "Title,Mjerenje 5/06/2011 9:07:03\n"
                                               "Information,Info\n"
                                               "Flow Measurement,12.50,L/min\n"
                                               "Pressure Measurement,,Bar\n"
                                               "Vrijeme (s),Protok (L/min),Volumen (L),Tlak (Bar)\n"
                                               "1.00,600.00,10.00,2.12\n"
                                               "2.00,300.50,20.00,-0.00\n");
}

TEST(CsvExport, TextsAreWrittenLiterally) {
    Storage s = Record();
    // Percent signs would be taken as conversions if a text were ever used as a format string.
    s.SetTitle("a %s%n%d");
    s.SetInformation("100%");
    const std::string bytes = CsvBytes("p", s, 0);
    EXPECT_NE(bytes.find("Title,a %s%n%d 5/06/2011 9:07:03\n"), std::string::npos);
    EXPECT_NE(bytes.find("Information,100%\n"), std::string::npos);
    EXPECT_EQ(Lines(bytes), 6); // no samples: exactly the header
}

// A comma, quote or line break in a text must not shift columns or add rows.
TEST(CsvExport, TextsWithSeparatorsStayOneField) {
    Storage s = Record();
    s.SetTitle("Ulaz \"A\", cijev");
    s.SetInformation("prvi red\ndrugi,red\r\n");
    s.SetFlowDescription("1,5\"");
    s.SetPressureDescription("tlak");
    s.AddSample(1, 2, 3, 4);
    const std::string bytes = CsvBytes("/tmp/a,b.csv", s, 0);
    // Reading the bytes back shows that a CSV reader gets the original texts, which a comparison
    // of raw bytes alone would not.
    const auto rows = csv::Parse(bytes);
    // This has to be an ASSERT, since the parsed rows are dereferenced below.
    ASSERT_TRUE(rows.has_value()) << bytes;
    const std::vector<csv::Row> expected{{"File Name", "/tmp/a,b.csv"},
                                         {"Title", "Ulaz \"A\", cijev 5/06/2011 9:07:03"},
                                         {"Information", "prvi red\ndrugi,red\r\n"},
                                         {"Flow Measurement", "1,5\"", "L/min"},
                                         {"Pressure Measurement", "tlak", "Bar"},
                                         {"Vrijeme (s)", "Protok (L/min)", "Volumen (L)", "Tlak (Bar)"},
                                         {"1.00", "2.00", "4.00", "3.00"}};
    EXPECT_EQ(*rows, expected);
    // Quotes inside a quoted field are doubled. The date is joined to the title before quoting, so
    // both share one field.
    EXPECT_NE(bytes.find("Title,\"Ulaz \"\"A\"\", cijev 5/06/2011 9:07:03\"\n"), std::string::npos) << bytes;
}

TEST(CsvExport, UnitTexts) {
    struct Case {
        int metric, pressureUnit, selection;
        const wchar_t *flow, *volume, *pressure;
    };
    // Unknown codes fall back: pressure 0 to PSI and selection 9 to L/min. Selection 3 names
    // gallons for the flow but keeps litres for the volume, and a US record ignores the selection.
    for (const Case c : {Case{1, 98, 0, L"L/min", L"L", L"Bar"}, Case{1, 112, 1, L"L/s", L"L", L"PSI"},
                         Case{1, 8, 2, L"M\u00b3/h", L"M\u00b3", L"MtrH"},
                         Case{1, 16, 3, L"G/min", L"L", L"KPa"}, Case{1, 0, 9, L"L/min", L"L", L"PSI"},
                         Case{0, 98, 0, L"G/min", L"G", L"Bar"}, Case{0, 98, 2, L"G/min", L"G", L"Bar"}}) {
        const CsvUnitTexts u = CsvUnits(Record(c.metric, c.pressureUnit), c.selection);
        EXPECT_EQ(u.flow, c.flow) << c.selection;
        EXPECT_EQ(u.volume, c.volume) << c.selection;
        EXPECT_EQ(u.pressure, c.pressure) << c.pressureUnit;
    }
    // M³ is in ISO 8859-1: one byte.
    EXPECT_NE(CsvBytes("p", Record(), 2).find("Protok (M\xb3/h),Volumen (M\xb3)"), std::string::npos);
}

TEST(CsvExport, LettersBeyondLatin1MakeAUtf8FileWithAByteOrderMark) {
    Storage s = Record();
    // Č is not in ISO 8859-1, so this one letter switches the whole file to UTF-8; the é in the
    // path and the ³ in the units then take two bytes.
    s.SetTitle(L"\u010cakovec");
    s.AddSample(1, 2, 3, 4);
    const std::string bytes = CsvBytes(L"/tmp/\u00e9.csv", s, 2);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The literal is split because a hex escape takes as many hex digits as follow, and the a of
    // "akovec" is one.
    EXPECT_NE(bytes.find("File Name,/tmp/\xc3\xa9.csv\nTitle,\xc4\x8c"
                         "akovec"),
              std::string::npos);
    EXPECT_NE(bytes.find("Protok (M\xc2\xb3/h)"), std::string::npos);
}

TEST(CsvExport, DefaultFileName) {
    EXPECT_EQ(CsvDefaultFileName(Record()), "5_06_2011 9_07_03");
    // Dots, commas, apostrophes, slashes and colons become underscores; the blank in the name
    // above is kept.
    EXPECT_EQ(CsvDefaultFileName(Storage("a.b,c'd/e:f", 1, 1, 0, 0, 1)), "a_b_c_d_e_f");
}

TEST(CsvExport, WritesTheFileOrGivesTheMessage) {
    const fs::path dir = fs::temp_directory_path() / "pmx_csv_test";
    fs::remove_all(dir);
    // A directory with the target's name cannot be opened as a file for writing, whatever rights
    // the test runs with.
    fs::create_directories(dir / "taken.csv");
    // The name has no extension here; CsvPathForSave has to turn it into izvoz.csv, which is read
    // back below.
    const wxString path = CsvPathForSave(wxString::FromUTF8((dir / "izvoz").string()));
    Storage s = Record();
    s.AddSample(1, 2, 3, 4);
    const CsvWriteResult ok = WriteCsv(path, s, DefaultAppSettings());
    ASSERT_TRUE(ok.ok) << ok.message;
    std::ifstream in(dir / "izvoz.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), CsvBytes(path, s, 0));
    EXPECT_EQ(text.str().substr(0, text.str().find('\n')), "File Name," + (dir / "izvoz.csv").string());

    const wxString exact(
        L"Nije mogu\u0107e otvoriti Excel dokument: Mo\u017ee biti kori\u0161ten od strane druge aplikacije");
    // A name taken by a directory and a missing parent directory fail for different reasons but
    // give the same message.
    for (const fs::path& bad : {dir / "taken.csv", dir / "missing" / "x.csv"}) {
        const CsvWriteResult r = WriteCsv(wxString::FromUTF8(bad.string()), s, DefaultAppSettings());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, exact);
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.csv"));
    fs::remove_all(dir);
}

// The export never replaces the workspace its record comes from, under any of
// its names, nor what is not a file.
TEST(CsvExport, RefusesTheWorkspaceItselfAndWhatIsNotAFile) {
    const fs::path dir = fs::temp_directory_path() / "pmx_csv_refuse_test";
    // Leftovers of an interrupted run would make create_symlink, create_hard_link and mkfifo fail,
    // as their names would exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // links are made.
    std::ofstream(dir / "ws.csv") << "the workspace";
    fs::create_symlink(dir / "ws.csv", dir / "symlink.csv");
    // A hard link is a second name of the same file, and resolving paths does not reveal it; the
    // file's identity has to be compared.
    fs::create_hard_link(dir / "ws.csv", dir / "hardlink.csv");
    // Nothing reads from this FIFO, so an ordinary open for writing would block and hang the test;
    // the refusal must come first.
    ASSERT_EQ(mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    const wxString workspace = wxString::FromUTF8((dir / "ws.csv").string());
    Storage s = Record();
    s.AddSample(1, 2, 3, 4);
    struct Case {
        const char* name;
        const wchar_t* reason;
    };
    for (const Case c :
         {Case{"ws.csv", L"to je otvoreni radni prostor. Molimo, odaberite drugo ime datoteke."},
          Case{"symlink.csv", L"to je otvoreni radni prostor. Molimo, odaberite drugo ime datoteke."},
          Case{"hardlink.csv", L"to je otvoreni radni prostor. Molimo, odaberite drugo ime datoteke."},
          Case{"fifo.csv", L"to nije obi\u010dna datoteka."}}) {
        const wxString path = wxString::FromUTF8((dir / c.name).string());
        // The fourth argument names the open workspace, against which the target is checked.
        const CsvWriteResult r = WriteCsv(path, s, DefaultAppSettings(), workspace);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message,
                  wxString(L"Nije mogu\u0107e zapisati Excel dokument ") + path + L": " + c.reason);
    }
    // A returned error is not enough: the target must not have been truncated on the way to it.
    std::ifstream in(dir / "ws.csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the workspace");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.csv"));
    // Another name in the same directory is accepted, so the refusals above come from the targets
    // and not from a workspace being given.
    EXPECT_TRUE(
        WriteCsv(wxString::FromUTF8((dir / "other.csv").string()), s, DefaultAppSettings(), workspace).ok);
    fs::remove_all(dir);
}

} // namespace
