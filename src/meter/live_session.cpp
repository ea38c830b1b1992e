#include "meter/live_session.h"

#include <algorithm>
#include <vector>

#include "device/device_conversions.h"
#include "device/device_replies.h"
#include "device/settings_block.h"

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
    droppedReplies = lostReads = failedInARow = lastStopAdded = silentMs = 0;
    this->intervalMs = intervalMs;
    elapsed = 0;
    recordDateTime = record.GetDateTimeText();
    journal.reset();
    journalBroken = false;
    if (!journalDir.empty()) {
        wxString error;
        journal = LiveJournal::Create(journalDir, record, &error);
        if (!journal) result.journalProblem = error.empty() ? wxString("?") : error;
    }

    result.status = StartStatus::Started;
    result.timerMs = std::max(intervalMs, 1000);
    result.record = std::move(record);
    return result;
}

LiveSession::TickResult LiveSession::Tick(Storage& record, int tickMs) {
    TickResult result;
    const PelkUSB::TransferBuffer* reply = usb.ReadLiveSamples();
    // A slow reply is tried again at once, with the same timeout; a meter
    // that is gone from the bus is not.
    if (reply == nullptr && !usb.LiveReadFoundNoMeter()) reply = usb.ReadLiveSamples();
    if (reply == nullptr) {
        if (usb.LiveReadFoundNoMeter()) return result;
        ++lostReads;
        result.readLost = true;
        result.ok = ++failedInARow < kFailedReadsLost;
        return result;
    }
    if (LiveReplyGarbled(*reply)) {
        // Garbage decodes to impossible flows; a meter that sends nothing
        // else is as good as lost.
        ++droppedReplies;
        result.dropped = true;
        result.firstDrop = droppedReplies == 1;
        result.ok = ++failedInARow < kFailedReadsLost;
        return result;
    }
    failedInARow = 0;
    result.ok = true;
    Append(record, DecodeLiveReply(*reply), result);
    // Empty replies are "nothing yet" only for a while: a meter whose logging
    // was ended (its button, full memory, another program) answers empty.
    silentMs = result.added > 0 ? 0 : silentMs + tickMs;
    if (silentMs > kSilentIntervals * std::max(intervalMs, 1)) {
        result.ok = false;
        result.notLogging = true;
    }
    return result;
}

void LiveSession::Append(Storage& record, const std::vector<RawSample>& samples, TickResult& result) {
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
        result.journalProblem = journal->ErrorText();
        if (result.journalProblem.empty()) result.journalProblem = "?";
        journalBroken = true;
    }
}

bool LiveSession::Stop(Storage* record) {
    active = false;
    lastStopAdded = 0;
    if (!usb.SetLogging(false)) return false;
    // What the meter logged since the last tick (the last sample of a timed
    // recording among it) belongs to the recording.
    const PelkUSB::TransferBuffer* reply = usb.ReadLiveSamples();
    if (record != nullptr && reply != nullptr && !LiveReplyGarbled(*reply)) {
        TickResult ignored;
        Append(*record, DecodeLiveReply(*reply), ignored);
        lastStopAdded = ignored.added;
    }
    return true;
}

void LiveSession::RemoveJournal() {
    if (journal) journal->Remove();
    journal.reset();
}

bool LiveSession::IsLiveRecord(const Storage& record) const {
    return active && record.GetDateTimeText() == recordDateTime && record.GetRawSampleCount() == samplesAdded;
}
