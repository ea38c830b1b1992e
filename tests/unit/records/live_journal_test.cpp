/*
 * Tests the journal that keeps a live recording on disk as a header built from a Storage followed
 * by one text line per raw sample. Most tests create journals in a directory of their own, append
 * samples and read them back through ReadLiveJournal. The damage tests join LiveJournalHeader and
 * LiveJournalLines in memory and pass the bytes to ReadLiveJournalBytes, so no file is needed. The
 * rest cover who owns a journal file, how often it is forced to disk and which directory is used.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/live_journal.h"

namespace {

class LiveJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time apart. The nested a/b does
        // not exist yet, so Create has to make the missing parents as well.
        dir = ::testing::TempDir() + "pmx-journal-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/a/b";
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static Storage LiveRecord() {
        Storage r("14/05/2024 09:05:07", 500, 1, 0, 2, 1);
        // The letter ž lies outside Latin-1, so the title also tests how the header encodes text.
        r.SetTitle(L"Uživo 2");
        r.SetCalibration(25, 17, 50, 'b');
        r.SetSerialNumber(4321);
        return r;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir;
};

// Raw flow and pressure pairs. 16383 and 1023 are the largest values a line may hold, as 16384 and
// 1024 are refused below. With the offset of 25, pressure 29 is 4 counts above it and falls into
// the dead band.
const std::vector<JournalSample> kSamples = {{0, 0}, {16383, 1023}, {600, 300}, {12, 29}, {7, 1000}};

TEST_F(LiveJournalTest, RebuildsTheRecordItWasWrittenFor) {
    Storage live = LiveRecord();
    wxString error;
    std::unique_ptr<LiveJournal> journal = LiveJournal::Create(dir, live, &error);
    ASSERT_TRUE(journal) << error;
    // The mask drops the set-id and sticky bits. What is left must be 0700, so other users can
    // neither list nor enter the directory.
    EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const std::span<const JournalSample> all(kSamples);
    // Pieces of 2, 0 and 3 samples. The empty one must succeed and add nothing, or the count of 5
    // below would be off.
    ASSERT_TRUE(journal->Append(all.first(2)));
    ASSERT_TRUE(journal->Append({}));
    ASSERT_TRUE(journal->Append(all.subspan(2)));
    // The journal holds raw counts, so feeding the same counts to the live record makes both go
    // through the same conversion and lets the vectors be compared exactly.
    for (const JournalSample& s : kSamples) live.AddRawSample(s.flowRaw, s.pressureRaw);

    // The journal is still open for writing here: reading must work without owning it.
    const LiveJournalContents c = ReadLiveJournal(journal->Path());
    ASSERT_TRUE(c.record);
    EXPECT_EQ(c.samples, 5);
    EXPECT_FALSE(c.tailDropped);
    const Storage& r = *c.record;
    EXPECT_EQ(r.GetTitle(), live.GetTitle());
    EXPECT_EQ(r.GetDateTimeText(), live.GetDateTimeText());
    EXPECT_EQ(r.GetStartTime(), live.GetStartTime());
    EXPECT_EQ(r.GetSampleIntervalMs(), 500);
    EXPECT_EQ(r.GetMetricUnits(), 1);
    EXPECT_EQ(r.GetFlowUnit(), 2);
    EXPECT_EQ(r.GetSerialNumber(), 4321);
    EXPECT_EQ(r.GetPressureOffset(), 25);
    EXPECT_EQ(r.GetPressureGainWhole(), 17);
    EXPECT_EQ(r.GetPressureGainHundredths(), 50);
    EXPECT_EQ(r.GetPressureUnit(), 'b');
    EXPECT_EQ(r.GetTimes(), live.GetTimes());
    EXPECT_EQ(r.GetFlows(), live.GetFlows());
    EXPECT_EQ(r.GetPressures(), live.GetPressures());
    EXPECT_EQ(r.GetVolumes(), live.GetVolumes());
}

// What a crash or a power cut can leave at the end of the file.
TEST_F(LiveJournalTest, TornTailsKeepEveryWholeSampleBeforeThem) {
    const std::string good = LiveJournalHeader(LiveRecord()) + LiveJournalLines(kSamples);
    // Reading stops at the first bad line instead of skipping it: the valid "3 3" after an
    // out-of-range line must not raise the count to 6. "123 45" without its line end is dropped
    // too, because it could be the start of "123 456".
    const struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"half a line", "123"},
        {"line without its end", "123 45"},
        {"zero-filled block", std::string(4096, '\0')},
        {"zeros after a torn line", "12" + std::string(100, '\0')},
        {"flow out of range", "16384 1\n3 3\n"},
        {"pressure out of range", "1 1024\n3 3\n"},
        {"not a number", "x 1\n"},
        {"two blanks", "1  1\n"},
        {"negative", "-1 1\n"},
        {"three numbers", "1 2 3\n"},
    };
    for (const auto& c : cases) {
        const LiveJournalContents contents = ReadLiveJournalBytes(good + c.tail);
        ASSERT_TRUE(contents.record) << c.name;
        EXPECT_EQ(contents.samples, 5) << c.name;
        EXPECT_EQ(contents.record->SampleCount(), 5) << c.name;
        EXPECT_TRUE(contents.tailDropped) << c.name;
    }
}

TEST_F(LiveJournalTest, DamagedHeaderGivesNoRecord) {
    const std::string header = LiveJournalHeader(LiveRecord());
    // A header with no samples is a whole journal, as left by a recording stopped right after its
    // start.
    EXPECT_TRUE(ReadLiveJournalBytes(header).record);
    EXPECT_EQ(ReadLiveJournalBytes(header).samples, 0);
    // Losing just the last byte is enough to refuse the header.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, header.size() / 2, header.size() - 1})
        EXPECT_FALSE(ReadLiveJournalBytes(header.substr(0, cut)).record) << cut;
    std::string badNumber = header;
    // The replacement has the same 12 characters in length; the number must be refused, not read
    // as 5.
    badNumber.replace(badNumber.find("interval 500"), 12, "interval 5x0");
    EXPECT_FALSE(ReadLiveJournalBytes(badNumber).record);
    EXPECT_FALSE(ReadLiveJournalBytes("other file\n1 2\n").record);
    // Values no record can hold: a flow unit past GPM, an interval of 0.
    for (const auto& [key, value] :
         {std::pair{"flowunit", "4"}, std::pair{"flowunit", "255"}, std::pair{"interval", "0"}}) {
        std::string bad = header;
        // The leading line break ties the search to the start of a line. Adding the key's length
        // and 2, for the break and the blank, gives the first character of the value: "flowunit 2"
        // becomes "flowunit 4".
        const std::size_t at = bad.find(std::string("\n") + key + " ") + std::strlen(key) + 2;
        bad.replace(at, bad.find('\n', at) - at, value);
        EXPECT_FALSE(ReadLiveJournalBytes(bad + "5 5\n").record) << key << " " << value;
    }
}

TEST_F(LiveJournalTest, LineBreaksInTextsCannotBreakTheHeader) {
    Storage r = LiveRecord();
    // Written as it is, the title would spill into a second header line. Each break becomes one
    // blank instead.
    r.SetTitle("two\nlines\r");
    const LiveJournalContents c = ReadLiveJournalBytes(LiveJournalHeader(r) + "5 5\n");
    ASSERT_TRUE(c.record);
    EXPECT_EQ(c.record->GetTitle(), "two lines ");
    EXPECT_EQ(c.samples, 1);
}

TEST_F(LiveJournalTest, LeftOverMeansNobodyHoldsIt) {
    wxString error;
    std::unique_ptr<LiveJournal> held = LiveJournal::Create(dir, LiveRecord(), &error);
    std::unique_ptr<LiveJournal> closed = LiveJournal::Create(dir, LiveRecord(), &error);
    ASSERT_TRUE(held && closed) << error;
    EXPECT_NE(held->Path(), closed->Path());
    const std::string closedPath = closed->Path();
    closed.reset(); // as a crash leaves it
    // Neither a file without the suffix nor a directory with it may be listed as a journal.
    std::ofstream(dir + "/notes.txt") << "x";
    std::filesystem::create_directory(dir + "/folder" + std::string(kLiveJournalSuffix));

    // The held journal has its owner in this same process and must still be left out.
    EXPECT_EQ(LeftoverLiveJournals(dir), std::vector<std::string>{closedPath});
    EXPECT_TRUE(LeftoverLiveJournals(dir + "/missing").empty());

    std::unique_ptr<LiveJournal> adopted = LiveJournal::Adopt(closedPath);
    ASSERT_TRUE(adopted);
    // Both calls come from one process, so ownership has to belong to the opened journal, not to
    // the process.
    EXPECT_FALSE(LiveJournal::Adopt(closedPath)) << "one owner at a time";
    EXPECT_TRUE(LeftoverLiveJournals(dir).empty());
    EXPECT_TRUE(adopted->Remove());
    EXPECT_FALSE(std::filesystem::exists(closedPath));
    EXPECT_TRUE(held->Remove());
}

TEST_F(LiveJournalTest, ForcedToDiskAtMostEverySyncInterval) {
    wxString error;
    // An hour cannot pass during the test and zero milliseconds have always passed, so three
    // appends give 0 and 3 syncs. Not even the first append may sync by itself.
    auto rare = LiveJournal::Create(dir, LiveRecord(), &error, std::chrono::hours(1));
    auto always = LiveJournal::Create(dir, LiveRecord(), &error, std::chrono::milliseconds(0));
    ASSERT_TRUE(rare && always) << error;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rare->Append(kSamples));
        ASSERT_TRUE(always->Append(kSamples));
    }
    EXPECT_EQ(rare->SyncCount(), 0);
    EXPECT_EQ(always->SyncCount(), 3);
    // Written through at once all the same: another reader sees every line.
    EXPECT_EQ(ReadLiveJournal(rare->Path()).samples, 15);
}

TEST_F(LiveJournalTest, CreateFailsWithAReason) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/file") << "x";
    wxString error;
    // A regular file in the middle of the path makes creation fail for any user, while missing
    // permissions would not stop root.
    EXPECT_FALSE(LiveJournal::Create(dir + "/file/sub", LiveRecord(), &error));
    EXPECT_NE(error.find(dir + "/file"), wxString::npos) << error;
}

TEST(LiveJournalDirectory, FollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv returned.
    const std::string saved = oldXdg ? oldXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(LiveJournalDirectory(), "/data/x/pmxflow");
    // The XDG rules require absolute paths, so a relative value counts as unset.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(LiveJournalDirectory(), home + "/.local/share/pmxflow");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LiveJournalDirectory(), home + "/.local/share/pmxflow");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
