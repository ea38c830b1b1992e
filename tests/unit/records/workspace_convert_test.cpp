/*
 * Checks ConvertWorkspace against a reference made by ReadWorkspace and WorkspaceBytes. The
 * fixture writes an input and an old output into a directory of its own, runs both ways and
 * compares status, message, version and bytes. RandomWorkspace supplies inputs in five versions of
 * the format, which one test converts whole and another damages first. The last tests cover
 * converting a file onto itself and a write that fails part way.
 */
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "records/workspace_convert.h"
#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

// The converter must give exactly what reading the file and writing it again
// gives: the same bytes, the same failures with the same messages.
class WorkspaceConvert : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pmx_convert_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The name has no process id, so files left by an earlier run that broke off may still be
        // here and would upset FilesLeft.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    wxString Path(const std::string& name) const { return wxString::FromUTF8((dir / name).string()); }
    void Put(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that is closed at the end of the statement, so the file is
        // complete when the next call opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::size_t FilesLeft() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    // Converts text and compares the outcome with reading and writing it.
    // Returns whether the file read whole.
    bool ExpectSameAsReadAndWrite(const std::string& text, const std::string& what) {
        Put("in.vqd", text);
        // Known content, so that a failed conversion can be seen to have left the old file alone.
        Put("out.vqd", "the old output");
        const WorkspaceReadResult read = ReadWorkspace(Path("in.vqd"));
        const WorkspaceConvertResult converted = ConvertWorkspace(Path("in.vqd"), Path("out.vqd"));
        // The ASSERT macros return without a value and do not compile in a function that returns
        // bool, hence EXPECT here and HasFailure in the callers.
        EXPECT_EQ(converted.read.status, read.status) << what;
        EXPECT_EQ(converted.read.message, read.message) << what;
        EXPECT_EQ(converted.read.version, read.version) << what;
        if (read.ok()) {
            EXPECT_TRUE(converted.written.ok) << what << converted.written.message;
            EXPECT_EQ(Get("out.vqd"), WorkspaceBytes(read.records)) << what;
        } else {
            EXPECT_FALSE(converted.ok()) << what;
            EXPECT_EQ(Get("out.vqd"), "the old output") << what;
        }
        EXPECT_EQ(FilesLeft(), 2u) << what; // no temporary file stays behind
        return read.ok();
    }

    fs::path dir;
};

// A workspace of any version in the many ways a file may spell its numbers
// and blanks; samples is the number of samples of the largest record.
std::string RandomWorkspace(std::mt19937& random, int samples) {
    // The first line tells the version. Index 0 has no such line and starts directly with the
    // number of records.
    const char* marks[] = {"", "410000\n", "430000\n", "460000\n", "480000\n"};
    const int version = static_cast<int>(random() % 5);
    const auto pick = [&](std::initializer_list<const char*> options) {
        return *(options.begin() + random() % options.size());
    };
    const auto number = [&](float v) {
        char text[128];
        // Half of the draws fall to the default, the plain %f form; the others vary the number of
        // digits or put a plus sign in front.
        switch (random() % 8) {
        case 0:
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
            break;
        case 1:
            std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
            break;
        case 2:
            std::snprintf(text, sizeof text, "+%f", static_cast<double>(v));
            break;
        case 3:
            std::snprintf(text, sizeof text, "%.6f", static_cast<double>(v) + 1e-5);
            break; // not a float's own
        default:
            std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
            break;
        }
        return std::string(text);
    };
    std::uniform_real_distribution<float> value(-50.0f, 5000.0f);
    const int records = static_cast<int>(random() % 4);
    std::string text = std::string(marks[version]) + std::to_string(records) + "\n";
    for (int r = 0; r < records; ++r) {
        // Drawn once per record, so one file can mix both kinds of line end.
        const char* end = pick({"\n", "\r\n"});
        text += "Mjerenje " + std::to_string(r) + end;
        if (version >= 1) text += std::string("5/03/2010 14:31:0") + std::to_string(r) + end + "Podrum" + end;
        if (version >= 2) text += std::to_string(random() % 100000) + end;
        // Version 4 adds three lines: a row of numbers closed by 0, which is two numbers longer in
        // odd records, then a pair, then one value.
        if (version == 4)
            text += "80 114 " + std::string(r % 2 ? "55357 56832 " : "") + "0 \n10 20\n" +
                    number(value(random)) + "\n";
        text += pick({"500", "1000"}) + std::string(end) + pick({"98", "16"}) + end;
        text += std::to_string(random() % 2);
        if (version >= 3) text += " " + std::to_string(random() % 5);
        text += std::string(end) + pick({"0", "1"}) + end;
        const int count = r == 0 ? samples : static_cast<int>(random() % 50);
        text += std::to_string(count) + end;
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 4; ++k) {
                // About one separator in 16 is unusual. Even a line break may stand inside a
                // sample, so a sample need not be one line.
                if (k > 0) text += random() % 16 ? " " : pick({"  ", "\t", "\n", " \r\n"});
                text += number(value(random));
            }
            text += random() % 16 ? "\n" : pick({"\r\n", " \n", "\n\n"});
        }
    }
    if (random() % 4 == 0) text += pick({"\n", "\r\n"}); // a last empty line
    return text;
}

