/*
 * Checks the CSV variant for Croatian spreadsheets byte by byte: a UTF-8 mark, semicolons, decimal
 * commas, quoted texts, and values converted into the flow unit asked for.
 */
#include <gtest/gtest.h>

#include "presentation/spreadsheet_csv.h"
#include "settings/app_settings.h"

namespace {

Storage Record(const wxString& dateTime) {
    Storage s(dateTime, 1000, 1, 0, kFlowLitresPerMinute, 1);
    // The title holds the separator, quotes and a line break, so its field must be quoted and runs
    // over two lines of the file.
    s.SetTitle(wxString::FromUTF8("Ulaz; \"A\"\nB"));
    s.SetPressureUnit(kPressureBar);
    s.SetFlowDescription("600");
    s.AddSample(1, 600, 2.125f, 10);
    // 86400 s later is the same clock time on the next day, 6 June, as the start date is read day
    // first.
    s.AddSample(86400, 0.6f, -0.004f, 10000.3f);
    return s;
}

TEST(CroatianCsv, SemicolonsDecimalCommasAndTheClock) {
    EXPECT_EQ(CroatianCsvBytes("/tmp/a;b.csv", Record("5/06/2011 9:07:03"), kFlowLitresPerMinute),
              "\xEF\xBB\xBF"
              "Datoteka;\"/tmp/a;b.csv\"\n"
              "Naslov;\"Ulaz; \"\"A\"\"\nB 5/06/2011 9:07:03\"\n"
              "Dodatne informacije;\"\"\n"
              "Mjerenje protoka;600;L/min\n"
              "Mjerenje tlaka;;Bar\n"
              "Datum i vrijeme;Vrijeme (s);Protok (L/min);Volumen (L);Tlak (Bar)\n"
              "2011-06-05 09:07:04;1,00;600,00;10,0;2,12\n"
              "2011-06-06 09:07:03;86400,00;0,60;10000,3;-0,00\n");
}

// Decimals that suit the unit: a 10-litre step is 0,0100 m³, not 0,01;
// converted into GPM it is 2,64 US gallons.
TEST(CroatianCsv, DecimalsFollowTheUnit) {
    struct Case {
        int unit;
        const char* line;
    };
    // Line breaks on both sides pin the whole row, so a date cell in front would fail the test.
    // 600 L/min is 10,000 L/s or 36,000 m³/h.
    for (const Case c : {Case{kFlowLitresPerSecond, "1,00;10,000;10,0;2,12"},
                         Case{kFlowCubicMetresPerHour, "1,00;36,000;0,0100;2,12"},
                         Case{kFlowGallonsPerMinute, "1,00;158,50;2,64;2,12"}}) {
        const std::string bytes = CroatianCsvBytes("x.csv", Record(""), c.unit);
        EXPECT_NE(bytes.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.unit << bytes;
        EXPECT_NE(bytes.find("\nVrijeme (s);"), std::string::npos) << "no clock, no date column";
    }
    // The measured flow text "600" is converted with the samples.
    EXPECT_NE(CroatianCsvBytes("x.csv", Record(""), kFlowLitresPerSecond).find("Mjerenje protoka;10,00;L/s"),
              std::string::npos);
}

} // namespace
