/*
 * Checks that workspace records survive being turned into text and read back, and that bad input
 * ends in a status and a message. The tests up to the fixture stay in memory: WorkspaceBytes makes
 * the text and ReadWorkspaceBytes parses it, with literal texts for the older layouts and for
 * damage. Version4Record and kVersion4 hold the same record apart from the flow unit, so a change
 * to one needs the same change in the other. The fixture gives the last two tests a folder for
 * WriteWorkspace and ReadWorkspace on real paths. A damaged result can still carry records, which
 * is why status and records are checked separately.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "records/workspace_file.h"

namespace {

// Version 4 with one record of one sample, flow-unit selection 2.
const char kVersion4[] =
    "480000\n1\nTest\n5/03/2010 14:31:00\nInfo\n1234\n72 105 10 269 0 \n10 20\n12.500000\n1000\n98\n"
    "1 2\n0\n1\n1.000000 600.000000 2.500000 10.000000\n";

// The note is the text behind the code line "72 105 10 269 0" in kVersion4: H, i, line feed and
// U+010D (269), with 0 as the end mark. The flow unit here is not the one in kVersion4; the write
// test sets it afterwards.
Storage Version4Record() {
    Storage s("5/03/2010 14:31:00", 1000, 1, 0, kFlowLitresPerMinute, 1);
    s.SetTitle("Test");
    s.SetInformation("Info");
    s.SetSerialNumber(1234);
    s.SetNotes(L"Hi\n\u010d");
    s.SetNotesPosition(10, 20);
    s.SetFlowTarget(12.5f);
    s.SetPressureUnit(kPressureBar);
    s.AddSample(1, 600, 2.5f, 10);
    return s;
}

TEST(WorkspaceWrite, Version4BytesAreThePlainFormattedLines) {
    Storage inCubicMetres = Version4Record();
    // Changing the unit after the sample was added must leave its numbers alone: the expected text
    // has selection 2 and still a flow of 600, where a conversion from l/min to cubic metres per
    // hour would give 36.
    inCubicMetres.SetFlowUnit(kFlowCubicMetresPerHour);
    EXPECT_EQ(WorkspaceBytes({inCubicMetres}), kVersion4);
    EXPECT_EQ(WorkspaceBytes({}), "480000\n0\n");
    // Pins the lines of a record nobody filled in. The last argument, 7, comes out as the title,
    // date and information are empty lines, and the note line holds just its end mark. Further
    // down, "0 3" is the metric flag with the gallons selection, then come the spare flag 1 and a
    // sample count of 0.
    Storage empty("", 250, 0, 1, kFlowGallonsPerMinute, 7);
    EXPECT_EQ(WorkspaceBytes({empty}), "480000\n1\n7\n\n\n0\n0 \n0 0\n0.000000\n250\n0\n0 3\n1\n0\n");
}

TEST(WorkspaceRead, Version4) {
    const WorkspaceReadResult r = ReadWorkspaceBytes(kVersion4, "ws.vqd");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.version, 4);
    ASSERT_EQ(r.records.size(), 1u);
    const Storage& s = r.records[0];
    EXPECT_EQ(s.GetTitle(), "Test");
    EXPECT_EQ(s.GetDateTimeText(), "5/03/2010 14:31:00");
    EXPECT_EQ(s.GetStartTime().GetDay(), 5);
    EXPECT_EQ(s.GetInformation(), "Info");
    EXPECT_EQ(s.GetSerialNumber(), 1234);
    EXPECT_EQ(s.GetNotes(), wxString(L"Hi\n\u010d"));
    EXPECT_EQ(s.GetNotesX(), 10);
    EXPECT_EQ(s.GetNotesY(), 20);
    EXPECT_EQ(s.GetFlowTarget(), 12.5f);
    EXPECT_EQ(s.GetSampleIntervalMs(), 1000);
    EXPECT_EQ(s.GetPressureUnit(), kPressureBar);
    EXPECT_EQ(s.GetMetricUnits(), 1);
    EXPECT_EQ(s.GetFlowUnit(), 2) << "the unit its samples are in";
    ASSERT_EQ(s.SampleCount(), 1);
    EXPECT_EQ(s.GetFlows()[0], 600.0f); // stored as read, not converted again
    EXPECT_EQ(s.GetVolumes()[0], 10.0f);
    EXPECT_TRUE(r.units.present);
    EXPECT_EQ(r.units.flowUnit, 2);
    EXPECT_EQ(r.units.pressureUnit, kPressureBar);
    EXPECT_EQ(r.units.metricUnits, 1);
}

TEST(WorkspaceRead, WindowsLineEndsAndLatin1Texts) {
    std::string text = kVersion4;
    // The insertion moves the line feed to at + 1, so the search goes on at at + 2. A smaller step
    // would find the same line feed again and never end.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
    // A lone 0xE9 byte before a line end is not valid UTF-8, so the reader has to take this text
    // as Latin-1. The notes are stored as numbers and do not depend on the encoding.
    text.replace(text.find("Info"), 4, "Caf\xe9");
    const WorkspaceReadResult r = ReadWorkspaceBytes(text, "ws.vqd");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.records[0].GetInformation(), wxString(L"Caf\u00e9"));
    EXPECT_EQ(r.records[0].GetTitle(), "Test");
    EXPECT_EQ(r.records[0].GetNotes(), wxString(L"Hi\n\u010d"));
}

// The older versions: what each stores and what it leaves in the settings.
TEST(WorkspaceRead, Version0IsACountWithoutAVersionLine) {
    // The first line is already the record count, 3. A record here is title, interval, pressure
    // unit, metric flag, spare flag, sample count and samples; date, information, serial number
    // and notes do not exist yet.
    const WorkspaceReadResult r = ReadWorkspaceBytes("3\nA\n1000\n98\n1\n0\n1\n1.5 2 3 4\n"
                                                     "B\n500\n112\n0\n5\n0\n"
                                                     "C\n250\n8\n0\n0\n0\n",
                                                     "v0.vqd");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.version, 0);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.records[0].GetTitle(), "A");
    EXPECT_EQ(r.records[0].GetDateTimeText(), "");
    EXPECT_EQ(r.records[0].SampleCount(), 1);
    EXPECT_EQ(r.records[0].GetTimes()[0], 1.5f);
    EXPECT_EQ(r.records[1].GetPressureUnit(), kPressurePsi);
    EXPECT_EQ(r.records[1].GetMetricUnits(), 1); // versions 0 to 2 make metric records
    EXPECT_EQ(r.records[1].GetSpareFlag(), 1);   // any non-zero flag is 1
    EXPECT_EQ(r.records[2].GetTitle(), "C");
    EXPECT_EQ(r.units.flowUnit, 0);
    // The units come from the last record: C has pressure unit 8 and metric flag 0, while A had 98
    // and 1.
    EXPECT_EQ(r.units.pressureUnit, kPressureMetresOfWater);
    // The same flag has two outcomes: the record's own metric setting is forced to 1, but the
    // units handed to the settings keep the 0 from the file.
    EXPECT_EQ(r.units.metricUnits, 0); // the flag as read
}

TEST(WorkspaceRead, Versions1To3) {
    // Version 1 puts a version line first and adds date and information after the title. There is
    // no serial number line, so the record reports 0.
    const WorkspaceReadResult v1 = ReadWorkspaceBytes(
        "410000\n1\nTitle\n1/02/2003 4:05:06\nInformacija\n1000\n16\n1\n0\n2\n1 1 1 1\n2 2 2 2\n", "v1.vqd");
    ASSERT_TRUE(v1.ok()) << v1.message;
    EXPECT_EQ(v1.version, 1);
    EXPECT_EQ(v1.records[0].GetDateTimeText(), "1/02/2003 4:05:06");
    EXPECT_EQ(v1.records[0].GetInformation(), "Informacija");
    EXPECT_EQ(v1.records[0].GetSerialNumber(), 0);
    EXPECT_EQ(v1.records[0].SampleCount(), 2);

    // Version 2 adds the serial number, 777, between information and interval. It still has no
    // flow unit, so the units report 0.
    const WorkspaceReadResult v2 =
        ReadWorkspaceBytes("430000\n1\nT\nD\nI\n777\n1000\n98\n1\n0\n0\n", "v2.vqd");
    ASSERT_TRUE(v2.ok()) << v2.message;
    EXPECT_EQ(v2.version, 2);
    EXPECT_EQ(v2.records[0].GetSerialNumber(), 777);
    EXPECT_EQ(v2.units.flowUnit, 0);

    // Version 3 puts the flow unit on the metric flag's line: "0 3" is flag 0 and selection 3.
    // From here on the record keeps the flag as read instead of being made metric.
    const WorkspaceReadResult v3 =
        ReadWorkspaceBytes("460000\n1\nT\nD\nI\n777\n1000\n98\n0 3\n1\n0\n", "v3.vqd");
    ASSERT_TRUE(v3.ok()) << v3.message;
    EXPECT_EQ(v3.version, 3);
    EXPECT_EQ(v3.records[0].GetMetricUnits(), 0);
    EXPECT_EQ(v3.records[0].GetFlowUnit(), 3);
    EXPECT_EQ(v3.records[0].GetSpareFlag(), 1);
    EXPECT_EQ(v3.units.flowUnit, 3);
    EXPECT_EQ(v3.units.metricUnits, 0);
}

// A file with no records says nothing about units, so the user's choice of 3 must survive it. The
// second file has one record, without samples, and that is enough to overwrite the settings, even
// with zeros.
TEST(WorkspaceUnits, AppliedOnlyWhenTheFileHeldARecord) {
    AppSettings settings = DefaultAppSettings();
    settings.flowUnit = 3;
    ApplyWorkspaceUnits(settings, ReadWorkspaceBytes("480000\n0\n", "e.vqd").units);
    EXPECT_EQ(settings.flowUnit, 3);
    ApplyWorkspaceUnits(settings,
                        ReadWorkspaceBytes("430000\n1\nT\nD\nI\n7\n1000\n16\n0\n0\n0\n", "v2.vqd").units);
    EXPECT_EQ(settings.flowUnit, 0);
    EXPECT_EQ(settings.pressureUnit, kPressureKiloPascal);
    EXPECT_EQ(settings.metricUnits, 0);
}

TEST(WorkspaceRoundTrip, KeepsEveryFieldAndLetter) {
    Storage a = Version4Record();
    a.SetTitle(L"Mjerenje \u010cakovec \u0161\u017e\u0111");
    a.SetInformation(L"Ulica \u0106iri\u0107a 5, \u00e9t\u00e9 \U0001F600");
    a.SetNotes(L"Prvi red\nDrugi red \u010d\u0107\r\n\U0001F600 kraj");
    a.SetNotesPosition(-5, 300);
    a.SetSpareFlag(1);
    a.SetMetricUnits(0);
    a.SetPressureUnit(kPressureKiloPascal);
    // These follow the sample Version4Record already added, so index 100 is i = 99. The last
    // values are at most about 0.00001 and lose digits at six decimals, so the samples are
    // compared through the bytes of a second round and not field by field.
    for (int i = 0; i < 100; ++i) a.AddSample(i * 0.1f, i * 1.234567f, -i * 0.5f, i * 1e-7f);
    Storage b("", 60000, 1, 0, 0, 2);
    b.SetTitle(std::string(5000, 'x') + "!"); // far beyond the old 198 characters
    b.SetTitle(wxString(L"   leading blanks and a \u00b3"));
    Storage c("x", 1, 1, 0, 0, 3);
    // The constructor would leave the title "3". An empty title is still a line of its own; a
    // reader that skipped blank lines would take the date "x" for the title and shift the rest.
    c.SetTitle("");

    // Set after the samples are in, so the flows keep the numbers they were added with; the check
    // of 99 * 1.234567 below relies on that.
    for (Storage* s : {&a, &b, &c}) s->SetFlowUnit(kFlowLitresPerSecond);
    const std::vector<Storage> records{a, b, c};
    const std::string bytes = WorkspaceBytes(records);
    const WorkspaceReadResult r = ReadWorkspaceBytes(bytes, "rt.vqd");
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(r.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Storage& in = records[i];
        const Storage& out = r.records[i];
        EXPECT_EQ(out.GetTitle(), in.GetTitle()) << i;
        EXPECT_EQ(out.GetDateTimeText(), in.GetDateTimeText()) << i;
        EXPECT_EQ(out.GetInformation(), in.GetInformation()) << i;
        EXPECT_EQ(out.GetNotes(), in.GetNotes()) << i;
        EXPECT_EQ(out.GetNotesX(), in.GetNotesX()) << i;
        EXPECT_EQ(out.GetNotesY(), in.GetNotesY()) << i;
        EXPECT_EQ(out.GetSerialNumber(), in.GetSerialNumber()) << i;
        EXPECT_EQ(out.GetFlowTarget(), in.GetFlowTarget()) << i;
        EXPECT_EQ(out.GetSampleIntervalMs(), in.GetSampleIntervalMs()) << i;
        EXPECT_EQ(out.GetPressureUnit(), in.GetPressureUnit()) << i;
        EXPECT_EQ(out.GetMetricUnits(), in.GetMetricUnits()) << i;
        EXPECT_EQ(out.GetSpareFlag(), in.GetSpareFlag()) << i;
        EXPECT_EQ(out.SampleCount(), in.SampleCount()) << i;
    }
    EXPECT_NEAR(r.records[0].GetFlows()[100], 99 * 1.234567, 1e-4);
    EXPECT_EQ(r.units.flowUnit, 1);
    // Six decimals are what the format keeps: a second round gives the same bytes.
    EXPECT_EQ(WorkspaceBytes(r.records), bytes);
}

TEST(WorkspaceRoundTrip, LineBreaksInOneLineTextsDoNotShiftTheFile) {
    Storage s("1/01/2020 10:00:00", 1000, 1, 0, 0, 1);
    s.SetTitle("two\nlines");
    s.SetInformation("info\r\nmore");
    s.SetNotes(wxString(L"a") + wxUniChar(0) + L"b"); // a NUL would end the note codes early
    s.AddSample(1, 2, 3, 4);
    // The record is written twice because a stray line break in the first copy would show up as
    // wrong fields in the second. Each break character becomes one blank, so "\r\n" gives two, and
    // the NUL is dropped from the note.
    const WorkspaceReadResult r = ReadWorkspaceBytes(WorkspaceBytes({s, s}), "x.vqd");
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[1].GetTitle(), "two lines");
    EXPECT_EQ(r.records[1].GetInformation(), "info  more");
    EXPECT_EQ(r.records[1].GetNotes(), "ab");
    EXPECT_EQ(r.records[1].SampleCount(), 1);
}

// Note codes are 16-bit units. -3 and 70000 are out of range, and 55357 (0xD83D) followed by 66 is
// half a surrogate pair, so each gives one U+FFFD and the 66 is still read as B. 55357 with 56832
// (0xDE00) is a whole pair and gives U+1F600.
TEST(WorkspaceRead, OddNoteCodesBecomeReplacementCharacters) {
    const WorkspaceReadResult r = ReadWorkspaceBytes(
        "480000\n1\nT\nD\nI\n0\n65 -3 70000 55357 66 55357 56832 0 \n0 0\n0\n1000\n98\n1 0\n0\n0\n", "n.vqd");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.records[0].GetNotes(), wxString(L"A\uFFFD\uFFFD\uFFFDB\U0001F600"));
}

// Damaged and hostile files: never a crash, never an allocation beyond the
// file, the records before the damage kept, a message naming the file.
TEST(WorkspaceRead, EveryTruncationIsReportedAndKeepsWhatWasRead) {
    Storage second = Version4Record();
    second.SetTitle("Second");
    for (int i = 0; i < 5; ++i) second.AddSample(2, 3, 4, 5);
    const std::string whole = WorkspaceBytes({Version4Record(), second});
    // Once the cut is past this offset, the first record is complete in the text and must come
    // back whole, whatever happens to the second.
    const std::size_t secondStart = whole.find("Second");
    // A cut inside the very last number leaves a shorter number, not a damaged file.
    const std::size_t lastNumber = whole.rfind(' ') + 1;
    // Starts with an empty text and ends just before the last number, where the last sample has
    // three values instead of four.
    for (std::size_t cut = 0; cut <= lastNumber; ++cut) {
        const WorkspaceReadResult r = ReadWorkspaceBytes(std::string_view(whole).substr(0, cut), "cut.vqd");
        ASSERT_EQ(r.status, WorkspaceReadStatus::Damaged) << cut;
        EXPECT_NE(r.message.Find("cut.vqd"), wxNOT_FOUND);
        if (cut > secondStart) {
            ASSERT_GE(r.records.size(), 1u) << cut;
            EXPECT_EQ(r.records[0].SampleCount(), 1) << cut;
            EXPECT_EQ(r.records[0].GetNotes(), wxString(L"Hi\n\u010d"));
        }
    }
    // The last line end may be missing.
    EXPECT_TRUE(ReadWorkspaceBytes(whole.substr(0, whole.size() - 1), "x.vqd").ok());
}

// What follows the declared records would be lost by the next save: the file
// is damaged, not read short. Line ends after the last record are not content.
TEST(WorkspaceRead, ContentAfterTheLastRecordIsDamage) {
    Storage second = Version4Record();
    second.SetTitle("Second");
    std::string two = WorkspaceBytes({Version4Record(), second});
    // Guards the edit below: the count must be the single digit at offset 7, after "480000" and
    // its line feed.
    ASSERT_EQ(two.compare(0, 9, "480000\n2\n"), 0);
    const std::string countSaysOne = two.replace(7, 1, "1");
    const std::string one = WorkspaceBytes({Version4Record()});
    // With one large chunk the extra content is already in the buffer when the last record ends;
    // with three bytes at a time it may only arrive with a later read. Both must find it.
    for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{3}}) {
        for (const std::string& text : {countSaysOne, one + "1.000000 600.000000 2.500000 10.000000\n",
                                        one + "x", one + "\n\n0\n", one + std::string(1, '\0')}) {
            const WorkspaceReadResult r = ReadWorkspaceBytes(text, "more.vqd", chunk);
            EXPECT_EQ(r.status, WorkspaceReadStatus::Damaged) << text;
            EXPECT_NE(r.message.Find("more.vqd"), wxNOT_FOUND) << r.message;
            ASSERT_EQ(r.records.size(), 1u) << text;
            EXPECT_EQ(r.records[0].SampleCount(), 1);
        }
        // Blanks and tabs after the last record are accepted as well as line ends.
        for (const std::string& text : {one, one + "\n", one + "\r\n", one + "\r\n\r\n \t\n"})
            EXPECT_TRUE(ReadWorkspaceBytes(text, "x.vqd", chunk).ok()) << text;
    }
}

// A line longer than any the program writes is damage, found without taking
// the whole line into memory; it is never cut to fit.
TEST(WorkspaceRead, OverLongLinesAreDamage) {
    // Holds a count of 2 and a complete first record. A text put between start and rest becomes
    // the second record's title, so damage there must leave "First" readable.
    const std::string start = "480000\n2\nFirst\nD\nI\n0\n0 \n0 0\n0\n1000\n98\n1 0\n0\n0\n";
    const std::string rest = "\nD\nI\n0\n0 \n0 0\n0\n1000\n98\n1 0\n0\n0\n";
    // Repeats the code for A until the note line alone is over the limit, to show that the limit
    // holds for number lines as well as texts.
    std::string codes;
    while (codes.size() <= kMaxWorkspaceLine) codes += "65 ";
    // The limit is inclusive: a title of exactly kMaxWorkspaceLine characters is read whole, and
    // one more is damage.
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {start + std::string(kMaxWorkspaceLine, 't') + rest, true},
        {start + std::string(kMaxWorkspaceLine + 1, 't') + rest, false},
        {start + "T\nD\nI\n0\n" + codes + "0 \n0 0\n0\n1000\n98\n1 0\n0\n0\n", false},
    };
    for (const Case& c : cases) {
        const WorkspaceReadResult r = ReadWorkspaceBytes(c.text, "long.vqd");
        ASSERT_EQ(r.ok(), c.ok) << r.message;
        if (c.ok) {
            ASSERT_EQ(r.records.size(), 2u);
            EXPECT_EQ(r.records[1].GetTitle().length(), kMaxWorkspaceLine);
        } else {
            EXPECT_EQ(r.status, WorkspaceReadStatus::Damaged);
            ASSERT_EQ(r.records.size(), 1u);
            EXPECT_EQ(r.records[0].GetTitle(), "First");
        }
    }
}

// The counts are only claims. Storage has to grow with the samples and records actually read,
// which the capacity checks show, since reserving by the declared 2000000000 would fail them. The
// one sample present is kept in its unfinished record.
TEST(WorkspaceRead, HugeCountsInASmallFileAllocateNothingLarge) {
    const WorkspaceReadResult samples = ReadWorkspaceBytes(
        "480000\n1\nT\nD\nI\n0\n0 \n0 0\n0\n1000\n98\n1 0\n0\n2000000000\n1 2 3 4\n", "huge.vqd");
    EXPECT_EQ(samples.status, WorkspaceReadStatus::Damaged);
    ASSERT_EQ(samples.records.size(), 1u);
    EXPECT_EQ(samples.records[0].SampleCount(), 1);
    EXPECT_LT(samples.records[0].GetTimes().capacity(), 100u);

    const WorkspaceReadResult records = ReadWorkspaceBytes("480000\n2000000000\nT\n", "many.vqd");
    EXPECT_EQ(records.status, WorkspaceReadStatus::Damaged);
    EXPECT_LT(records.records.capacity(), 100u);
    // The declared count appears in the message.
    EXPECT_NE(records.message.Find("2000000000"), wxNOT_FOUND);
}

// Covers empty and blank texts, a version without a count, words or negative numbers in place of
// counts, a number too large for 64 bits, and a sample with a letter among its values.
TEST(WorkspaceRead, NotAWorkspace) {
    for (const char* text :
         {"", "\n\n", "hello\n", "480000\n", "480000\nx\n", "-1\n", "480000\n-4\n",
          "480000\n1\nT\nD\nI\n0\n0 \n0 0\n0\n1000\n98\n1 0\n0\n-1\n", "99999999999999999999\n",
          "480000\n1\nT\nD\nI\n0\n0 \n0 0\n0\n1000\n98\n1 0\n0\n1\n1 2 x 4\n"}) {
        const WorkspaceReadResult r = ReadWorkspaceBytes(text, "bad.vqd");
        EXPECT_EQ(r.status, WorkspaceReadStatus::Damaged) << text;
        EXPECT_FALSE(r.message.empty());
    }
}

// Gives each test a folder named after it. Two runs of the same test at the same time would share
// the folder and delete each other's files.
class WorkspaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pmx_ws_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; mkfifo and create_symlink below
        // fail if their names already exist.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    wxString Path(const wxString& name) const { return wxString::FromUTF8(dir.string()) + "/" + name; }
    // Opens in binary so the bytes can be compared exactly with WorkspaceBytes. A file that cannot
    // be opened gives an empty string, not an error.
    static std::string ReadAll(const wxString& path) {
        std::ifstream in(path.utf8_string(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
};

TEST_F(WorkspaceFileTest, LongLinesAcrossReadChunks) {
    Storage s = Version4Record();
    s.SetTitle(wxString(L'\u010d', 300000)); // 600,000 bytes of UTF-8 in one line
    // At "110 " per letter the note line is about 80,000 bytes, a second long line, this time of
    // numbers.
    s.SetNotes(wxString('n', 20000));
    for (int i = 0; i < 100000; ++i) s.AddSample(i, i * 0.5f, 1, 2);
    const std::vector<Storage> records{s, Version4Record()};
    const wxString path = Path(L"dugi \u010d.vqd");
    ASSERT_TRUE(WriteWorkspace(path, records).ok);
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes, WorkspaceBytes(records));
    // Reads the same bytes from disk and from memory in chunks of 100, where the long lines cross
    // thousands of chunk edges and numbers are split between two chunks.
    for (const WorkspaceReadResult& r : {ReadWorkspace(path), ReadWorkspaceBytes(bytes, "x", 100)}) {
        ASSERT_TRUE(r.ok()) << r.message;
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_EQ(r.records[0].GetTitle(), s.GetTitle());
        EXPECT_EQ(r.records[0].GetNotes(), s.GetNotes());
        EXPECT_EQ(r.records[0].SampleCount(), 100001);
        // The last added sample, i = 99999, is at index 100000 after the record's own first one.
        // Its half is exact in a float and in six decimals, so plain equality holds.
        EXPECT_EQ(r.records[0].GetFlows()[100000], 49999.5f);
        EXPECT_EQ(r.records[1].GetTitle(), "Test");
    }
}

// A FIFO or a device would block the read (or feed it forever): refused
// before reading, as a file that cannot be opened.
TEST_F(WorkspaceFileTest, CannotOpen) {
    // In order: a missing file, a folder, an empty name, a FIFO, and a symbolic link to that FIFO,
    // which must be judged by its target.
    std::vector<wxString> paths{Path("missing.vqd"), wxString(dir.string()), wxString(), Path("fifo.vqd"),
                                Path("link.vqd")};
    ASSERT_EQ(mkfifo((dir / "fifo.vqd").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "fifo.vqd", dir / "link.vqd");
    // A private node with the numbers of the null device (never the machine's own).
    if (geteuid() == 0 && mknod((dir / "device.vqd").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        paths.push_back(Path("device.vqd"));
    for (const wxString& path : paths) {
        // Runs on another thread because opening a FIFO for reading waits for a writer; a reader
        // that did so would hang the whole test program.
        auto read = std::async(std::launch::async, [&path] { return ReadWorkspace(path); });
        if (read.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            // Let the blocked open go before failing.
            const int writer = open((dir / "fifo.vqd").c_str(), O_WRONLY | O_NONBLOCK);
            // Opening the write end succeeds only while a reader holds or awaits the FIFO. It
            // releases the blocked open, and closing it gives the reader an end of file, so the
            // get() below can return.
            if (writer >= 0) close(writer);
            ADD_FAILURE() << "reading " << path << " blocks";
        }
        const WorkspaceReadResult r = read.get();
        EXPECT_EQ(r.status, WorkspaceReadStatus::CannotOpen) << path;
        EXPECT_EQ(r.message, "Cannot open File for Reading");
        // No record may come with CannotOpen, unlike Damaged, which keeps what was read.
        EXPECT_TRUE(r.records.empty());
    }
}

} // namespace
