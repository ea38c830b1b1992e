/*
 * Shows a meter's clock, sample interval, pressure unit and automatic logging thresholds, and
 * sends the user's changes back through the session. The controls are built first, then ReadMeter
 * fills them and the shared edit state. Handlers for the time, date, interval and unit write their
 * values into edit; the threshold texts are only flagged as changed there and are collected when
 * uploading. Without a settings block ShowNotConnected disables the inputs and the upload button.
 * OnUpload passes everything to the session, and closing the dialog sends nothing.
 */
#include "window/dialogs/settings_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/app_settings.h"
#include "settings/utf8_text.h"
#include "device/device_conversions.h"
#include "presentation/live_texts.h"
#include "presentation/meter_texts.h"
#include "resources/pictures.h"
#include "window/window_questions.h"

namespace {
// Both connection pictures are requested at this size, so exchanging them needs no new layout.
const wxSize kPictureSize(280, 70);
// Spin buttons report presses as steps away from the middle of a wide range,
// set back after every press, so they never stop at an end.
constexpr int kSpinRange = 10000;

// Read-only because these values change through spin buttons or the slider, so no typed time or
// interval has to be parsed.
wxTextCtrl* ReadOut(wxWindow* parent, int width) {
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                          wxTE_READONLY | wxTE_RIGHT);
}

wxSpinButton* Spin(wxWindow* parent, int id) {
    auto* spin = new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    spin->SetRange(-kSpinRange, kSpinRange);
    spin->SetValue(0);
    return spin;
}

wxDateTime Today() { return wxDateTime::Today(); }
} // namespace

// Up and down presses are separate events, and the handlers tell the direction from the event
// type. The two flow and two delay fields share ID_THRESHOLD, so an edit in one of them reaches
// OnThresholdText. EVT_COMMAND_SCROLL covers every kind of slider movement.
wxBEGIN_EVENT_TABLE(SettingsDialog, wxDialog)
    EVT_SPIN_UP(ID_HOUR_SPIN, SettingsDialog::OnTimeSpin)
    EVT_SPIN_DOWN(ID_HOUR_SPIN, SettingsDialog::OnTimeSpin)
    EVT_SPIN_UP(ID_MINUTE_SPIN, SettingsDialog::OnTimeSpin)
    EVT_SPIN_DOWN(ID_MINUTE_SPIN, SettingsDialog::OnTimeSpin)
    EVT_SPIN_UP(ID_SECOND_SPIN, SettingsDialog::OnTimeSpin)
    EVT_SPIN_DOWN(ID_SECOND_SPIN, SettingsDialog::OnTimeSpin)
    EVT_DATE_CHANGED(ID_DATE, SettingsDialog::OnDateChanged)
    EVT_COMMAND_SCROLL(ID_INTERVAL_SLIDER, SettingsDialog::OnIntervalSlider)
    EVT_SPIN_UP(ID_INTERVAL_SPIN, SettingsDialog::OnIntervalSpin)
    EVT_SPIN_DOWN(ID_INTERVAL_SPIN, SettingsDialog::OnIntervalSpin)
    EVT_CHECKBOX(ID_PSI, SettingsDialog::OnPressureUnit)
    EVT_CHECKBOX(ID_BAR, SettingsDialog::OnPressureUnit)
    EVT_CHECKBOX(ID_AUTO_LOGGING, SettingsDialog::OnAutoLogging)
    EVT_TEXT(ID_THRESHOLD, SettingsDialog::OnThresholdText)
    EVT_BUTTON(ID_UPLOAD, SettingsDialog::OnUpload)
wxEND_EVENT_TABLE()

SettingsDialog::SettingsDialog(wxWindow* parent, WorkSession& session)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Postavke uređaja")), session(session) {
    BuildControls();
    ReadMeter();
}