TEST_F(WorkspaceConvert, GivesTheBytesOfReadingAndWriting) {
    ExpectSameAsReadAndWrite("480000\n0\n", "no records");
    // The first sample line already has six decimals, the second has none and must be written out
    // in full.
    ExpectSameAsReadAndWrite("480000\n1\nT\nD\nI\n7\n0 \n0 0\n0.000000\n1000\n98\n1 3\n0\n2\n"
                             "1.000000 2.000000 3.000000 4.000000\n1 2 3 4\n",
                             "a printed line and a plain one");
    std::mt19937 random(2026);
    for (int i = 0; i < 120; ++i) {
        const std::string text =
            RandomWorkspace(random, i % 10 == 0 ? 20000 : static_cast<int>(random() % 40));
        ExpectSameAsReadAndWrite(text, "random workspace " + std::to_string(i));
        // The checks in the helper do not stop the test, so leave after the first bad file instead
        // of reporting the same fault many times.
        if (HasFailure()) return;
    }
}

TEST_F(WorkspaceConvert, DamageFailsWithTheReadersMessageAndKeepsTheOldOutput) {
    std::mt19937 random(11);
    int damaged = 0;
    for (int i = 0; i < 60; ++i) {
        std::string text = RandomWorkspace(random, i % 10 == 0 ? 10000 : 30);
        // The position may also be the very end, where a cut changes nothing. A stray word inside
        // a title does no harm either, so some of these files still read whole.
        const std::size_t at = random() % (text.size() + 1);
        if (i % 2) {
            text.resize(at); // cut short
        } else {
            const char* strays[] = {"x", "-", "1e", "\n\n\n", "."};
            text.insert(at, strays[random() % 5]); // a stray word
        }
        if (!ExpectSameAsReadAndWrite(text, "damaged workspace " + std::to_string(i))) ++damaged;
        if (HasFailure()) return;
    }
    // Makes sure that at least half of the 60 files really failed to read, or the test would prove
    // little about failures.
    EXPECT_GE(damaged, 30);
    const WorkspaceConvertResult missing = ConvertWorkspace(Path("missing.vqd"), Path("new.vqd"));
    EXPECT_EQ(missing.read.status, WorkspaceReadStatus::CannotOpen);
    // An input that cannot be opened must not leave an empty output behind.
    EXPECT_FALSE(fs::exists(dir / "new.vqd"));
}

TEST_F(WorkspaceConvert, AFileConvertsOntoItself) {
    Put("w.vqd", "460000\n1\nT\nD\nI\n7\n1000\n98\n1 2\n0\n2\n1 2 3 4\n5 6 7 8\n");
    // Worked out before the conversion, which replaces the very file it is read from.
    const std::string expected = WorkspaceBytes(ReadWorkspace(Path("w.vqd")).records);
    ASSERT_TRUE(ConvertWorkspace(Path("w.vqd"), Path("w.vqd")).ok());
    EXPECT_EQ(Get("w.vqd"), expected);
}

// A disk that fills up while the samples are written (here a file size
// limit): the old output stays and the message says so. With room, the same
// file converts whole.
TEST_F(WorkspaceConvert, AFullDiskKeepsTheOldOutputAndRoomConvertsWhole) {
    // A short first record and a long last one: the limits below fail the
    // writing of the one and of the other.
    Storage first("5/03/2010 14:31:00", 1000, 1, 0, 0, 1), last = first;
    for (int i = 0; i < 10; ++i) first.AddSample(i, 1, 2, 3);
    for (int i = 0; i < 300000; ++i) last.AddSample(i * 0.5f, 20.37f, 3.5f, i * 0.1f);
    const std::string text = WorkspaceBytes({first, last});
    // The text must be longer than the largest limit of 10 MiB, or the last round would not fail.
    ASSERT_GT(text.size(), std::size_t{11} << 20);
    Put("in.vqd", text);
    // The last limit falls after the file has begun to be flushed behind the writing.
    for (const std::size_t limit : {std::size_t{100}, std::size_t{1} << 20, std::size_t{10} << 20}) {
        Put("out.vqd", "the old output");
        rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write returns an error instead, much as on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit goes down; the hard one stays, so the old value can be set again
        // without privileges.
        small.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const WorkspaceConvertResult converted = ConvertWorkspace(Path("in.vqd"), Path("out.vqd"));
        // Restored before the checks, so that the limit cannot affect what the test itself writes
        // from here on.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        // Reading and writing are reported apart: the input is whole even though the output
        // failed.
        EXPECT_TRUE(converted.read.ok()) << converted.read.message;
        EXPECT_FALSE(converted.written.ok);
        EXPECT_NE(converted.written.message.Find("Prethodna datoteka nije promijenjena"), wxNOT_FOUND)
            << converted.written.message;
        EXPECT_EQ(Get("out.vqd"), "the old output");
        EXPECT_EQ(FilesLeft(), 2u);
    }
    ASSERT_TRUE(ConvertWorkspace(Path("in.vqd"), Path("out.vqd")).ok());
    // The input came from WorkspaceBytes, so converting it must give the same bytes. A plain
    // comparison inside EXPECT_TRUE keeps a failure from printing both texts of over 11 MiB.
    EXPECT_TRUE(Get("out.vqd") == text);
}

} // namespace
