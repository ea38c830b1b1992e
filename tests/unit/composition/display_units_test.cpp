/*
 * Compares the unit names and readout text used for charts with fixed expected strings. The metric
 * flag and the flow unit together pick the flow and volume names, while the pressure code alone
 * picks the pressure names. The formatters turn a value into text, and for flow the unit decides
 * the number of decimals.
 */
#include <gtest/gtest.h>

#include "charts/display_units.h"

namespace {

struct FlowCase {
    int metric, flowUnit;
    const wchar_t *flowTitle, *flowText, *volumeTitle, *volumeText;
};

TEST(DisplayUnits, FlowAndVolumeTable) {
    const FlowCase cases[] = {
        {1, 0, L"Protok (litra/min)", L"l/min", L"Litre", L"Litre"},
        {1, 1, L"Flow (Litre/sec)", L"l/s ", L"Litre", L"Litre"},
        {1, 2, L"Flow (M³/h)", L"M³/h ", L"Meters³", L"Meters³"},
        {1, 3, L"Protok (galon/min)", L"GPM ", L"Galon", L"Galon"},
        {0, 0, L"Protok (galon/min)", L"GPM", L"Galon", L"Galon"}, // US records always name gallons
        {0, 2, L"Protok (galon/min)", L"GPM", L"Galon", L"Galon"},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.metric << "/" << c.flowUnit);
        const FlowVolumeUnits u = FlowVolumeUnitsFor(c.metric, c.flowUnit);
        EXPECT_EQ(u.flowAxisTitle, wxString(c.flowTitle));
        EXPECT_EQ(u.flowUnitText, wxString(c.flowText));
        EXPECT_EQ(u.volumeAxisTitle, wxString(c.volumeTitle));
        EXPECT_EQ(u.volumeUnitText, wxString(c.volumeText));
    }
}

TEST(DisplayUnits, PressureTable) {
    EXPECT_EQ(PressureUnitsFor(112).axisTitle, "Tlak (psi)");
    EXPECT_EQ(PressureUnitsFor(98).unitText, "Bar");
    EXPECT_EQ(PressureUnitsFor(8).axisTitle, "Tlak (MtrH)");
    EXPECT_EQ(PressureUnitsFor(16).unitText, "KPa");
    // Code 0 stands for no pressure unit, and the known flag is what reports it.
    EXPECT_FALSE(PressureUnitsFor(0).known);
    EXPECT_TRUE(PressureUnitsFor(16).known);
}

TEST(DisplayUnits, ReadoutFormats) {
    // Unit 0 is rounded to a whole number, not cut: 12.6 gives 13. Units 1 to 3 keep two decimals,
    // so 0.756 gives 0.76.
    EXPECT_EQ(FormatFlowReadout(12.6, 0), "13");
    EXPECT_EQ(FormatFlowReadout(0.21, 1), "0.21");
    EXPECT_EQ(FormatFlowReadout(0.756, 2), "0.76");
    EXPECT_EQ(FormatFlowReadout(3.17, 3), "3.17");
    EXPECT_EQ(FormatPressureReadout(1.5), "1.50");
}

} // namespace
