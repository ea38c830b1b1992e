/*
 * Checks the statistics dialog by opening it from the main window on synthetic records and
 * comparing its cells with independent sources: the JSON and CSV that the command line's stats
 * prints for the same workspace, and the field report. Records are opened first, since the tool
 * reads the test's ws.vqd; then options are typed into the fields and Recalculate() refills the
 * tables. The dialog and the window share state both ways: activated rows and the nights box
 * change the chart, while the shown record and the menu change the dialog. The options are kept in
 * the frame's statisticsOptions and return when the dialog is opened again.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "mini_json.h"
#include "report/field_report.h"
#include "window/command_ids.h"
#include "window/dialogs/statistics_dialog.h"
#include "window/dialogs/statistics_texts.h"

namespace {

// One night from 23:00 to 05:00 at one-minute samples (minute m = 1..360):
// 12 L/min, 4 L/min from 02:20 to 02:50; 3 Bar, 1.5 Bar for m in [100, 105).
Storage Night() {
    // The volume is a running total: each sample stands for one minute, so a flow in L/min adds
    // that many litres. The lowest 60-minute mean from 02:00 holds 30 minutes at 4 and 30 at 12,
    // which is 8 L/min.
    Storage night("6/03/2026 23:00:00", 60000, 1, 0, 0, 1);
    night.SetTitle("Noc");
    night.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= 360; ++m) {
        const float q = (m >= 200 && m < 230) ? 4.0f : 12.0f;
        volume += q;
        night.AddSample(m * 60.0f, q, (m >= 100 && m < 105) ? 1.5f : 3.0f, volume);
    }
    return night;
}

// Parses with a decimal point whatever the locale. It returns a value, so it cannot use ASSERT; a
// cell that is not a number marks the test failed and the comparison goes on.
double Cell(wxListCtrl* table, long row, int column) {
    double value = 0;
    EXPECT_TRUE(table->GetItemText(row, column).ToCDouble(&value))
        << "row " << row << " column " << column << ": " << table->GetItemText(row, column);
    return value;
}

// A cell shows a number rounded to its decimals.
void ExpectShown(double expected, wxListCtrl* table, long row, int column, double within) {
    // The tolerance is usually half of the last shown decimal, such as 0.005 for two decimals,
    // because the other side is not rounded to the cell's form.
    EXPECT_NEAR(Cell(table, row, column), expected, within) << "row " << row << " column " << column;
}

class StatisticsTest : public CompositionTest {
protected:
    // The night has to be the shown record before the dialog is opened; an ASSERT here leaves this
    // helper, not the test that called it.
    void OpenNight() {
        OpenRecords({Night()});
        SelectOnly(0);
        ASSERT_EQ(frame->session.shownRecordIndex, 0);
    }
    // Looks for the layer object itself among the chart's layers, so it tells whether the shading
    // is really attached and not just whether the flag is set.
    bool NightsOnChart() const {
        for (mpLayer* layer : Layers())
            if (layer == frame->layers.nights.get()) return true;
        return false;
    }
};

TEST_F(StatisticsTest, TheDialogShowsWhatStatsPrintsAndShowsItsRowsOnTheChart) {
    OpenNight();
    // The tool counts records from 1, the window from 0, so "1" here is the record at index 0.
    const std::string cli = "'" PMX_CLI "' stats '" + (dir / "ws.vqd").string() + "' 1 ";
    const mini_json::Value json = mini_json::Parse(
        CommandOutput(cli + "--format json --low-pressure 2 --pressure-step 1.5 --night-use 0.25"));
    // Run without the analysis options: the days table must come out the same whether or not they
    // are set.
    const std::string daysCsv = CommandOutput(cli + "--format csv --table days");

    // The button is pressed just when flow mode is off; the check of the flow scale further down
    // needs it on.
    if (!frame->chartState.flowMode) Press(frame->flowModeButton);
    ASSERT_TRUE(frame->chartState.flowMode);
    Menu(ID_STATISTICS);
    StatisticsDialog* const d = frame->OpenStatistics();
    ASSERT_NE(d, nullptr);
    {
        {
            // Enter in a field recalculates.
            auto* enter = dynamic_cast<wxButton*>(d->GetDefaultItem());
            // Being the dialog's default item is what makes Enter press this button.
            EXPECT_TRUE(enter && enter->GetLabel() == kStatsRecalculate);
            EXPECT_EQ(d->GetNightField()->GetValue(), "02:00-04:00");
            EXPECT_EQ(d->GetAverageField()->GetValue(), "60");
            d->GetLowPressureField()->SetValue("2");
            d->GetStepField()->SetValue("1,5"); // a decimal comma is a number too
            d->GetNightUseField()->SetValue("0.25");
            EXPECT_TRUE(d->Recalculate()) << d->GetNoteText();

            wxListCtrl* days = d->GetTable(StatisticsDialog::kDaysPage);
            EXPECT_EQ(days->GetItemCount(), static_cast<int>(json["days"].Size()));
            // The six hours cross midnight, so they fall on two calendar days: one hour on the 6th
            // and five on the 7th.
            const char* const dates[] = {"6.3.2026.", "7.3.2026."};
            for (std::size_t i = 0; i < json["days"].Size(); ++i) {
                EXPECT_EQ(days->GetItemText(static_cast<long>(i), 0), dates[i]);
                ExpectShown(json["days"][i]["volume"].Number(), days, static_cast<long>(i), 1, 0.005);
                // Coverage is a fraction in the JSON and a percentage in the cell, hence the
                // factor 100.
                ExpectShown(json["days"][i]["coverage"].Number() * 100, days, static_cast<long>(i), 2, 0.1);
            }
            wxListCtrl* nights = d->GetTable(StatisticsDialog::kNightsPage);
            EXPECT_EQ(nights->GetItemCount(), 1);
            // The night is named by the date of its morning hours, not by the evening the record
            // starts.
            EXPECT_EQ(nights->GetItemText(0, 0), "7.3.2026.");
            ExpectShown(json["nights"][0]["coverage"].Number() * 100, nights, 0, 1, 0.05);
            ExpectShown(json["nights"][0]["mnf"].Number(), nights, 0, 2, 0.0005);
            EXPECT_EQ(nights->GetItemText(0, 3), "7.3.2026. 02:00:00"); // 10800 s after 23:00
            ExpectShown(json["nights"][0]["p_mnf"].Number(), nights, 0, 4, 0.005);
            ExpectShown(json["nights"][0]["net"].Number(), nights, 0, 5, 0.0005);
            EXPECT_EQ(nights->GetColumnCount(), 11); // the leakage's five after them

            wxListCtrl* low = d->GetTable(StatisticsDialog::kLowPressurePage);
            EXPECT_EQ(low->GetItemCount(), 1);
            // Minute 100 after 23:00 is 00:40, and five one-minute samples at 1.5 Bar, under the
            // limit of 2, last 0:05:00.
            EXPECT_EQ(low->GetItemText(0, 0), "7.3.2026. 00:40:00");
            EXPECT_EQ(low->GetItemText(0, 1), "0:05:00");
            ExpectShown(json["low_pressure"][0]["min"].Number(), low, 0, 2, 0.005);
            wxListCtrl* steps = d->GetTable(StatisticsDialog::kStepsPage);
            // The pressure goes 3 to 1.5 and back to 3. Both jumps equal the limit of 1.5, so a
            // step counts when it reaches the limit; row 1 is the return.
            EXPECT_EQ(steps->GetItemCount(), static_cast<int>(json["pressure_steps"].Size()));
            ExpectShown(json["pressure_steps"][1]["from"].Number(), steps, 1, 1, 0.005);
            ExpectShown(json["pressure_steps"][1]["to"].Number(), steps, 1, 2, 0.005);

            // The shown table as CSV: the same bytes as stats writes.
            d->GetBook()->SetSelection(StatisticsDialog::kDaysPage);
            const wxString path = Path("dani.csv");
            EXPECT_TRUE(d->SaveShownTable(path));
            std::stringstream saved;
            saved << std::ifstream(path.utf8_string()).rdbuf();
            EXPECT_EQ(saved.str(), daysCsv);

            // A double-click on the night shows 02:00 to 04:00 (elapsed 3 h
            // to 5 h) across the chart, the flow scale fitted to the night's
            // 4 to 12 L/min, and its MNF marked.
            d->ActivateRow(StatisticsDialog::kNightsPage, 0);
            const ViewMapping& view = frame->chart->GetView();
            const int half = frame->chart->GetScrX() / 2;
            // Pixels are counted from the chart's centre. The night fills the width less 50 pixels
            // at each side, so those two points must read 02:00 and 04:00 to within one sample.
            EXPECT_NEAR(ValueAtPixelX(view, 50 - half), 3 * 3600.0, 60);
            EXPECT_NEAR(ValueAtPixelX(view, half - 50), 5 * 3600.0, 60);
            const int usable = frame->chart->GetScrY() - 2 * frame->chart->GetMarginBottom();
            // Pixel values grow downwards: the highest flow, 12, sits at minus half the usable
            // height and the lowest, 4, at plus half.
            EXPECT_NEAR(PixelY(view, 12.0), -usable / 2, 2);
            EXPECT_NEAR(PixelY(view, 4.0), usable / 2, 2);
            // Activating a night turns the shading on in the window and ticks the dialog's box
            // with it.
            EXPECT_TRUE(frame->chartState.nights);
            EXPECT_TRUE(d->GetNightsCheckBox()->GetValue());
            ASSERT_EQ(frame->layers.nights->GetSpans().size(), 1u);
            EXPECT_TRUE(frame->layers.nights->GetSpans()[0].marked);
            // The mark covers the averaging window of 60 minutes: 10800 s is 02:00 and 14400 s is
            // 03:00. Windows starting up to 02:20 have the same mean, and the earliest is the one
            // marked.
            EXPECT_DOUBLE_EQ(frame->layers.nights->GetSpans()[0].markFrom, 10800.0);
            EXPECT_DOUBLE_EQ(frame->layers.nights->GetSpans()[0].markTo, 14400.0);
            // Turned off again, so that the box below turns it on.
            frame->SetNightShading(false);
            d->GetNightsCheckBox()->SetValue(false);
            // A double-click on a step shows the time around it.
            d->ActivateRow(StatisticsDialog::kStepsPage, 0);
            // The step down is at minute 100, so 100 x 60 = 6000 s.
            EXPECT_NEAR(frame->chart->GetView().posX, 6000.0, 1);

            // The nights on the chart, from the dialog.
            d->GetNightsCheckBox()->SetValue(true);
            wxCommandEvent box(wxEVT_CHECKBOX, d->GetNightsCheckBox()->GetId());
            box.SetInt(1);
            box.SetEventObject(d->GetNightsCheckBox());
            d->GetNightsCheckBox()->ProcessWindowEvent(box);
            EXPECT_TRUE(frame->chartState.nights);
            EXPECT_TRUE(frame->nightShadingItem->IsChecked());

            // A field that cannot be used is said in the dialog, and changes nothing.
            d->GetNightField()->SetValue("2-4");
            EXPECT_FALSE(d->Recalculate());
            EXPECT_EQ(d->GetNoteText(), kStatsBadNight);
            d->GetNightField()->SetValue("02:00-03:00");
            // A 90-minute mean does not fit into the 60 minutes from 02:00 to 03:00.
            d->GetAverageField()->SetValue("90");
            EXPECT_FALSE(d->Recalculate());
            EXPECT_EQ(d->GetNoteText(), kStatsAverageTooLong);
            // 240 is 04:00, the end of the last accepted night: a refused recalculation leaves the
            // options in force as they were.
            EXPECT_EQ(d->GetOptions().nightToMinute, 240);
            // A night that ends when it starts is refused with the same note as a badly written
            // one.
            d->GetNightField()->SetValue("02:00-02:00");
            EXPECT_FALSE(d->Recalculate());
            EXPECT_EQ(d->GetNoteText(), kStatsBadNight);
            // The good values go back before the next bad one, so that each refusal has a single
            // cause. The note for a bad number repeats the typed text.
            d->GetNightField()->SetValue("02:00-04:00");
            d->GetAverageField()->SetValue("60");
            d->GetLowPressureField()->SetValue("dva");
            EXPECT_FALSE(d->Recalculate());
            EXPECT_EQ(d->GetNoteText(), wxString(kStatsBadNumber) + "dva");
            d->GetLowPressureField()->SetValue("2");
            EXPECT_TRUE(d->Recalculate());
        }
    }
    d->Close();
    // Events are pumped so that the closing is finished; d must not be used after this, and
    // OpenStatistics() gives null.
    gui::PumpEvents();
    EXPECT_EQ(frame->OpenStatistics(), nullptr);
    // The shading belongs to the window, so it outlives the dialog.
    EXPECT_TRUE(NightsOnChart());
    ASSERT_EQ(frame->layers.nights->GetSpans().size(), 1u);
    EXPECT_DOUBLE_EQ(frame->layers.nights->GetSpans()[0].from, 3 * 3600.0);
    // The level is the night's MNF: (30 x 4 + 30 x 12) / 60 = 8.
    EXPECT_DOUBLE_EQ(frame->layers.nights->GetSpans()[0].level, 8.0);

    // The options stay for the session.
    EXPECT_EQ(frame->statisticsOptions.lowPressure, 2.0);
    EXPECT_EQ(frame->statisticsOptions.pressureStep, 1.5);
    Menu(ID_STATISTICS);
    StatisticsDialog* const again = frame->OpenStatistics();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetLowPressureField()->GetValue(), "2");
    // Typed as "1,5" but shown with a point, because the field is refilled from the stored number
    // and not from the old text.
    EXPECT_EQ(again->GetStepField()->GetValue(), "1.5");
    EXPECT_EQ(again->GetNightUseField()->GetValue(), "0.25");
    EXPECT_TRUE(again->GetNightsCheckBox()->GetValue());
    // The menu command again raises the open dialog instead of opening another.
    Menu(ID_STATISTICS);
    EXPECT_EQ(frame->OpenStatistics(), again);
}

// Two days from 5 March 00:00 at one-minute samples: 12 L/min, 4 L/min from
// 02:00 to 03:00; 4 Bar until 06:00 and 2 Bar after, each day.
Storage Zone() {
    // The pressure falls from 4 to 2 Bar at 06:00 and rises again at midnight, giving the changes
    // page both a fall and a rise; the low flow at 02:00 gives each day a night minimum.
    Storage zone("5/03/2026 0:00:00", 60000, 1, 0, 0, 1);
    zone.SetTitle("Zona");
    zone.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= 2 * 1440; ++m) {
        const int hour = m / 60 % 24;
        const float q = hour == 2 ? 4.0f : 12.0f;
        volume += q;
        zone.AddSample(m * 60.0f, q, hour < 6 ? 4.0f : 2.0f, volume);
    }
    return zone;
}

// The leakage options as fields: the nights' leakage columns and the changes
// as stats gives them, which pressures were used, the fields kept for the run.
TEST_F(StatisticsTest, LeakageFieldsGiveWhatStatsGives) {
    OpenRecords({Zone()});
    SelectOnly(0);
    // These options must match the values typed into the fields below; a change to one side needs
    // the same change to the other.
    const mini_json::Value json = mini_json::Parse(
        CommandOutput("'" PMX_CLI "' stats '" + (dir / "ws.vqd").string() +
                      "' 1 --format json --connections 10 --mains-km 2 --n1 1.5 --azp-offset 5 "
                      "--pressure-change 1.5 --within 120"));
    Menu(ID_STATISTICS);
    StatisticsDialog* const d = frame->OpenStatistics();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetN1Field()->GetValue(), "1");
    EXPECT_EQ(d->GetUsePerPropertyField()->GetValue(), "1.7");
    EXPECT_EQ(d->GetWithinField()->GetValue(), "60");
    // Before anything is typed, the note has to say both that the logged pressure is used and that
    // N1 is the default, so the reader knows the figures rest on an assumption.
    EXPECT_NE(d->GetNoteText().Find(wxString(kStatsLeakageLogged) + ", N1 = 1" + kStatsN1IsDefault),
              wxNOT_FOUND)
        << d->GetNoteText();
    d->GetConnectionsField()->SetValue("10");
    d->GetMainsKmField()->SetValue("2");
    d->GetN1Field()->SetValue("1,5");
    d->GetAzpOffsetField()->SetValue("5");
    d->GetChangeField()->SetValue("1.5");
    d->GetWithinField()->SetValue("120");
    ASSERT_TRUE(d->Recalculate()) << d->GetNoteText();
    // With an offset and an N1 given, the note names the offset of 5 and drops the remark about
    // the default.
    EXPECT_NE(d->GetNoteText().Find(wxString::Format(kStatsLeakageZone, "5") + ", N1 = 1.5."), wxNOT_FOUND)
        << d->GetNoteText();

    wxListCtrl* nights = d->GetTable(StatisticsDialog::kNightsPage);
    // ASSERT, because the loop below indexes the JSON by the table's rows.
    ASSERT_EQ(static_cast<std::size_t>(nights->GetItemCount()), json["nights"].Size());
    for (long row = 0; row < nights->GetItemCount(); ++row) {
        const mini_json::Value& n = json["nights"][static_cast<std::size_t>(row)];
        // Columns 6 to 10 are the leakage figures; the six before them are covered by the test on
        // one night.
        ExpectShown(n["ndf"].Number(), nights, row, 6, 0.005);
        ExpectShown(n["daily_leakage"].Number(), nights, row, 7, 0.005);
        ExpectShown(n["leakage_share"].Number() * 100, nights, row, 8, 0.05);
        ExpectShown(n["leakage_per_connection"].Number(), nights, row, 9, 0.05);
        ExpectShown(n["leakage_per_km"].Number(), nights, row, 10, 0.005);
    }
    wxListCtrl* changes = d->GetTable(StatisticsDialog::kChangesPage);
    ASSERT_EQ(static_cast<std::size_t>(changes->GetItemCount()), json["pressure_changes"]["events"].Size());
    // The first change is 4 to 2 Bar at 06:00 on the first day, a fall of 2 against the limit of
    // 1.5.
    EXPECT_EQ(changes->GetItemText(0, 0), kStatsFall);
    EXPECT_EQ(changes->GetItemText(0, 1), "5.3.2026. 06:00:00");
    ExpectShown(json["pressure_changes"]["events"][0]["largest"].Number(), changes, 0, 3, 0.005);

    // Bad fields are said and change nothing.
    for (const auto& [field, text, note] : {std::tuple{d->GetN1Field(), "3", kStatsBadN1},
                                            std::tuple{d->GetConnectionsField(), "2.5", kStatsBadCount},
                                            std::tuple{d->GetMainsKmField(), "0", kStatsBadMains},
                                            std::tuple{d->GetWithinField(), "0", kStatsBadChange}}) {
        const wxString before = field->GetValue();
        field->SetValue(text);
        EXPECT_FALSE(d->Recalculate()) << text;
        EXPECT_EQ(d->GetNoteText(), note);
        // Restoring the field keeps the next case from failing on this one's bad value; the
        // recalculation after the loop shows that the fields are good again.
        field->SetValue(before);
    }
    ASSERT_TRUE(d->Recalculate());
    d->Close();
    gui::PumpEvents();
    // Kept for the run.
    EXPECT_EQ(frame->statisticsOptions.connections, 10.0);
    EXPECT_EQ(frame->statisticsOptions.n1, 1.5);
    Menu(ID_STATISTICS);
    StatisticsDialog* const again = frame->OpenStatistics();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetAzpOffsetField()->GetValue(), "5");
    EXPECT_EQ(again->GetChangeField()->GetValue(), "1.5");
    EXPECT_EQ(again->GetWithinField()->GetValue(), "120");
    // A field left empty comes back empty, not as 0.
    EXPECT_EQ(again->GetPropertiesField()->GetValue(), "");
}

// The chart is in use while the dialog is open; the dialog shows the record
// the chart shows, as it changes, and says so when that record is gone.
TEST_F(StatisticsTest, TheOpenDialogFollowsTheShownRecord) {
    // The copy has the same samples, so the title is what tells the two records apart below.
    Storage other = Night();
    other.SetTitle("Druga");
    OpenRecords({Night(), other});
    SelectOnly(0);
    Menu(ID_STATISTICS);
    StatisticsDialog* const d = frame->OpenStatistics();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsShown());
    // Not modal, and the main window stays enabled: this is what lets the rest of the test work on
    // the chart and the list with the dialog open.
    EXPECT_FALSE(d->IsModal());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(d->GetAnalysis().samples, 360u);

    // A sample added, as a live tick adds it: the tables follow at once.
    Storage& shown = frame->session.records[0];
    // Continues the record by one minute at 361 x 60 s, with 12 litres added to the running volume
    // so that the total stays consistent.
    shown.AddSample(361 * 60.0f, 12, 3, shown.GetVolumes().back() + 12);
    // The sample goes straight into the session, so refreshing the list is the step that makes the
    // dialog look at the record again.
    frame->RefreshRecordList();
    EXPECT_EQ(d->GetAnalysis().samples, 361u);
    EXPECT_EQ(d->GetTable(StatisticsDialog::kSummaryPage)->GetItemText(1, 1), "361");

    // Another record on the chart: the dialog shows that one.
    SelectOnly(1);
    EXPECT_EQ(d->GetTitle(), wxString(kStatsTitle) + " - Druga");
    EXPECT_EQ(d->GetAnalysis().title, "Druga");

    // The nights turned on from the menu: the dialog's box says so too.
    wxCommandEvent on(wxEVT_MENU, ID_NIGHT_SHADING);
    on.SetInt(1);
    frame->ProcessWindowEvent(on);
    EXPECT_TRUE(d->GetNightsCheckBox()->GetValue());

    // The shown record deleted: emptied, with a word why.
    ASSERT_TRUE(frame->session.Delete(1));
    frame->RefreshRecordList();
    EXPECT_EQ(d->GetTable(StatisticsDialog::kSummaryPage)->GetItemCount(), 0);
    EXPECT_EQ(d->GetTable(StatisticsDialog::kNightsPage)->GetItemCount(), 0);
    EXPECT_EQ(d->GetNoteText(), kStatsRecordGone);
    // With no record there is nothing to work out, even though the fields hold good values.
    EXPECT_FALSE(d->Recalculate());

    // A record shown again: filled again.
    SelectOnly(0);
    EXPECT_EQ(d->GetTable(StatisticsDialog::kNightsPage)->GetItemCount(), 1);
    EXPECT_NE(d->GetNoteText(), kStatsRecordGone);
}

// Every cell's text fits its column, the longest clock times included.
TEST_F(StatisticsTest, NoValueIsCutInItsColumn) {
    AnalysisOptions options;
    // These limits are set so that each page gets rows: the 1.5 Bar spell is under 2, its jump of
    // 1.5 reaches the step limit, and it exceeds the change of 1.
    options.lowPressure = 2;
    options.pressureStep = 1.5;
    options.pressureChange = 1;
    const Storage night = Night();
    StatisticsDialog dialog(frame, night, options, false);
    for (int page = 0; page < StatisticsDialog::kPageCount; ++page) {
        wxListCtrl* table = dialog.GetTable(page);
        // An empty table would pass the width checks without testing anything.
        ASSERT_GT(table->GetItemCount(), 0) << page;
        wxClientDC dc(table);
        // Text is measured in the table's own font, since the default font of the DC could give
        // other widths; the 8 pixels below allow for the space around a cell's text.
        dc.SetFont(table->GetFont());
        for (int c = 0; c < table->GetColumnCount(); ++c)
            for (long row = 0; row < table->GetItemCount(); ++row)
                EXPECT_GE(table->GetColumnWidth(c), dc.GetTextExtent(table->GetItemText(row, c)).x + 8)
                    << "page " << page << " column " << c << ": " << table->GetItemText(row, c);
    }
}

// The dialog and the field report show one record's figures alike, cell for
// cell, wherever their forms do not differ (the coverage's decimals, the
// report's decimal comma).
TEST_F(StatisticsTest, TheDialogAndTheReportShowTheSameFigures) {
    AnalysisOptions options;
    options.lowPressure = 2;
    options.pressureStep = 1.5;
    options.nightUse = 0.25;
    const Storage night = Night();
    StatisticsDialog dialog(frame, night, options, false);
    const FieldReport report = BuildFieldReport(night, options, {"ws.vqd", "-"});
    // One number serves as the dialog's page and as the index into the report's tables, so both
    // have to keep their tables in the same order.
    struct Same {
        int page; // also the report's table
        std::vector<int> columns;
    };
    // The coverage columns are left out, 2 for days and 1 for nights, because the two show it with
    // different decimals.
    for (const Same& same :
         {Same{StatisticsDialog::kDaysPage, {0, 1}}, Same{StatisticsDialog::kNightsPage, {0, 2, 3, 4, 5}},
          Same{StatisticsDialog::kLowPressurePage, {0, 1, 2}},
          Same{StatisticsDialog::kStepsPage, {0, 1, 2}}}) {
        SCOPED_TRACE(same.page);
        wxListCtrl* shown = dialog.GetTable(same.page);
        const ReportTable& printed = report.tables[static_cast<std::size_t>(same.page)];
        ASSERT_EQ(static_cast<std::size_t>(shown->GetItemCount()), printed.rows.size());
        // Guards against two empty tables agreeing with each other.
        ASSERT_FALSE(printed.rows.empty());
        for (std::size_t row = 0; row < printed.rows.size(); ++row)
            for (int column : same.columns) {
                std::string cell = printed.rows[row][static_cast<std::size_t>(column)];
                // The report writes 1,50 where the dialog writes 1.50, so commas become points
                // before the texts are compared.
                std::replace(cell.begin(), cell.end(), ',', '.');
                EXPECT_EQ(shown->GetItemText(static_cast<long>(row), column).utf8_string(), cell)
                    << "row " << row << " column " << column;
            }
    }
}

TEST_F(StatisticsTest, TheNightsLayerShadesOnlyTheNightAndLeavesWhenOff) {
    OpenNight();
    if (!frame->chartState.flowMode) Press(frame->flowModeButton);
    ASSERT_TRUE(frame->chartState.flowMode);
    // Fitting puts the whole record in view, so the times probed below, from 1 h to 5.5 h, have
    // columns in the picture.
    frame->chart->Fit();
    const wxImage off = Paint();
    wxCommandEvent on(wxEVT_MENU, ID_NIGHT_SHADING);
    on.SetInt(1);
    frame->ProcessWindowEvent(on);
    ASSERT_TRUE(NightsOnChart());
    const wxImage shaded = Paint();

    // Columns well inside the night (elapsed 3 h to 5 h) change, columns
    // well outside it do not; a row near the top holds no curve.
    const ViewMapping& view = frame->chart->GetView();
    const int centre = kSize.GetWidth() / 2, y = 40;
    // PixelX() counts from the chart's centre and the image from its left edge, so half the width
    // is added.
    auto column = [&](double t) { return centre + PixelX(view, t); };
    auto same = [&](int x) {
        return off.GetRed(x, y) == shaded.GetRed(x, y) && off.GetGreen(x, y) == shaded.GetGreen(x, y) &&
               off.GetBlue(x, y) == shaded.GetBlue(x, y);
    };
    // The shaded night is 3 h to 5 h of elapsed time. The probes keep at least 0.2 h away from its
    // borders, so rounding to a pixel cannot decide the result.
    for (double t : {3.2 * 3600, 4.0 * 3600, 4.8 * 3600}) EXPECT_FALSE(same(column(t))) << t;
    for (double t : {1.0 * 3600, 2.5 * 3600, 5.5 * 3600}) EXPECT_TRUE(same(column(t))) << t;

    wxCommandEvent offEvent(wxEVT_MENU, ID_NIGHT_SHADING);
    offEvent.SetInt(0);
    frame->ProcessWindowEvent(offEvent);
    EXPECT_FALSE(NightsOnChart());
    const wxImage again = Paint();
    // Compares the whole picture at three bytes a pixel: switching the shading off must leave no
    // trace, and the view must not have moved.
    EXPECT_EQ(0, memcmp(again.GetData(), off.GetData(),
                        static_cast<std::size_t>(off.GetWidth()) * off.GetHeight() * 3));
}

TEST_F(StatisticsTest, WithoutAShownRecordTheUserIsTold) {
    OpenRecords({Night()});
    // Opening records does not show one by itself, and the test depends on that.
    ASSERT_LT(frame->session.shownRecordIndex, 0);
    wxTEST_DIALOG(Menu(ID_STATISTICS), ExpectMessage(wxID_OK, kStatsNoRecord));
}

// Run by hand to look at the dialog: PMX_SCREENSHOT=file.png with
// --gtest_also_run_disabled_tests. Three days at one-minute samples.
TEST_F(StatisticsTest, DISABLED_Screenshot) {
    const char* out = std::getenv("PMX_SCREENSHOT");
    ASSERT_NE(out, nullptr) << "PMX_SCREENSHOT not set";
    Storage record("10/03/2026 8:00:00", 60000, 1, 0, 0, 1);
    record.SetTitle(wxString::FromUTF8("Zona Sjever"));
    record.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= 3 * 1440; ++m) {
        // Clock time in hours, from the start at 08:00. The flow's sine is lowest at 03:00, 18 -
        // 14 = 4 L/min before the ripple, and highest at 15:00.
        const double hour = std::fmod(8 + m / 60.0, 24.0);
        const float q = static_cast<float>(18 + 14 * std::sin((hour - 9) / 24 * 2 * M_PI) + (m % 7) * 0.3 +
                                           (m > 2000 ? 1.2 : 0));
        // The pressure drops as the flow rises, and by a further 1.4 for 20 minutes from minute
        // 1500, 09:00 the next day. That takes it under the low-pressure limit of 2.2 and past the
        // step limit of 0.8.
        const float p = static_cast<float>(3.4 - q / 40 - ((m >= 1500 && m < 1520) ? 1.4 : 0));
        volume += q;
        record.AddSample(m * 60.0f, q, p, volume);
    }
    OpenRecords({record});
    SelectOnly(0);
    AnalysisOptions options;
    options.lowPressure = 2.2;
    options.pressureStep = 0.8;
    options.nightUse = 2.5;
    options.connections = 40;
    options.mainsKm = 3.5;
    options.pressureChange = 1;
    StatisticsDialog dialog(frame, frame->session.records[0], options, true);
    dialog.GetBook()->SetSelection(StatisticsDialog::kNightsPage);
    dialog.Show();
    // Show() returns at once, so a loop has to run for the window to be painted; the timer ends it
    // after 1.5 s, before the picture is grabbed.
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(1500);
    loop.Run();
    const std::string grab =
        "import -window $(xwininfo -root -tree | awk '/Statistika zapisa/ {print $1; exit}') ";
    std::system((grab + out).c_str());
}

} // namespace
