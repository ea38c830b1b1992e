// The device settings dialog against the simulated meter: what it shows after
// the opening read, and the bytes each press sends.
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "settings/app_settings.h"
#include "window/dialogs/settings_dialog.h"
#include "gui_harness.h"
#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "sim/meter/meter_memory.h"
#include "sim/meter/simulated_meter.h"
#include "sim/usb_standin/standin_bus.h"

namespace {

// Compares as UTF-8 bytes, so labels with Croatian letters can be checked against plain narrow
// literals; U() goes the other way for expected message texts.
std::string Utf8(const wxString& s) { return s.utf8_string(); }
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus, gAppSettings and the harness's lists of errors and dialogs outlive a test, so
        // each is put back here; otherwise one test's pressure unit or logged notices would show
        // up in the next.
        standin::Bus::Get().Reset();
        gAppSettings = AppSettings{};
        gui::ClearLoggedErrors();
        gui::ClearUnexpectedDialogs();
    }
    void TearDown() override {
        // The order matters: the dialog goes first, pending events are then drained, and the bus
        // is reset while the meter attached to it still exists. The members themselves are
        // destroyed after TearDown.
        dialog.reset();
        gui::PumpEvents();
        standin::Bus::Get().Reset();
        EXPECT_TRUE(gui::UnexpectedDialogs().empty());
    }

    // Delays are held in samples, not seconds: at 2.0 s a sample, 3 samples are 6 s and 10 samples
    // are 20 s. Changing sampleRateCode here therefore changes the delay texts the tests expect.
    static MeterSettings Plain() {
        MeterSettings s;
        s.sampleRateCode = 0xE000; // 2.0 s
        s.pressureUnit = 'p';
        s.autoLogging = true;
        s.flowOnThreshold = 100;
        s.delayOn = 3; // 6 s
        s.flowOffThreshold = 50;
        s.delayOff = 10; // 20 s
        s.serialNumber = 4321;
        s.modelCode = 1;
        return s;
    }

    // The fixture owns the meter and the bus is handed a reference to it, so the meter must stay
    // in place while the bus is in use. The firmware goes both into the memory image and into the
    // options, which keeps the two in agreement.
    SimulatedMeter& AddMeter(const MeterSettings& settings, CivilTime clockStart = {2024, 5, 14, 9, 5, 7},
                             std::uint16_t firmware = 0x0403) {
        SimulatedMeter::Options options;
        options.firmware = firmware;
        options.clockStart = clockStart;
        meter = std::make_unique<SimulatedMeter>(clock, ErasedMemory(settings, firmware), options);
        standin::Bus::Get().AttachMeter(1, *meter);
        return *meter;
    }

    // Needs a meter from AddMeter() first, since the pointer is dereferenced. Called before Open()
    // the faults hit the opening read, called after it they hit the uploads.
    void Faults(const std::string& script) { gui::SetFaults(*meter, script); }

    // The window's session, on the program's settings.
    WorkSession session{gAppSettings};

    SettingsDialog& Open() {
        // Clearing the trace first makes the next Sent() return the opening read alone, without
        // traffic from attaching the meter.
        standin::Bus::Get().ClearEvents();
        dialog = std::make_unique<SettingsDialog>(nullptr, session);
        return *dialog;
    }

    // The vendor transfers since the last call, without their results.
    static std::string Sent() {
        // Reading also empties the trace, so each call covers the time since the previous one.
        // Tests call it with the result ignored to drop the opening read.
        std::istringstream in(standin::Bus::Get().Trace());
        standin::Bus::Get().ClearEvents();
        std::string line, out;
        // Keeps lines starting "ctrl " except those of request type 00, and cuts the prefix and
        // the result: "ctrl 40 4 e000 0000 1 500 -> ..." becomes "40 4 e000 0000 1 500". The
        // fields left are request type, request, value, index, length and timeout.
        while (std::getline(in, line))
            if (line.rfind("ctrl ", 0) == 0 && line.rfind("ctrl 00 ", 0) != 0)
                out += line.substr(5, line.find(" ->") - 5) + "\n";
        return out;
    }

    void Upload() { gui::Click(dialog->uploadButton); }
    // Posts the arrow's event directly, so the test does not depend on the native control's own
    // position; the new value comes from the dialog's handler.
    void Spin(wxSpinButton* spin, bool up) {
        wxSpinEvent e(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
        e.SetEventObject(spin);
        spin->ProcessWindowEvent(e);
    }
    // The slider counts tenths of a second, so 5 means 0.5 s. SetValue() sends no event, which is
    // why the scroll event is posted as well.
    void Slide(int tenths) {
        dialog->intervalSlider->SetValue(tenths);
        wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, SettingsDialog::ID_INTERVAL_SLIDER, tenths);
        e.SetEventObject(dialog->intervalSlider);
        dialog->intervalSlider->ProcessWindowEvent(e);
    }
    // As with the slider, setting the value alone would not tell the dialog, so the change event
    // follows it.
    void PickDate(const wxDateTime& date) {
        dialog->datePicker->SetValue(date);
        wxDateEvent e(dialog->datePicker, date, wxEVT_DATE_CHANGED);
        dialog->datePicker->ProcessWindowEvent(e);
    }
    // Joins the texts exactly as shown: hours and seconds have no leading zero but minutes do, so
    // five past nine and 7 seconds reads "9:05:7".
    std::string Time() const {
        return Utf8(dialog->hourText->GetValue() + ":" + dialog->minuteText->GetValue() + ":" +
                    dialog->secondText->GetValue());
    }

    // Members are destroyed in reverse order, so the dialog goes before the meter and the meter
    // before the clock it was built with.
    ManualClock clock;
    std::unique_ptr<SimulatedMeter> meter;
    std::unique_ptr<SettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, OpensWithTheMetersSettings) {
    AddMeter(Plain());
    SettingsDialog& d = Open();
    // Type c0 reads from the device and 40 writes to it. In request 23 the index's high byte
    // repeats the length: 0x29 is 41 bytes.
    EXPECT_EQ(Sent(), "c0 41 0000 0000 2 500\nc0 23 0000 2900 41 1000\nc0 26 0000 0000 8 500\n"
                      "40 29 ab00 0000 2 100\n");
    EXPECT_EQ(Utf8(d.GetTitle()), "Postavke uređaja");
    EXPECT_TRUE(d.ShowsConnected());
    EXPECT_EQ(d.picture->GetBitmap().GetSize(), wxSize(280, 70));
    EXPECT_EQ(Time(), "9:05:7");
    EXPECT_EQ(d.datePicker->GetValue().FormatISODate(), "2024-05-14");
    EXPECT_EQ(d.intervalSlider->GetValue(), 20);
    EXPECT_EQ(d.intervalText->GetValue(), "2.0");
    EXPECT_EQ(d.Edit().sampleRateCode, 0xE000);
    EXPECT_TRUE(d.psiBox->GetValue());
    EXPECT_FALSE(d.barBox->GetValue());
    EXPECT_TRUE(d.autoLoggingBox->GetValue());
    const std::pair<wxTextCtrl*, const char*> texts[] = {
        {d.flowOnText, "100"}, {d.delayOnText, "6"}, {d.flowOffText, "50"}, {d.delayOffText, "20"}};
    for (auto [text, value] : texts) {
        EXPECT_EQ(text->GetValue(), value);
        EXPECT_TRUE(text->IsEnabled());
    }
    EXPECT_EQ(d.flowOnUnit->GetLabel(), "L/min");
    EXPECT_EQ(Utf8(d.meterInfoText->GetLabel()),
              "Aquivector serijski broj: \t 4321 \nDatum proizvodnje: \t 5:6:2011");
    EXPECT_EQ(Utf8(d.calibrationInfoText->GetLabel()),
              "Datum kalibracije: \t 20:6:2011 \nTrajanje kalibracije: \t 12 Months");
    // Opening also copies what the meter reported into the program's settings, before anything is
    // uploaded.
    EXPECT_EQ(gAppSettings.firmwareVersion, 0x0403);
    EXPECT_EQ(gAppSettings.pressureUnit, 'p');
    EXPECT_EQ(gAppSettings.serialNumber, 4321);
    // Filling the fields must not count as editing them. Upload sends the thresholds, time and
    // date by these flags, so a flag left set here would write values the user did not touch.
    EXPECT_FALSE(d.Edit().autoLoggingChanged || d.Edit().timeChanged || d.Edit().dateChanged);
    EXPECT_TRUE(d.uploadButton->IsEnabled());
    EXPECT_TRUE(d.pressureGroup->GetStaticBox()->IsShown());
}

