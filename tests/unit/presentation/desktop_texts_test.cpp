// Counted Croatian texts and the title bar.
#include <gtest/gtest.h>

#include "presentation/croatian_plural.h"
#include "presentation/desktop_texts.h"

namespace {

TEST(CroatianPlural, FollowsTheCataloguesRuleNotASwitchOnSmallNumbers) {
    struct Case {
        unsigned long n;
        const char* word;
    };
    // Records take "zapisa" in both the second and third form, so these rows tell just the
    // singular apart: 21 and 101 take it, 11 and 111 do not.
    for (const Case c : {Case{0, "zapisa"}, Case{1, "zapis"}, Case{2, "zapisa"}, Case{4, "zapisa"},
                         Case{5, "zapisa"}, Case{11, "zapisa"}, Case{12, "zapisa"}, Case{21, "zapis"},
                         Case{22, "zapisa"}, Case{25, "zapisa"}, Case{101, "zapis"}, Case{111, "zapisa"}})
        EXPECT_EQ(CroatianPlural(c.n, "zapis", "zapisa", "zapisa"), c.word) << c.n;
    // The three forms are told apart where Croatian does (uzorak, uzorka, uzoraka).
    EXPECT_EQ(CroatianPluralForm(21), 0);
    EXPECT_EQ(CroatianPluralForm(23), 1);
    // 13 ends in 3 like 23, but the teens take the third form.
    EXPECT_EQ(CroatianPluralForm(13), 2);
    EXPECT_EQ(CroatianPluralForm(1000), 2);
}

TEST(DesktopTexts, CountsReadAsCroatianDoes) {
    // Comparing find with 0 pins the sentence to the start of the text and leaves the wording
    // after it free.
    EXPECT_EQ(DownloadProgressText(1).utf8_string().find("Mjerač sadrži 1 zapis. "), 0u);
    EXPECT_EQ(DownloadProgressText(3).utf8_string().find("Mjerač sadrži 3 zapisa. "), 0u);
    // A count of 0 must leave out the sentence about the meter's contents, hence npos.
    EXPECT_EQ(EraseQuestionText(0).utf8_string().find("Mjerač sadrži"), std::string::npos);
    const std::string warned = EraseQuestionText(21).utf8_string();
    EXPECT_EQ(warned.find("Mjerač sadrži 21 zapis koji nije spremljen na računalo."), 0u);
    EXPECT_NE(warned.find("Izbriši memoriju"), std::string::npos) << "names its button";
    // The last argument picks the ending, "zaustavljeno je" for true and "nije pravilno" for
    // false, while the noun follows the count.
    EXPECT_NE(JournalQuestionText("T", "d", 2, true).utf8_string().find("2 uzorka) zaustavljeno je"),
              std::string::npos);
    EXPECT_NE(JournalQuestionText("T", "d", 5, false).utf8_string().find("5 uzoraka) nije pravilno"),
              std::string::npos);
}

TEST(DesktopTexts, TitleBarNamesTheFileAndMarksUnsavedWork) {
    EXPECT_EQ(WindowTitleText("", false).utf8_string(), "Bez naslova – PMX Flow Monitoring");
    EXPECT_EQ(WindowTitleText("", true).utf8_string(), "*Bez naslova – PMX Flow Monitoring");
    // The directories are dropped, and the č has to come through wxString unharmed.
    EXPECT_EQ(WindowTitleText(wxString::FromUTF8("/home/ana/mjerenja/Zagreb č.vqd"), true).utf8_string(),
              "*Zagreb č.vqd – PMX Flow Monitoring");
}

} // namespace