void SettingsDialog::BuildControls() {
    picture = new wxStaticBitmap(this, wxID_ANY, pmx::Picture("usb_not_connected", kPictureSize));

    // The built-in real-time clock.
    auto* clockGroup =
        new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("Ugrađeni sat u stvarnom vremenu"));
    // The controls of a static box sizer are made children of its box, as wxWidgets recommends.
    wxWindow* clockBox = clockGroup->GetStaticBox();
    hourText = ReadOut(clockBox, 48);
    minuteText = ReadOut(clockBox, 48);
    secondText = ReadOut(clockBox, 48);
    hourSpin = Spin(clockBox, ID_HOUR_SPIN);
    minuteSpin = Spin(clockBox, ID_MINUTE_SPIN);
    secondSpin = Spin(clockBox, ID_SECOND_SPIN);
    auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<wxTextCtrl*, wxSpinButton*> fields[] = {
        {hourText, hourSpin}, {minuteText, minuteSpin}, {secondText, secondSpin}};
    // Must keep the order of fields, since the loop pairs the two by index.
    const char* labels[] = {"Sat", "Minuta", "Sekunda"};
    for (int i = 0; i < 3; ++i) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* field = new wxBoxSizer(wxHORIZONTAL);
        field->Add(fields[i].first, 0, wxALIGN_CENTER_VERTICAL);
        field->Add(fields[i].second, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        column->Add(field);
        column->Add(new wxStaticText(clockBox, wxID_ANY, labels[i]), 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 2);
        timeRow->Add(column, 0, wxRIGHT, 12);
    }
    datePicker = new wxDatePickerCtrl(clockBox, ID_DATE, Today(), wxDefaultPosition, wxDefaultSize,
                                      wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // The meter keeps two-digit years of this century.
    datePicker->SetRange(wxDateTime(1, wxDateTime::Jan, 2000), wxDateTime(31, wxDateTime::Dec, 2099));
    auto* dateRow = new wxBoxSizer(wxHORIZONTAL);
    dateRow->Add(datePicker, 0, wxALIGN_CENTER_VERTICAL);
    dateRow->Add(new wxStaticText(clockBox, wxID_ANY, "Datum"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    clockGroup->Add(timeRow, 0, wxALL, 5);
    clockGroup->Add(dateRow, 0, wxALL, 5);

    // Sample interval.
    intervalSlider = new wxSlider(this, ID_INTERVAL_SLIDER, 100, kMinIntervalTenths, kMaxIntervalTenths,
                                  wxDefaultPosition, wxSize(260, -1), wxSL_HORIZONTAL);
    intervalText = ReadOut(this, 60);
    intervalSpin = Spin(this, ID_INTERVAL_SPIN);
    auto* intervalRow = new wxBoxSizer(wxHORIZONTAL);
    intervalRow->Add(intervalText, 0, wxALIGN_CENTER_VERTICAL);
    intervalRow->Add(intervalSpin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    intervalRow->Add(
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Stopa uzorkovanja uređaja (u sekundama)")), 0,
        wxALIGN_CENTER_VERTICAL | wxLEFT, 8);

    // Pressure unit.
    pressureGroup = new wxStaticBoxSizer(wxHORIZONTAL, this, "Jedinice tlaka");
    psiBox = new wxCheckBox(pressureGroup->GetStaticBox(), ID_PSI, "PSI");
    barBox = new wxCheckBox(pressureGroup->GetStaticBox(), ID_BAR, "Bar");
    pressureGroup->Add(psiBox, 0, wxALL, 5);
    pressureGroup->Add(barBox, 0, wxALL, 5);

    // Automatic logging.
    auto* autoGroup = new wxStaticBoxSizer(wxVERTICAL, this, "Automatske Data Logging kontrole");
    wxWindow* autoBox = autoGroup->GetStaticBox();
    autoLoggingBox = new wxCheckBox(autoBox, ID_AUTO_LOGGING,
                                    wxString::FromUTF8("Uključiti funkciju automatskog Data Logginga"));
    autoGroup->Add(autoLoggingBox, 0, wxALL, 5);
    // Builds one threshold box and hands its controls back through references to the member
    // pointers. It is called twice, for switching on and for switching off, so both boxes keep the
    // same layout.
    auto thresholdGroup = [&](const char* title, const char* flowLabel, wxTextCtrl*& flow, wxTextCtrl*& delay,
                              wxStaticText*& unit) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, autoBox, wxString::FromUTF8(title));
        // The fields are the outer box's own: Tab does not go into a box
        // within a box, and would leave them out.
        wxWindow* box = autoBox;
        flow =
            new wxTextCtrl(box, ID_THRESHOLD, wxEmptyString, wxDefaultPosition, wxSize(70, -1), wxTE_RIGHT);
        delay =
            new wxTextCtrl(box, ID_THRESHOLD, wxEmptyString, wxDefaultPosition, wxSize(70, -1), wxTE_RIGHT);
        unit = new wxStaticText(box, wxID_ANY, "L/min");
        auto* grid = new wxFlexGridSizer(3, 4, 6);
        grid->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(flowLabel)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(flow);
        grid->Add(unit, 0, wxALIGN_CENTER_VERTICAL);
        // The grid fills row by row with three cells each. This empty cell takes the label's place
        // in the second row, which puts the delay under the flow and its unit in the third column.
        grid->AddSpacer(0);
        grid->Add(delay);
        grid->Add(new wxStaticText(box, wxID_ANY, "sekundi"), 0, wxALIGN_CENTER_VERTICAL);
        group->Add(grid, 0, wxALL, 5);
        autoGroup->Add(group, 0, wxEXPAND | wxALL, 5);
    };
    thresholdGroup("Uključiti Data Logger kada:", "Protok veći od:", flowOnText, delayOnText, flowOnUnit);
    thresholdGroup("Isključiti Data Logger kada:", "Protok manji od:", flowOffText, delayOffText,
                   flowOffUnit);

    meterInfoText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 30));
    calibrationInfoText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, 30));

    uploadButton = new wxButton(this, ID_UPLOAD, "Preuzimanje");
    closeButton = new wxButton(this, wxID_CANCEL, "&zatvori");

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(picture, 0, wxALL, 5);
    left->Add(clockGroup, 0, wxEXPAND | wxALL, 5);
    left->Add(intervalSlider, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    left->Add(intervalRow, 0, wxALL, 5);
    left->Add(pressureGroup, 0, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(autoGroup, 0, wxEXPAND | wxALL, 5);
    right->Add(meterInfoText, 0, wxALL, 5);
    right->Add(calibrationInfoText, 0, wxALL, 5);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxALL, 5);
    columns->Add(right, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(uploadButton, 0, wxALL, 5);
    buttons->Add(closeButton, 0, wxALL, 5);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(columns);
    all->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(all);
    SetEscapeId(wxID_CANCEL);
    Centre();
}

// Keeps the connected member in step with the picture, so change the state through here.
void SettingsDialog::ShowPicture(bool isConnected) {
    connected = isConnected;
    picture->SetBitmap(pmx::Picture(isConnected ? "usb_connected" : "usb_not_connected", kPictureSize));
}

// Starts from an empty edit, then fills edit and the controls from one read. The settings block
// decides whether the meter counts as connected; a missing clock alone does not stop the dialog
// from being used.
void SettingsDialog::ReadMeter() {
    edit = SettingsEdit{}; // thresholds and delays zeroed
    const MeterSettingsRead read = session.ReadSettings(true);
    // The message does not end the read: the test for a block below decides what is shown.
    if (read.meterBusy) wxLogError("%s", kMeterBusyText);
    if (!read.block) {
        ShowNotConnected();
        return;
    }
    const SettingsBlock& block = *read.block;
    ShowPicture(true);
    ClockBytes clock{};
    if (read.clock) {
        clock = *read.clock;
    } else {
        // No clock came back: the registers start from this computer's time,
        // so a spin press edits a sensible value; nothing is sent unless the
        // user changes the time or the date.
        const wxDateTime now = wxDateTime::Now();
        SetClockTime(clock, now.GetHour(), now.GetMinute(), now.GetSecond());
        // wxDateTime counts months from 0 and SetClockDate is given them from 1, so January goes
        // in as 1. The date picker below needs the reverse step.
        SetClockDate(clock, {now.GetYear(), now.GetMonth() + 1, now.GetDay()});
    }
    edit = EditFromBlock(block, clock);
    SetInterval(edit.intervalTenths);

    // A unit byte other than 'p' or 'b' leaves both boxes clear until the user picks one.
    psiBox->SetValue(block.pressureUnit == 'p');
    barBox->SetValue(block.pressureUnit == 'b');
    autoLoggingBox->SetValue(block.AutoLogging());

    if (read.clock) {
        ShowTime();
    } else {
        // The dashes say that the meter gave no time, although edit.clock already holds this
        // computer's. The first spin press calls ShowTime, which replaces them with the edited
        // time.
        hourText->ChangeValue("--");
        minuteText->ChangeValue("--");
        secondText->ChangeValue("--");
    }
    // The date is empty when no clock came back or ClockDate could not give one; the picker then
    // shows today. Setting the picker from code sends no change event, so dateChanged is not set
    // here.
    const std::optional<CalendarDate> date = read.clock ? ClockDate(clock) : std::nullopt;
    datePicker->SetValue(date ? wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date->day),
                                           static_cast<wxDateTime::Month>(date->month - 1), date->year)
                              : Today());

    // ChangeValue, unlike SetValue, sends no text event. Filling the fields therefore does not run
    // OnThresholdText and is not taken for the user's edit.
    flowOnText->ChangeValue(wxString::Format("%d", edit.flowOn));
    delayOnText->ChangeValue(wxString::Format("%d", edit.DelayOnSeconds()));
    flowOffText->ChangeValue(wxString::Format("%d", edit.flowOff));
    delayOffText->ChangeValue(wxString::Format("%d", edit.DelayOffSeconds()));
    const char* unit = block.MetricUnits() ? "L/min" : "G/min";
    flowOnUnit->SetLabel(unit);
    flowOffUnit->SetLabel(unit);
    // Needs the check box already set, since it reads it. Setting the box from code sends no
    // event, so OnAutoLogging does not do this.
    EnableThresholdTexts();

    // Only a long block fills the serial number, manufacture and calibration texts; otherwise they
    // stay empty.
    if (block.isLong) {
        const BcdDate& made = block.manufactureDate;
        const BcdDate& calibrated = block.calibrationDate;
        // Day and month are binary-coded decimal, so printing them in hexadecimal gives the
        // decimal digits: 0x25 shows as 25, where %d would show 37.
        meterInfoText->SetLabel(
            wxString::Format(_("Aquivector serijski broj: \t %d \n"), block.serialNumber) +
            wxString::Format(_("Datum proizvodnje: \t %x:%x:%s"), made.day, made.month, YearText(made.year)));
        calibrationInfoText->SetLabel(
            wxString::Format(_("Datum kalibracije: \t %x:%x:%s \n"), calibrated.day, calibrated.month,
                             YearText(calibrated.year)) +
            wxString::Format(_("Trajanje kalibracije: \t %d Months"), block.calibrationMonths));
    }

    // The information texts keep their first size at least, and grow to
    // show the whole text.
    for (wxStaticText* t : {meterInfoText, calibrationInfoText}) {
        const wxSize best = t->GetBestSize();
        const wxSize least = t->GetMinSize();
        t->SetMinSize(wxSize(std::max(best.x, least.x), std::max(best.y, least.y)));
    }
    // The texts may have grown since the dialog was first fitted, so the window and its smallest
    // size are worked out again.
    GetSizer()->SetSizeHints(this);

    // For this model the clock and the pressure unit are not editable. Disabled controls send no
    // events from the user, so edit keeps the values set above. Layout closes the gap left by the
    // hidden pressure group.
    if (gAppSettings.rinquetModel) {
        for (wxWindow* w : std::initializer_list<wxWindow*>{datePicker, psiBox, barBox, hourText, minuteText,
                                                            secondText, hourSpin, minuteSpin, secondSpin})
            w->Disable();
        pressureGroup->GetStaticBox()->Hide();
        pressureGroup->ShowItems(false);
        Layout();
    }
    // Done last, so that nothing in the filling above counts as a change made by the user.
    edit.autoLoggingChanged = false;
}

