#include "meter/live_session.h"

#include <algorithm>
#include <vector>

#include "device/device_conversions.h"
#include "device/device_replies.h"
#include "device/settings_block.h"

const wxString kLiveNoMeterText = "Nije detektiran USB spoj: ponovno umetnite USB kabel";
const wxString kLiveStartRefusedText =
    "USB komunikacija nije uspjela 0 SetLogging nije uspio: Ponovno pokrenuti sve";
const wxString kLiveConnectionLostText =
    "USB Connection Lost: STOP operation immediately and Restart Flowmeter AND software";
const wxString kLiveStopRefusedText =
    L"USB pogreška: SetLogging nije uspio: Ugasite Flowmeter i ponovno pokrenite software";
const wxString kLiveJournalFailedText = L"Zaštitna kopija snimanja uživo ne može se zapisati";

wxString LiveRecordDateTimeText(const wxDateTime& now) {
    // Local time: downloaded records carry the meter's local clock, and the
    // list, the absolute-time axis and the nights read both the same way.
    return now.Format("%d/%m/%Y %H:%M:%S", wxDateTime::Local);
}

LiveSession::StartResult LiveSession::Start(AppSettings& settings, int recordNumber, const wxDateTime& now,
                                            const std::string& journalDir, std::optional<int> flowUnit) {
    StartResult result;
    const PelkUSB::TransferBuffer* version = usb.ReadFirmwareVersion();
    const std::uint16_t word = version ? DecodeFirmwareVersion(*version).value_or(0) : 0;
    settings.firmwareVersion = word;

    std::vector<std::uint8_t> raw(SettingsBlockLength(word));
    std::optional<SettingsBlock> block;
    if (usb.ReadMemory(0, raw.size(), raw.data())) block = DecodeSettingsBlock(raw);
    if (!block) {
        result.status = StartStatus::NoMeter;
        return result;
    }
    settings = ApplySettingsBlock(settings, word, *block);
    result.settingsApplied = true;

    const int intervalMs = SampleRateCodeToMs(block->sampleRateCode);
    settings.metricUnits = block->MetricUnits() ? 1 : 0;
    settings.pressureUnit = block->pressureUnit;

    if (!usb.SetLogging(true)) {
        result.status = StartStatus::LoggingRefused;
        return result;
    }

    Storage record(LiveRecordDateTimeText(now), intervalMs, settings.metricUnits, 0,
                   flowUnit.value_or(settings.flowUnit), 1);
    record.SetCalibration(block->pressureZero, block->pressureScale, block->pressureFineScale,
                          block->pressureUnit);
    record.SetTitle(wxString::Format(L"Uživo %d", recordNumber));
    if (word == kLongSettingsFirmware) {
        settings.serialNumber = block->serialNumber;
        record.SetSerialNumber(block->serialNumber);
    }

    active = true;
    samplesAdded = 0;
    elapsed = 0;
    recordDateTime = record.GetDateTimeText();
    journal.reset();
    journalBroken = false;
    if (!journalDir.empty()) {
        wxString error;
        journal = LiveJournal::Create(journalDir, record, &error);
        if (!journal) result.journalError = kLiveJournalFailedText + ": " + error;
    }

    result.status = StartStatus::Started;
    result.timerMs = std::max(intervalMs, 1000);
    result.record = std::move(record);
    return result;
}

LiveSession::TickResult LiveSession::Tick(Storage& record) {
    TickResult result;
    const PelkUSB::TransferBuffer* reply = usb.ReadLiveSamples();
    if (reply == nullptr) return result;
    result.ok = true;
    const std::vector<RawSample> samples = DecodeLiveReply(*reply);
    std::vector<JournalSample> lines;
    lines.reserve(samples.size());
    for (const RawSample& s : samples) {
        record.AddRawSample(s.flow, s.pressure);
        lines.push_back({s.flow, s.pressure});
    }
    result.added = static_cast<int>(samples.size());
    samplesAdded += result.added;
    if (record.SampleCount() > 0) elapsed = record.GetTimes().back();

    if (journal && !journalBroken && !journal->Append(lines)) {
        // Recording goes on in memory; say so once. The file keeps what it
        // has (a crash can still restore that much) and goes at the stop.
        result.journalError = kLiveJournalFailedText + ": " + journal->ErrorText();
        journalBroken = true;
    }
    return result;
}

bool LiveSession::Stop() {
    active = false;
    if (!usb.SetLogging(false)) return false;
    usb.ReadLiveSamples(); // samples after the last tick are not taken
    return true;
}

void LiveSession::RemoveJournal() {
    if (journal) journal->Remove();
    journal.reset();
}

bool LiveSession::IsLiveRecord(const Storage& record) const {
    return active && record.GetDateTimeText() == recordDateTime && record.GetRawSampleCount() == samplesAdded;
}