TEST_F(SettingsDialogTest, GallonsShortBlockAndAutoLoggingOff) {
    MeterSettings s = Plain();
    s.litres = false;
    s.autoLogging = false;
    AddMeter(s, {2024, 5, 14, 9, 5, 7}, 0x0300);
    SettingsDialog& d = Open();
    // With firmware 0x0300 the block is 21 bytes (0x15) instead of 41, and the device information
    // below stays empty.
    EXPECT_EQ(Sent(), "c0 41 0000 0000 2 500\nc0 23 0000 1500 21 1000\nc0 26 0000 0000 8 500\n"
                      "40 29 ab00 0000 2 100\n");
    EXPECT_EQ(d.flowOffUnit->GetLabel(), "G/min");
    EXPECT_FALSE(d.flowOnText->IsEnabled());
    EXPECT_TRUE(d.meterInfoText->GetLabel().empty());
    gui::Check(d.autoLoggingBox, true);
    EXPECT_TRUE(d.delayOffText->IsEnabled());
    EXPECT_TRUE(d.Edit().autoLoggingChanged);
}

TEST_F(SettingsDialogTest, NoMeterLeavesOnlyClose) {
    SettingsDialog& d = Open();
    EXPECT_FALSE(d.ShowsConnected());
    // Without a meter the interval falls back to 100 tenths, shown as 10.0 s.
    EXPECT_EQ(d.intervalSlider->GetValue(), 100);
    EXPECT_EQ(d.intervalText->GetValue(), "10.0");
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             d.uploadButton, d.psiBox, d.barBox, d.intervalSlider, d.intervalSpin, d.intervalText, d.hourText,
             d.minuteText, d.secondText, d.datePicker, d.autoLoggingBox, d.flowOnText, d.delayOnText,
             d.flowOffText, d.delayOffText})
        EXPECT_FALSE(w->IsEnabled()) << Utf8(w->GetName());
    EXPECT_TRUE(d.closeButton->IsEnabled());
    EXPECT_EQ(Utf8(d.closeButton->GetLabel()), "&zatvori");
}