// The close button is left out of the list, so the dialog can still be closed. The interval shown
// is a stand-by value of 10 seconds, which cannot be sent from here while the upload button is
// disabled.
void SettingsDialog::ShowNotConnected() {
    ShowPicture(false);
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             uploadButton, psiBox, barBox, intervalSlider, intervalSpin, intervalText, hourText, minuteText,
             secondText, hourSpin, minuteSpin, secondSpin, datePicker, autoLoggingBox, flowOnText,
             delayOnText, flowOffText, delayOffText})
        w->Disable();
    SetInterval(100);
    edit.autoLoggingChanged = false;
}

// Draws the three fields from edit.clock, so they show the bytes that an upload would pass on.
void SettingsDialog::ShowTime() {
    hourText->ChangeValue(FromUtf8Bytes(ClockHoursText(edit.clock)));
    minuteText->ChangeValue(FromUtf8Bytes(ClockMinutesText(edit.clock)));
    secondText->ChangeValue(FromUtf8Bytes(ClockSecondsText(edit.clock)));
}

// Keeps edit, the slider and the text on the same interval, so every change of it goes through
// here. Setting the slider from code sends no scroll event, so this does not come back through
// OnIntervalSlider.
void SettingsDialog::SetInterval(int tenths) {
    edit.SetIntervalTenths(tenths);
    intervalSlider->SetValue(tenths);
    intervalText->ChangeValue(FromUtf8Bytes(IntervalText(tenths)));
}

