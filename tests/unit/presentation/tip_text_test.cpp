#include <gtest/gtest.h>

#include "presentation/tip_text.h"

namespace {

std::vector<std::string> Lines(const wxString& text) {
    std::vector<std::string> out;
    for (const wxString& line : BreakTipText(text)) out.push_back(line.utf8_string());
    return out;
}

TEST(BreakTipText, BreaksAtTheLastBlankWithinFortyCharacters) {
    const wxString tip3 = wxString::FromUTF8("Izbrisati sve spremljene podatke s Aquivectora. Ovaj postupak "
                                             "briše memoriju, USB treba biti spojen");
    ASSERT_EQ(tip3.length(), 99u);
    EXPECT_EQ(Lines(tip3), (std::vector<std::string>{"Izbrisati sve spremljene podatke s",
                                                     "Aquivectora. Ovaj postupak briše",
                                                     "memoriju, USB treba biti spojen"}));
}

TEST(BreakTipText, EdgeCases) {
    EXPECT_TRUE(Lines("").empty());
    const std::string forty(40, 'a');
    EXPECT_EQ(Lines(forty), std::vector<std::string>{forty});
    // No blank among the first 40: the whole rest is one line.
    const std::string longWord = std::string(45, 'b') + " end";
    EXPECT_EQ(Lines(longWord), std::vector<std::string>{longWord});
    // A blank only at position 1 does not count as a break point.
    const std::string early = "a " + std::string(45, 'c');
    EXPECT_EQ(Lines(early), std::vector<std::string>{early});
    // A blank at position 2 does.
    const std::string atTwo = "ab " + std::string(45, 'c');
    EXPECT_EQ(Lines(atTwo), (std::vector<std::string>{"ab", std::string(45, 'c')}));
}

} // namespace