TEST_F(SettingsDialogTest, EachPressSendsItsBytes) {
    // The clock starts one second before midnight, so a single step up wraps both the hour and the
    // minute.
    SimulatedMeter& m = AddMeter(Plain(), {2024, 5, 14, 23, 59, 59});
    SettingsDialog& d = Open();
    Sent();

    // Sample rate and unit always; nothing else unchanged.
    Upload();
    // Value 0070 is the letter 'p' (0x70), the unit; after the switch to Bar below it is 0062,
    // 'b'.
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n");

    // Time spins wrap in BCD; minutes keep a leading zero.
    Spin(d.hourSpin, true);
    Spin(d.minuteSpin, true);
    Spin(d.secondSpin, false);
    // Each field wraps by itself with no carry: the hour goes 23 to 0, and the minute going 59 to
    // 00 does not push it on to 1.
    EXPECT_EQ(Time(), "0:00:58");
    Spin(d.minuteSpin, false);
    Spin(d.minuteSpin, true);
    Spin(d.hourSpin, false);
    Spin(d.hourSpin, true);
    EXPECT_EQ(Time(), "0:00:58");
    EXPECT_TRUE(d.Edit().timeChanged);
    Upload();
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n40 27 0058 2300 4 500\n");
    // A successful upload clears the flag, so the next upload, which sends the date, does not
    // repeat request 27.
    EXPECT_FALSE(d.Edit().timeChanged);

    PickDate(wxDateTime(3, wxDateTime::Feb, 2009));
    Upload();
    // The date 3 February 2009 goes as month and day in the value (0203) and the two-digit year in
    // the index (0009).
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n40 28 0203 0009 4 500\n");

    // Moving the slider alone resends the thresholds with delays for 0.5 s.
    Slide(5);
    EXPECT_EQ(d.intervalText->GetValue(), "0.5");
    Upload();
    // The delays stay 6 s and 20 s, so their sample counts are worked out again: 6 / 0.5 = 12
    // (000c) and 20 / 0.5 = 40 (0028). The thresholds 100 and 50 are 0064 and 0032. Request 3
    // carries 0002 while automatic logging is on and 0000 once it is off.
    EXPECT_EQ(Sent(), "40 4 f800 0000 1 500\n40 12 0070 0000 1 500\n40 30 0064 000c 4 500\n"
                      "40 31 0032 0028 4 500\n40 3 0002 0000 1 500\n");
    // The interval spin steps by a tenth and stops at the ends.
    Spin(d.intervalSpin, false);
    Spin(d.intervalSpin, false);
    Spin(d.intervalSpin, false);
    Spin(d.intervalSpin, false);
    Spin(d.intervalSpin, false);
    EXPECT_EQ(d.intervalText->GetValue(), "0.1");
    EXPECT_EQ(d.intervalSlider->GetValue(), 1);
    Spin(d.intervalSpin, true);
    EXPECT_EQ(d.intervalText->GetValue(), "0.2");

    // Pressure unit: the clicked box wins at once, even unsent.
    gui::Check(d.barBox, true);
    EXPECT_FALSE(d.psiBox->GetValue());
    EXPECT_EQ(gAppSettings.pressureUnit, 'b');
    gui::Check(d.barBox, false); // a second click keeps the unit shown
    EXPECT_TRUE(d.barBox->GetValue());
    gui::Check(d.autoLoggingBox, false);
    Upload();
    // Delays of 6 s and 20 s are 30 and 100 samples at 0.2 s.
    EXPECT_EQ(Sent(), "40 4 fccd 0000 1 500\n40 12 0062 0000 1 500\n40 30 0064 001e 4 500\n"
                      "40 31 0032 0064 4 500\n40 3 0000 0000 1 500\n");

    // The meter holds what was sent.
    const MeterMemory& memory = m.Memory();
    EXPECT_EQ(ReadWord(memory, kOffsetSampleRate), 0xFCCD);
    EXPECT_EQ(memory[19], 'b');
    // Bit 0x02 of the state byte is automatic logging, cleared by the last upload.
    EXPECT_EQ(memory[kOffsetState] & 0x02, 0);
    EXPECT_EQ(ReadWord(memory, kOffsetDelayOff), 100);
    EXPECT_EQ(m.ClockNow().year, 2009);
}

