// The settings dialog of the real main window on the real libusb-0.1, run
// under pmx-meter-sim: opened from the meter button, changed, sent, and read
// back from the meter.
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "device/device_replies.h"
#include "device/pelk_usb.h"
#include "device/settings_block.h"
#include "window/dialogs/settings_dialog.h"
#include "gui_harness.h"
#include "main_window_fixture.h"
#include "window/command_ids.h"

namespace {

// Setting a control's value from code raises no user event, so the test builds one and runs the
// control's handlers with it. They finish before this returns, so the next step sees their effect.
template <class Event> void Send(wxWindow* control, Event& event) {
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

using SettingsUnderSim = MainWindowTest;

TEST_F(SettingsUnderSim, OpenedChangedAndSent) {
    Start();
    // Set inside the callback, so the test can't pass with the dialog's checks never run.
    bool shown = false;
    wxTEST_DIALOG(Press(ID_DEVICE_SETTINGS), ExpectDialog<SettingsDialog>([&](SettingsDialog* d) {
                      shown = true;
                      // The image pmx-image-gen made: 2.0 s, PSI, automatic logging on.
                      EXPECT_TRUE(d->ShowsConnected());
                      EXPECT_EQ(d->intervalText->GetValue(), "2.0");
                      EXPECT_TRUE(d->psiBox->GetValue());
                      EXPECT_TRUE(d->autoLoggingBox->GetValue());
                      EXPECT_EQ(d->hourText->GetValue(), "23");
                      EXPECT_EQ(d->minuteText->GetValue(), "59");

                      // One step up from 59 wraps to 0 and leaves the hour alone: 23:59 becomes
                      // 23:00, as the clock registers show at the end.
                      wxSpinEvent minuteUp(wxEVT_SPIN_UP, SettingsDialog::ID_MINUTE_SPIN);
                      Send(d->minuteSpin, minuteUp);
                      gui::Check(d->barBox, true);
                      d->intervalSlider->SetValue(5);
                      wxScrollEvent slide(wxEVT_SCROLL_CHANGED, SettingsDialog::ID_INTERVAL_SLIDER, 5);
                      Send(d->intervalSlider, slide);
                      d->flowOnText->SetValue("120");
                      d->delayOnText->SetValue("9");
                      d->flowOffText->SetValue("40");
                      d->delayOffText->SetValue("11");
                      gui::Click(d->uploadButton);
                      EXPECT_TRUE(d->ShowsConnected());
                      EXPECT_EQ(d->delayOffText->GetValue(), "11");
                      // Closing with Cancel means the values read back below got to the meter
                      // through the upload button, not through an OK.
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gui::LoggedErrors().empty());

    // What the meter holds now.
    PelkUSB usb;
    std::vector<std::uint8_t> raw(kLongSettingsBlockLength);
    ASSERT_TRUE(usb.ReadMemory(0, raw.size(), raw.data()));
    const SettingsBlock block = *DecodeSettingsBlock(raw);
    EXPECT_EQ(block.sampleRateCode, 0xF800);
    // The image started in PSI; 'b' comes from checking barBox.
    EXPECT_EQ(block.pressureUnit, 'b');
    EXPECT_EQ(block.flowOnThreshold, 120);
    // Delays are stored doubled: 9 in the dialog reads back as 18, and 11 as 22. The flow
    // thresholds are stored as typed.
    EXPECT_EQ(block.delayOn, 18);
    EXPECT_EQ(block.flowOffThreshold, 40);
    EXPECT_EQ(block.delayOff, 22);
    // Not touched in the dialog, so the upload must keep it on.
    EXPECT_TRUE(block.AutoLogging());
    const PelkUSB::TransferBuffer* clock = usb.ReadClock();
    ASSERT_NE(clock, nullptr);
    const ClockRegisters c = *DecodeClockReply(*clock);
    // The registers hold decimal digits as hex nibbles: hour 23 is 0x23, not 0x17.
    EXPECT_EQ(c.hours, 0x23);
    EXPECT_EQ(c.minutes, 0x00);
}

} // namespace
