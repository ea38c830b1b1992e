// The work session's live recording: start, tick and stop over the meter,
// the live record kept at the top of the records.
#include "presentation/live_texts.h"
#include "session/meter_use.h"
#include "session/work_session.h"

LiveSession::StartResult WorkSession::LiveStart(const wxDateTime& now, std::optional<int> flowUnit) {
    if (liveSession.Active()) return {}; // one recording at a time
    // Held from here to the stop: another program's stop would end this
    // recording's logging.
    const MeterUse use(*this);
    if (use.Busy()) {
        LiveSession::StartResult busy;
        busy.status = LiveSession::StartStatus::MeterBusy;
        return busy;
    }
    LiveSession::StartResult started =
        liveSession.Start(settings, static_cast<int>(records.size()) + 1, now, journalDirectory, flowUnit);
    // Whatever the meter did with a refused start, it must not go on logging.
    if (started.status == LiveSession::StartStatus::LoggingRefused) usb.SetLogging(false);
    if (started.status != LiveSession::StartStatus::Started) return started;
    liveTickMs = started.timerMs;
    InsertAtTop(std::move(*started.record));
    started.record.reset();
    workSaved = false;
    return started;
}

WorkSession::LiveTickResult WorkSession::LiveTick(const wxDateTime& now) {
    LiveTickResult result;
    if (!liveSession.Active()) return result;
    // Index 0 must still be the record being recorded: samples must never go
    // into a record that a delete, an open or a download put there.
    if (records.empty() || !liveSession.IsLiveRecord(records[0])) {
        result.status = LiveTickResult::Status::RecordGone;
        result.stopRefused = !LiveStop().stopped;
        return result;
    }
    const LiveSession::TickResult tick = liveSession.Tick(records[0], liveTickMs);
    result.journalProblem = tick.journalProblem;
    result.firstDrop = tick.firstDrop;
    if (tick.readLost) {
        // Sample times count on no sample being lost: the record says where
        // that may not hold.
        Storage& live = records[0];
        const wxString line = LiveReadLostInformationLine(now, live.GetRawSampleCount());
        live.SetInformation(live.GetInformation().empty() ? line : live.GetInformation() + "\n" + line);
        result.readLostAt = now;
        workSaved = false;
    }
    if (!tick.ok) {
        result.status = tick.notLogging ? LiveTickResult::Status::MeterStoppedLogging
                                        : LiveTickResult::Status::ConnectionLost;
        const LiveStopResult stop = LiveStop();
        result.stopRefused = !stop.stopped;
        result.stopAdded = stop.added;
        return result;
    }
    result.status = LiveTickResult::Status::Recording;
    result.added = tick.added;
    workSaved = false; // the live record is growing
    return result;
}

WorkSession::LiveStopResult WorkSession::LiveStop() {
    LiveStopResult result;
    if (!liveSession.Active()) return result;
    // The samples logged since the last tick go into the live record, when
    // the list still holds it.
    Storage* live = !records.empty() && liveSession.IsLiveRecord(records[0]) ? &records[0] : nullptr;
    result.recordKept = live != nullptr;
    result.stopped = liveSession.Stop(live);
    if (result.stopped && live == nullptr) {
        // The user deleted the live record: nothing is left to restore.
        liveSession.RemoveJournal();
    } else if (std::unique_ptr<LiveJournal> journal = liveSession.TakeJournal()) {
        // The recording lives only in memory until it is saved: its journal
        // stays until then, marked as stopped.
        if (result.stopped) journal->MarkStopped();
        keptJournals.push_back(std::move(journal));
    }
    if (result.stopped && live != nullptr) {
        result.added = liveSession.StopAdded();
        if (result.added > 0) workSaved = false;
    }
    meterLock.reset(); // other programs may use the meter again
    return result;
}
