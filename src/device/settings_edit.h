#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "device/settings_block.h"

class PelkUSB;

// What the device settings dialog and `pmxflow-cli configure` edit and send:
// the arithmetic and the checks of "Preuzimanje", without a window.

// The eight clock registers as read (BCD), edited in place.
using ClockBytes = std::array<std::uint8_t, 8>;
enum ClockByteIndex : int {
    kClockSeconds = 0,
    kClockMinutes = 1,
    kClockHours = 2,
    kClockFourth = 3,
    kClockDay = 4,
    kClockMonth = 5,
    kClockYear = 6,
};

// Time read-outs: seconds and hours "%x" without their flag bits, minutes
// with a leading zero below ten.
std::string ClockSecondsText(const ClockBytes& clock);
std::string ClockMinutesText(const ClockBytes& clock);
std::string ClockHoursText(const ClockBytes& clock);

// One press of a time spin button on a displayed BCD value (flag bits
// removed), largest 59 or 23, wrapping at both ends. None when the value is
// past the largest (nothing is stored then).
std::optional<std::uint8_t> StepClockField(std::uint8_t displayed, int largest, bool up);

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};
// The date of the day, month and year registers; none when they do not
// name a real day.
std::optional<CalendarDate> ClockDate(const ClockBytes& clock);
// Stores a date (years 2000 to 2099) in the day, month and year registers.
void SetClockDate(ClockBytes& clock, const CalendarDate& date);
// Stores a time of day in the seconds, minutes and hours registers.
void SetClockTime(ClockBytes& clock, int hours, int minutes, int seconds);

// Sample interval in tenths of a second, as the slider holds it.
constexpr int kMinIntervalTenths = 1;
constexpr int kMaxIntervalTenths = 159;
// The interval spin button: up when 0 < T < 159, down when 1 < T < 160.
int StepIntervalTenths(int tenths, bool up);
// Seconds with one decimal ("%.1f").
std::string IntervalText(int tenths);
// "0.5", "10", "15.9": seconds with at most one decimal, 0.1 to 15.9.
std::optional<int> ParseIntervalSeconds(const std::string& text);

// Messages of "Preuzimanje", in the order they arise.
enum class SettingsMessageKind {
    ErrorNotice, // a failed write (the error log)
    Warning,     // a message box; processing goes on
    Refusal,     // a message box; nothing further is sent
};
struct SettingsMessage {
    SettingsMessageKind kind = SettingsMessageKind::Warning;
    std::string text;  // UTF-8
    std::string title; // "Message", or the rejected entry
    bool operator==(const SettingsMessage&) const = default;
};
using SettingsMessageSink = std::function<void(const SettingsMessage&)>;

extern const char* const kTextReenterValue;
extern const char* const kTextHighThresholds;
extern const char* const kTextOnBelowOff;
extern const char* const kTextLowerSampleRate;
extern const char* const kTextHighDelays;
extern const char* const kTextDownloadFailed;
extern const char* const kTextClockFailed;
extern const char* const kTextThresholdFailed;
extern const char* const kTextAutoLoggingFailed;
extern const char* const kMessageTitle; // "Message"

// The four threshold texts as the user typed them; delays in seconds.
struct AutoLoggingEntries {
    std::string flowOn;
    std::string delayOn;
    std::string flowOff;
    std::string delayOff;
};

// The checks of the automatic-logging step for an interval of `tenths`.
struct AutoLoggingCheck {
    bool accepted = false;
    std::vector<SettingsMessage> messages; // warnings, then the refusal if any
    std::uint16_t flowOn = 0;
    std::uint16_t flowOff = 0;
    std::uint16_t delayOnSamples = 0;
    std::uint16_t delayOffSamples = 0;
    // The seconds the samples really give (the delay texts are rewritten).
    int delayOnSeconds = 0;
    int delayOffSeconds = 0;
};
AutoLoggingCheck CheckAutoLogging(const AutoLoggingEntries& entries, int tenths);

// The dialog's own data, edited by its controls and sent by "Preuzimanje".
struct SettingsEdit {
    // The block the dialog was opened with: an interval left as it is sends
    // the meter's own rate code back.
    SettingsBlock meterBlock;
    std::uint16_t flowOn = 0;
    std::uint16_t delayOnSamples = 0;
    std::uint16_t flowOff = 0;
    std::uint16_t delayOffSamples = 0;
    bool autoLoggingChanged = false;
    ClockBytes clock{};
    bool timeChanged = false;
    bool dateChanged = false;
    std::uint16_t sampleRateCode = 0;
    int intervalTenths = 100;
    std::uint8_t pressureUnit = 'b';

