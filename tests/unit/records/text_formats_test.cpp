/*
 * Compares the project's own number conversions with those of the C library: AppendFixed with
 * printf, ParseFloat with strtof and AppendInt with std::to_string. Chosen edge cases come first,
 * then hundreds of thousands of random values from generators with fixed seeds, so a failure can
 * be repeated. The remaining tests check the choice between Latin-1 and UTF-8 for text in files,
 * and the rule that adds an extension to a path chosen for saving.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/csv_export.h"
#include "records/file_text_encoding.h"
#include "records/fixed_decimal.h"
#include "records/workspace_file.h"

namespace {

std::string Printf(float v, int decimals) {
    // The largest float has 39 digits before the point, so with the sign and six decimals nothing
    // is cut off.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}

std::string Fixed(float v, int decimals) {
    std::string out;
    AppendFixed(out, v, decimals);
    if (decimals == 6) {
        // The inline form every sample line uses must agree.
        char text[kMaxFixedLength];
        // FormatFixed6 fills the buffer and returns the length. Both arguments are evaluated
        // before the string copies the characters, and no terminating zero is needed.
        EXPECT_EQ(std::string(text, FormatFixed6(text, v)), out) << v;
    }
    return out;
}

TEST(AppendFixed, MatchesPrintfOnSpecialValues) {
    // Exact ties are the hard part: 0.125 with two decimals lies half way and goes to the even
    // digit, 0.12, while 0.375 gives 0.38. Negative zero and small negative values must keep their
    // minus sign.
    const float specials[] = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              0.0078125f,
                              2.5e-7f,
                              -2.5e-7f,
                              0.125f,
                              0.375f,
                              1e-45f,
                              123456.789f,
                              999999.94f,
                              999999.9375f,
                              1000000.0f,
                              -999999.5f,
                              99999.99f,
                              9999.999f,
                              3.4028235e38f,
                              -3.4028235e38f,
                              9.5e12f,
                              1e13f,
                              16777216.0f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN()};
    for (const float v : specials)
        for (const int d : {0, 2, 6}) EXPECT_EQ(Fixed(v, d), Printf(v, d)) << v << " " << d;
}

TEST(AppendFixed, MatchesPrintfOnRandomFloats) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> usual(-20000.0f, 20000.0f);
    for (int i = 0; i < 300000; ++i) {
        std::uint32_t bits = random();
        float any;
        std::memcpy(&any, &bits, sizeof any);
        // Odd rounds take any bit pattern, thus also NaN, infinities and subnormals; even rounds
        // stay in the range of ordinary values.
        const float v = i % 2 ? any : usual(random);
        ASSERT_EQ(Fixed(v, 6), Printf(v, 6)) << bits;
        ASSERT_EQ(Fixed(v, 2), Printf(v, 2)) << bits;
    }
}

// Reading must give exactly the float strtof gives, as fscanf's "%f" does.
TEST(ParseFloat, MatchesStrtof) {
    std::mt19937 random(99);
    // 16777217 is 2^24 + 1, half way between two floats, and rounds to the even one, 16777216.
    // 3.4028236e38 lies just past the largest float.
    std::vector<std::string> texts = {"0", "-0.000000", "+1.5", ".5", "5.", "1e3", "1.5E-3", "inf", "-nan",
                                      "0.0000000000000000000000000000000000000000000014", "3.4028236e38",
                                      "123456789012345678901234567890", "0.100000001490116119384765625",
                                      "16777217", "-16777219", "33554434.000", "+16777217",
                                      // Round to a double exactly half way between two floats, which is
                                      // not where the decimal lies: rounding twice would be wrong.
                                      "3.109429955482483", "0.0159867936745286", "-0.07888395711779594",
                                      "1e-50", "1e50", "00000000000000000000000012.5"};
    for (int i = 0; i < 300000; ++i) {
        std::uint32_t bits = random();
        float any;
        std::memcpy(&any, &bits, sizeof any);
        char text[400];
        // Taking i modulo 3 for the format and modulo 2 for the value makes the six combinations
        // come up equally often.
        std::snprintf(text, sizeof text,
                      i % 3 == 0   ? "%f"
                      : i % 3 == 1 ? "%.9g"
                                   : "%.7f",
                      static_cast<double>(i % 2 ? any : static_cast<float>(random() % 100000000) / 1024.0f));
        texts.push_back(text);
        // Digit runs of every length around the eight read at once.
        const std::string digits =
            std::to_string(random()) + std::to_string(random()) + std::to_string(random());
        // Lengths from 0 to 20 on either side of the point. Two zeros leave a lone ".", which
        // strtof refuses as well.
        const std::size_t whole = random() % 21, fraction = random() % 21;
        // What follows the number, a blank or a letter, must end the parsing at the right
        // character.
        texts.push_back(digits.substr(0, whole) + "." + digits.substr(whole, fraction) +
                        (i % 2 ? " 1" : "x"));
    }
    for (const std::string& t : texts) {
        float value = 0;
        const char* end = ParseFloat(t.data(), t.data() + t.size(), value);
        char* expectedEnd = nullptr;
        const float expected = std::strtof(t.c_str(), &expectedEnd);
        // strtof reports failure by leaving its end pointer at the start, ParseFloat by returning
        // null.
        if (expectedEnd == t.c_str()) {
            ASSERT_EQ(end, nullptr) << t;
            continue;
        }
        ASSERT_EQ(end, t.data() + (expectedEnd - t.c_str())) << t;
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value)) << t;
        } else {
            // Comparing bytes also tells -0.0 from 0.0, which == would not; NaNs are left out
            // because their bits may differ.
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
                << t << " " << value << " " << expected;
        }
    }
    float v;
    // strtof would skip the blank in " 1" but ParseFloat refuses it, so its callers have to skip
    // blanks first. That is why this text is not in the comparison above.
    for (const char* bad : {"", "-", "+", ".", "x1", "+-1", " 1"})
        EXPECT_EQ(ParseFloat(bad, bad + std::strlen(bad), v), nullptr) << bad;
}

TEST(AppendInt, MatchesPrintf) {
    for (const long long v : {0LL, 7LL, -7LL, 480000LL, 2147483647LL, -2147483648LL}) {
        std::string out;
        AppendInt(out, v);
        EXPECT_EQ(out, std::to_string(v));
    }
}

struct EncodingCase {
    const wchar_t* text;
    const char* bytes;
};

class FileTextEncoding : public ::testing::TestWithParam<EncodingCase> {};

// The same pair is checked in both directions: text that turns into these bytes must come back
// from them unchanged.
TEST_P(FileTextEncoding, WritesLatin1WhenItFitsAndReadsBack) {
    const EncodingCase c = GetParam();
    EXPECT_EQ(EncodeFileText(c.text), c.bytes);
    EXPECT_EQ(DecodeFileText(c.bytes), wxString(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileTextEncoding,
    ::testing::Values(EncodingCase{L"Plain 1", "Plain 1"}, EncodingCase{L"Caf\u00e9 \u00b3", "Caf\xe9 \xb3"},
                      EncodingCase{L"\u010dvor \u0161\u017e\u0107\u0111",
                                   "\xc4\x8dvor \xc5\xa1\xc5\xbe\xc4\x87\xc4\x91"},
                      EncodingCase{L"\u00e9\u00e8 i \u010d", "\xc3\xa9\xc3\xa8 i \xc4\x8d"},
                      // ISO 8859-1 "Ã©" would be valid UTF-8 for "é": written as UTF-8 instead.
                      EncodingCase{L"\u00c3\u00a9", "\xc3\x83\xc2\xa9"},
                      EncodingCase{L"emoji \U0001F600", "emoji \xf0\x9f\x98\x80"}, EncodingCase{L"", ""}));

TEST(FileTextEncoding, InvalidUtf8IsReadAsLatin1) {
    // A lead byte without its continuation is not valid UTF-8, so it is taken as one Latin-1
    // character.
    EXPECT_EQ(DecodeFileText("\xc4"), wxString(L"\u00c4"));
    EXPECT_EQ(DecodeFileText("\xc0\xaf"), wxString(L"\u00c0\u00af"));           // overlong
    EXPECT_EQ(DecodeFileText("\xed\xa0\x80"), wxString(L"\u00ed\u00a0\u0080")); // surrogate
    // These bytes would encode U+110000, one past the last code point; the next line holds that
    // last one.
    EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));                              // beyond U+10FFFF
    EXPECT_TRUE(IsValidUtf8("\xf4\x8f\xbf\xbf"));
}

TEST(SaveExtensionRule, AppendsOnlyWhenTheFileNameLacksIt) {
    struct Case {
        const char* chosen;
        const char* vqd;
        const char* csv;
    };
    // The comparison respects case, so x.VQD still gets .vqd. An extension in a directory name
    // does not count, but .vqd inside the file name does: a.vqd.old stays as it is.
    for (const Case c : {Case{"/home/u/test", "/home/u/test.vqd", "/home/u/test.csv"},
                         Case{"/home/u/a.vqd.old", "/home/u/a.vqd.old", "/home/u/a.vqd.old.csv"},
                         Case{"/home/u/a.csv", "/home/u/a.csv.vqd", "/home/u/a.csv"},
                         Case{"/home/u/x.VQD", "/home/u/x.VQD.vqd", "/home/u/x.VQD.csv"},
                         Case{"/data.vqd/export", "/data.vqd/export.vqd", "/data.vqd/export.csv"}}) {
        EXPECT_EQ(WorkspacePathForSave(c.chosen), c.vqd);
        EXPECT_EQ(CsvPathForSave(c.chosen), c.csv);
    }
}

} // namespace
