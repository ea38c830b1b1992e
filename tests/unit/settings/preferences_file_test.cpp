/*
 * Checks, row by row, how a text of seven numbers, one to a line, becomes AppSettings and is
 * written out again. Each table row gives the file's text, the settings expected from it and the
 * exact text expected after writing. The fixture gives a row its own empty folder; the
 * parameterised test then reads, compares, writes what it read and compares the whole file. Two
 * plain tests cover the joining of the path and a write that has to fail.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "settings/preferences_file.h"

namespace {

struct PrefsCase {
    const char* name;
    const char* fileText; // nullptr: no file
    AppSettings expected;
    // Differs from fileText where lines are missing, unreadable or out of range, because writing
    // puts out all seven values in their reduced form.
    const char* writtenBack;
};

// The arguments follow the order of the lines in the file. serialNumber is left out, as the file
// does not carry it.
AppSettings Make(int metric, int pressure, int firmware, bool tips, int flow, bool rinquet, bool absolute) {
    AppSettings s;
    s.metricUnits = static_cast<std::uint8_t>(metric);
    s.pressureUnit = static_cast<std::uint8_t>(pressure);
    s.firmwareVersion = firmware;
    s.showTipsAtStartup = tips;
    s.flowUnit = static_cast<std::uint8_t>(flow);
    s.rinquetModel = rinquet;
    s.absoluteTime = absolute;
    return s;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PreferencesFileTest : public ::testing::TestWithParam<PrefsCase> {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pmx-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               GetParam().name);
        // The first_run row depends on there being no file, so a leftover from an earlier run must
        // go.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = PreferencesPathIn(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

TEST_P(PreferencesFileTest, ReadsAndWritesBack) {
    const PrefsCase& c = GetParam();
    // nullptr leaves the path without a file, while "" creates an empty one; both rows expect the
    // same settings.
    if (c.fileText) std::ofstream(path) << c.fileText;
    AppSettings current{};
    current.serialNumber = 4242; // never read from the file
    AppSettings read = ReadPreferences(path, current);
    EXPECT_EQ(read.metricUnits, c.expected.metricUnits);
    EXPECT_EQ(read.pressureUnit, c.expected.pressureUnit);
    EXPECT_EQ(read.firmwareVersion, c.expected.firmwareVersion);
    EXPECT_EQ(read.showTipsAtStartup, c.expected.showTipsAtStartup);
    EXPECT_EQ(read.flowUnit, c.expected.flowUnit);
    EXPECT_EQ(read.rinquetModel, c.expected.rinquetModel);
    EXPECT_EQ(read.absoluteTime, c.expected.absoluteTime);
    EXPECT_EQ(read.serialNumber, 4242);

    ASSERT_TRUE(WritePreferences(path, read));
    EXPECT_EQ(ReadAll(path), c.writtenBack);
}

// In low_8_bits 257, 354 and 259 keep their low eight bits: 1, 98 and 3. In non_numeric_lines "1y"
// is refused as a whole and not read as 1, so flowUnit is 0, and the lines after it keep their
// places.
const PrefsCase kCases[] = {
    {"first_run", nullptr, Make(1, 98, 0, true, 0, false, false), "1\n98\n0\n1\n0\n0\n0\n"},
    {"all_values", "0\n16\n1027\n0\n2\n1\n1\n", Make(0, 16, 1027, false, 2, true, true),
     "0\n16\n1027\n0\n2\n1\n1\n"},
    {"low_8_bits", "257\n354\n0\n1\n259\n0\n0\n", Make(1, 98, 0, true, 3, false, false),
     "1\n98\n0\n1\n3\n0\n0\n"},
    {"non_zero_is_true", "1\n98\n0\n7\n0\n-3\n2\n", Make(1, 98, 0, true, 0, true, true),
     "1\n98\n0\n1\n0\n1\n1\n"},
    {"negative_firmware", "1\n112\n-5\n0\n1\n0\n0\n", Make(1, 112, -5, false, 1, false, false),
     "1\n112\n-5\n0\n1\n0\n0\n"},
    {"short_file", "0\n8\n", Make(0, 8, 0, true, 0, false, false), "0\n8\n0\n1\n0\n0\n0\n"},
    {"non_numeric_lines", "x\n16\nabc\n0\n1y\n1\n", Make(1, 16, 0, false, 0, true, false),
     "1\n16\n0\n0\n0\n1\n0\n"},
    {"empty_file", "", Make(1, 98, 0, true, 0, false, false), "1\n98\n0\n1\n0\n0\n0\n"},
    {"windows_line_ends", "0\r\n112\r\n1027\r\n0\r\n1\r\n0\r\n1\r\n",
     Make(0, 112, 1027, false, 1, false, true), "0\n112\n1027\n0\n1\n0\n1\n"},
};

// GoogleTest wants these names unique and made of letters, digits and underscores; the fixture
// uses them in folder names too.
INSTANTIATE_TEST_SUITE_P(Table, PreferencesFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesPath, JoinsWithThePlatformSeparator) {
    EXPECT_EQ(PreferencesPathIn("/home/ana"), "/home/ana/pmxv48.ini");
    EXPECT_EQ(PreferencesPathIn("/home/ana/"), "/home/ana/pmxv48.ini");
}

// Unlike the desktop preferences, this writer does not create a missing folder but returns false.
TEST(PreferencesFile, UnwritablePathReportsFailure) {
    EXPECT_FALSE(WritePreferences("/nonexistent-dir/pmxv48.ini", DefaultAppSettings()));
}

} // namespace