    // A new interval: the code follows, and the delays in samples must be
    // sent again (they depend on the interval).
    void SetIntervalTenths(int tenths);
    // Delay seconds for the threshold texts at the current interval.
    int DelayOnSeconds() const;
    int DelayOffSeconds() const;
};

// What the meter told when it was read for editing.
struct MeterSettingsRead {
    std::uint16_t firmware = 0; // 0 when the read failed (the short block is read then)
    bool firmwareRead = false;
    std::optional<SettingsBlock> block; // none: the meter could not be read
    std::optional<ClockBytes> clock;    // none: no clock was read
    bool meterBusy = false;             // another program holds the meter: nothing was read
};
// Firmware word and settings block (both applied to `settings`); with
// readClock also the clock registers, followed by ConfigureClock(0, 0xAB).
MeterSettingsRead ReadMeterSettings(PelkUSB& usb, AppSettings& settings, bool readClock);
// The meter's serial number from its settings block (0: firmware that keeps
// none), leaving the program's settings as they are; none when the meter
// could not be read.
std::optional<int> ReadMeterSerialNumber(PelkUSB& usb);
// The edit a freshly read block starts from; the change flags are clear.
SettingsEdit EditFromBlock(const SettingsBlock& block, const ClockBytes& clock);

// What is to change on the meter; everything else stays as the meter has
// it (its sample-rate code and delay sample counts are sent back unchanged,
// never re-rounded through whole seconds). The settings dialog and
// pmxflow-cli configure both send through this.
struct ConfigureRequest {
    std::optional<int> intervalTenths;
    std::optional<std::uint8_t> pressureUnit;
    std::optional<ClockBytes> clock; // time and date registers to set
    bool setTime = true, setDate = true;
    std::optional<bool> autoLogging;
    // The threshold entries as typed; delays in seconds.
    std::optional<std::string> flowOn, delayOn, flowOff, delayOff;
};

// A request checked against the block the meter holds, before anything is
// sent.
struct SettingsPlan {
    ConfigureRequest request;
    int intervalTenths = 0;
    std::uint16_t sampleRateCode = 0;
    std::uint8_t pressureUnit = 0;
    bool intervalChanges = false;
    std::uint16_t eventCount = 0;          // events on the meter, timed by its interval
    std::optional<AutoLoggingCheck> check; // the thresholds and delays, when they are due
    bool Refused() const { return check && !check->accepted; }
};
// Thresholds are due when given, or when the interval changes (a delay not
// given keeps its seconds then, and its sample count otherwise).
SettingsPlan PlanSettings(const SettingsBlock& block, const ConfigureRequest& request);

struct ConfigureOutcome {
    bool refused = false;                  // the thresholds' check refused them
    std::optional<AutoLoggingCheck> check; // the thresholds and delays, when they were due
    std::uint16_t sampleRateCode = 0;
    int intervalTenths = 0;
    std::uint8_t pressureUnit = 0;
    // What the meter took.
    bool rateSent = false, unitSent = false, clockSent = false;
    bool flowOnSent = false, flowOffSent = false, autoLoggingSent = false;
    // Delays converted for a new interval that the meter did not take.
    bool thresholdsHeldBack = false;
    // The meter holds events and the user kept its interval: nothing was sent.
    bool intervalDeclined = false;
    bool meterBusy = false;   // another program holds the meter: nothing was sent
    bool writeFailed = false; // any error notice, or thresholds held back
    bool SettingsSent() const { return rateSent && unitSent; }
};
// In this order: rate and unit (when either is given), time and date (as
// asked), then the thresholds' check messages and, when accepted, the
// thresholds and automatic logging. A failed write is its error notice and
// the rest goes on; a refused check stops there.
ConfigureOutcome WriteSettings(PelkUSB& usb, const SettingsPlan& plan, const SettingsMessageSink& sink);

// The dialog's request: rate and unit always, the clock and the
// automatic-logging step when their flags are set.
ConfigureRequest DialogRequest(const SettingsEdit& edit, bool autoLoggingOn,
                               const AutoLoggingEntries& entries);
// "Preuzimanje": sends DialogRequest and clears the flags of the steps that
// finished (a refused or held-back automatic-logging step stays set).
// The work session asks about an interval change first.
ConfigureOutcome UploadSettings(PelkUSB& usb, SettingsEdit& edit, bool autoLoggingOn,
                                const AutoLoggingEntries& entries, const SettingsMessageSink& sink);