TEST_F(SettingsDialogTest, MessagesOfPreuzimanje) {
    AddMeter(Plain());
    SettingsDialog& d = Open();
    Sent();

    d.flowOnText->SetValue("abc");
    EXPECT_TRUE(d.Edit().autoLoggingChanged);
    wxTEST_DIALOG(Upload(), ExpectMessage(wxID_OK, U("Ponovni unos vrijednosti"), "abc"));
    // Rate and unit are written before the thresholds are checked, so a refused threshold still
    // leaves these two transfers.
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n");

    d.flowOnText->SetValue("2500");
    d.flowOffText->SetValue("2600");
    // The high-value warning comes once for each threshold and does not stop the checks; the third
    // message, 2500 not being above 2600, is the one that refuses the write.
    wxTEST_DIALOG(Upload(),
                  ExpectMessage(wxID_OK, U("Upozorenje vrlo visoke vrijednosti pragova"), "Message"),
                  ExpectMessage(wxID_OK, U("Upozorenje vrlo visoke vrijednosti pragova"), "Message"),
                  ExpectMessage(wxID_OK, U("Automatska ON razina mora biti više od OFF razine!"), "Message"));
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n");

    d.flowOffText->SetValue("100");
    // One second is less than one 2 s sample, so the delay cannot be expressed and the thresholds
    // are not sent.
    d.delayOnText->SetValue("1");
    wxTEST_DIALOG(
        Upload(), ExpectMessage(wxID_OK, U("Upozorenje vrlo visoke vrijednosti pragova"), "Message"),
        ExpectMessage(wxID_OK,
                      U("Stopa uzorkovanja mora biti snižena kako bi se postiglo ovo podešavanje odgode"),
                      "Message"));
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n");

    // Fixed: sent, and the delay texts show what the samples give (2 s each).
    d.delayOnText->SetValue("7");
    d.delayOffText->SetValue("9000");
    wxTEST_DIALOG(
        Upload(), ExpectMessage(wxID_OK, U("Upozorenje vrlo visoke vrijednosti pragova"), "Message"),
        ExpectMessage(wxID_OK, U("Upozorenje vrlo visoke vrijednosti pragova kašnjenja"), "Message"));
    // Delays are cut to whole samples: 7 / 2 gives 3, shown again as 6 s, while 9000 / 2 gives
    // 4500 (1194) and stays 9000.
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n40 30 09c4 0003 4 500\n"
                      "40 31 0064 1194 4 500\n40 3 0002 0000 1 500\n");
    EXPECT_EQ(d.delayOnText->GetValue(), "6");
    EXPECT_EQ(d.delayOffText->GetValue(), "9000");
    EXPECT_FALSE(d.Edit().autoLoggingChanged);
}