void SettingsDialog::EnableThresholdTexts() {
    const bool on = autoLoggingBox->GetValue();
    for (wxTextCtrl* t : {flowOnText, delayOnText, flowOffText, delayOffText}) t->Enable(on);
}

// Steps one clock byte, with largest as the highest value of that field. The mask keeps the low
// six bits for hours and the low seven for the others, so 0x85 in the minutes is stepped from
// 0x05. If StepClockField returns nothing, the byte stays as it was. A press sets timeChanged in
// either case.
void SettingsDialog::StepTime(int index, int largest, bool up) {
    const std::uint8_t mask = index == kClockHours ? 0x3F : 0x7F;
    if (const std::optional<std::uint8_t> next =
            StepClockField(static_cast<std::uint8_t>(edit.clock[index] & mask), largest, up))
        edit.clock[index] = *next;
    ShowTime();
    edit.timeChanged = true;
}

void SettingsDialog::OnTimeSpin(wxSpinEvent& event) {
    const bool up = event.GetEventType() == wxEVT_SPIN_UP;
    switch (event.GetId()) {
    case ID_HOUR_SPIN:
        StepTime(kClockHours, 23, up);
        // Back to the middle of the range, so the next press has room in both directions.
        hourSpin->SetValue(0);
        break;
    case ID_MINUTE_SPIN:
        StepTime(kClockMinutes, 59, up);
        minuteSpin->SetValue(0);
        break;
    // The event table sends only the three clock spin ids here, so this case is the seconds.
    default:
        StepTime(kClockSeconds, 59, up);
        secondSpin->SetValue(0);
        break;
    }
}

