#pragma once
#include <wx/dialog.h>

#include "session/work_session.h"
#include "device/settings_edit.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxScrollEvent;
class wxSlider;
class wxSpinButton;
class wxSpinEvent;
class wxStaticBitmap;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

// "Postavke uređaja": reads the meter's clock, sample rate, pressure unit and
// automatic-logging settings when it opens, and sends them on "Preuzimanje".
// Modal, on the stack of its caller; it reads and writes the meter
// through the session it is given.
class SettingsDialog : public wxDialog {
public:
    // The dialog's own command ids.
    enum ControlId : int {
        ID_INTERVAL_SLIDER = 3,
        ID_INTERVAL_SPIN = 4,
        ID_UPLOAD = 5,
        ID_PSI = 6,
        ID_BAR = 7,
        ID_MINUTE_SPIN = 8,
        ID_HOUR_SPIN = 9,
        ID_DATE = 10,
        ID_SECOND_SPIN = 11,
        ID_AUTO_LOGGING = 12,
        ID_THRESHOLD = 13,
    };

    // Reads and writes the meter through session.
    SettingsDialog(wxWindow* parent, WorkSession& session);

    const SettingsEdit& Edit() const { return edit; }
    // Whether the connected picture is shown.
    bool ShowsConnected() const { return connected; }

    // Controls, for the tests.
    wxStaticBitmap* picture = nullptr;
    wxTextCtrl* hourText = nullptr;
    wxTextCtrl* minuteText = nullptr;
    wxTextCtrl* secondText = nullptr;
    wxSpinButton* hourSpin = nullptr;
    wxSpinButton* minuteSpin = nullptr;
    wxSpinButton* secondSpin = nullptr;
    wxDatePickerCtrl* datePicker = nullptr;
    wxSlider* intervalSlider = nullptr;
    wxTextCtrl* intervalText = nullptr;
    wxSpinButton* intervalSpin = nullptr;
    wxCheckBox* psiBox = nullptr;
    wxCheckBox* barBox = nullptr;
    wxButton* uploadButton = nullptr;
    wxButton* closeButton = nullptr;
    wxCheckBox* autoLoggingBox = nullptr;
    wxTextCtrl* flowOnText = nullptr;
    wxTextCtrl* delayOnText = nullptr;
    wxTextCtrl* flowOffText = nullptr;
    wxTextCtrl* delayOffText = nullptr;
    wxStaticText* flowOnUnit = nullptr;
    wxStaticText* flowOffUnit = nullptr;
    wxStaticText* meterInfoText = nullptr;
    wxStaticText* calibrationInfoText = nullptr;
    wxStaticBoxSizer* pressureGroup = nullptr;

private:
    void BuildControls();
    void ReadMeter();
    void ShowNotConnected();
    void ShowPicture(bool isConnected);
    void ShowTime();
    void SetInterval(int tenths);
    void EnableThresholdTexts();
    void StepTime(int index, int largest, bool up);

    void OnTimeSpin(wxSpinEvent& event);
    void OnDateChanged(wxDateEvent& event);
    void OnIntervalSlider(wxScrollEvent& event);
    void OnIntervalSpin(wxSpinEvent& event);
    void OnPressureUnit(wxCommandEvent& event);
    void OnAutoLogging(wxCommandEvent& event);
    void OnThresholdText(wxCommandEvent& event);
    void OnUpload(wxCommandEvent& event);

    WorkSession& session;
    SettingsEdit edit;
    bool connected = false;

    wxDECLARE_EVENT_TABLE();
};