TEST_F(SettingsDialogTest, FailedWritesGiveTheirNotices) {
    AddMeter(Plain());
    SettingsDialog& d = Open();
    // Request 4 is the sample rate, 27 the time and 30 the first threshold write. Once these
    // stalls are used up, the second press goes through.
    Faults("on 4 times 2 stall\non 27 stall\non 30 times 2 stall\n");
    Spin(d.secondSpin, true);
    // The box is on already; the click is there to mark the logging settings as changed, without
    // which the thresholds would not be sent and could not fail.
    gui::Check(d.autoLoggingBox, true);
    Upload();
    EXPECT_FALSE(d.ShowsConnected());
    const std::vector<wxString> expected{
        wxString::FromUTF8("Neuspješne postavke preuzimanja: iskopčajte USB i ponovno ukopčajte"),
        wxString::FromUTF8("Neuspješna promjena vremena na satu"), "Promjena praga protoka nije uspjela"};
    // Three notices in order from one press: a failed write does not keep the later ones from
    // being tried.
    EXPECT_EQ(gui::LoggedErrors(), expected);
    Upload();
    EXPECT_TRUE(d.ShowsConnected());
}

TEST_F(SettingsDialogTest, ClockThatCannotBeReadShowsDashesAndIsNotSent) {
    AddMeter(Plain());
    // Request 26 reads the clock, so its failure leaves the time unknown while the rest of the
    // opening read stands.
    Faults("on 26 times 2 stall\n");
    SettingsDialog& d = Open();
    EXPECT_EQ(Time(), "--:--:--");
    EXPECT_EQ(d.datePicker->GetValue().FormatISODate(), wxDateTime::Today().FormatISODate());
    EXPECT_TRUE(d.ShowsConnected());
    Sent();
    Upload();
    EXPECT_EQ(Sent(), "40 4 e000 0000 1 500\n40 12 0070 0000 1 500\n");
    // One step on any of the dashes has to give a real time in all three fields, not a mix of
    // digits and dashes.
    Spin(d.minuteSpin, true);
    EXPECT_NE(Time().find(':'), std::string::npos);
    EXPECT_EQ(Time().find('-'), std::string::npos);
}

TEST_F(SettingsDialogTest, RinquetModelKeepsDateUnitsAndTime) {
    MeterSettings s = Plain();
    // Model code 5 is what switches the dialog to this mode; flow unit code 4 comes out as cubic
    // metres per hour.
    s.modelCode = 5;
    s.flowUnitCode = 4;
    AddMeter(s);
    SettingsDialog& d = Open();
    EXPECT_TRUE(gAppSettings.rinquetModel);
    EXPECT_EQ(gAppSettings.flowUnit, kFlowCubicMetresPerHour);
    for (wxWindow* w : std::initializer_list<wxWindow*>{d.datePicker, d.psiBox, d.barBox, d.hourText,
                                                        d.minuteText, d.secondText, d.hourSpin})
        EXPECT_FALSE(w->IsEnabled());
    EXPECT_FALSE(d.pressureGroup->GetStaticBox()->IsShown());
    EXPECT_FALSE(d.psiBox->IsShown());
    EXPECT_TRUE(d.uploadButton->IsEnabled());
    EXPECT_TRUE(d.intervalSlider->IsEnabled());
}

// Run by hand to look at the dialog: PMX_SCREENSHOT=file.png with
// --gtest_also_run_disabled_tests (PMX_SCREENSHOT_NO_METER=1: as it opens
// without a meter).
TEST_F(SettingsDialogTest, DISABLED_Screenshot) {
    const char* out = std::getenv("PMX_SCREENSHOT");
    ASSERT_NE(out, nullptr) << "PMX_SCREENSHOT not set";
    if (!std::getenv("PMX_SCREENSHOT_NO_METER")) AddMeter(Plain());
    Open().Show();
    gui::RunEventLoop(1500); // GTK paints the window before it is grabbed
    // Finds the first X window whose line contains "Postavke", the start of the dialog's title,
    // and passes its id to import; the trailing space separates the file name added next.
    const std::string grab = "import -window $(xwininfo -root -tree | awk '/Postavke/ {print $1; exit}') ";
    std::system((grab + out).c_str());
}

class MainWindowSettings : public MainWindowTest {};

TEST_F(MainWindowSettings, MeterButtonOpensTheDialogModally) {
    // Leaves the bus without a meter, so the dialog opened from the main window must show itself
    // as not connected.
    standin::Bus::Get().Reset();
    Start();
    // Set inside the callback, so the test also fails if the dialog never reached the modal hook.
    bool shown = false;
    wxTEST_DIALOG(Press(ID_DEVICE_SETTINGS), ExpectDialog<SettingsDialog>([&](SettingsDialog* d) {
                      shown = true;
                      EXPECT_FALSE(d->ShowsConnected());
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(shown);
}

} // namespace