void SettingsDialog::OnDateChanged(wxDateEvent& event) {
    const wxDateTime d = event.GetDate();
    // An invalid date has no year, month or day to read, so the last good date stays in edit.
    if (!d.IsValid()) return;
    SetClockDate(edit.clock, {d.GetYear(), d.GetMonth() + 1, d.GetDay()});
    edit.dateChanged = true;
}

void SettingsDialog::OnIntervalSlider(wxScrollEvent&) { SetInterval(intervalSlider->GetValue()); }

void SettingsDialog::OnIntervalSpin(wxSpinEvent& event) {
    // Steps from the interval in edit, not from the spin button's own position, which only tells
    // that a press happened. A press therefore continues from wherever the slider was left.
    SetInterval(StepIntervalTenths(edit.intervalTenths, event.GetEventType() == wxEVT_SPIN_UP));
    intervalSpin->SetValue(0);
}

void SettingsDialog::OnPressureUnit(wxCommandEvent& event) {
    // The boxes act as a pair: the clicked one stays checked, so what is
    // shown is always the unit that will be sent.
    const bool psi = event.GetId() == ID_PSI;
    // wxWidgets has already toggled the clicked box. A click on PSI while it is checked has just
    // cleared it, and this checks it again.
    psiBox->SetValue(psi);
    barBox->SetValue(!psi);
    edit.pressureUnit = psi ? 'p' : 'b';
    // The application's own setting takes the unit at the click, without waiting for an upload.
    gAppSettings.pressureUnit = edit.pressureUnit;
}

void SettingsDialog::OnAutoLogging(wxCommandEvent&) {
    EnableThresholdTexts();
    // The check box and the four threshold fields share this one flag, because they are uploaded
    // as a group.
    edit.autoLoggingChanged = true;
}

void SettingsDialog::OnThresholdText(wxCommandEvent&) { edit.autoLoggingChanged = true; }

// The entries go to the session as typed text, and its check decides whether they are accepted.
// Questions and messages raised during the upload come back through ask and the callback, with
// this dialog as their parent.
void SettingsDialog::OnUpload(wxCommandEvent&) {
    const AutoLoggingEntries entries{
        flowOnText->GetValue().utf8_string(), delayOnText->GetValue().utf8_string(),
        flowOffText->GetValue().utf8_string(), delayOffText->GetValue().utf8_string()};
    WindowQuestions ask(this);
    const ConfigureOutcome out = session.UploadSettings(
        edit, autoLoggingBox->GetValue(), entries, ask, [this](const SettingsMessage& m) {
            // Error notices go to the log, other messages to a box that the user must answer
            // before the upload goes on.
            if (m.kind == SettingsMessageKind::ErrorNotice)
                wxLogError("%s", FromUtf8Bytes(m.text));
            else
                wxMessageBox(FromUtf8Bytes(m.text), FromUtf8Bytes(m.title), wxOK | wxCENTRE, this);
        });
    // A declined interval or a busy meter ends here, with the picture and the fields left as they
    // were.
    if (out.intervalDeclined) return;
    if (out.meterBusy) {
        wxLogError("%s", kMeterBusyText);
        return;
    }
    // Does not return: held back thresholds are reported, and the outcome of the other settings is
    // still shown below.
    if (out.thresholdsHeldBack) wxLogError("%s", kThresholdsHeldBackText);
    ShowPicture(out.SettingsSent());
    // The check is optional, so its presence is tested before its result. Accepted delays are
    // written back as the check holds them, which may differ from the typed text, and ChangeValue
    // keeps this from counting as a new edit.
    if (out.check && out.check->accepted) {
        delayOnText->ChangeValue(wxString::Format("%d", out.check->delayOnSeconds));
        delayOffText->ChangeValue(wxString::Format("%d", out.check->delayOffSeconds));
    }
}
