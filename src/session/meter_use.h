#pragma once
#include "session/work_session.h"

// One workflow's hold on the meter: takes the meter's lock unless the session
// holds it already (a live recording), and lets it go at the end unless a live
// recording now keeps it. A meter that cannot be found is not locked: the
// workflow fails its own way then. Taken after the workflow's questions that
// need no meter, so that a cancelled workflow touches nothing.
class WorkSession::MeterUse {
public:
    explicit MeterUse(WorkSession& session) : session(session) {
        if (session.meterLock) return;
        const std::string key = PelkUSB::LocateMeter();
        if (key.empty()) return;
        MeterLock::Status status = MeterLock::Status::Unused;
        session.meterLock = MeterLock::Take(key, status);
        busy = status == MeterLock::Status::Busy;
        taken = session.meterLock != nullptr;
    }
    ~MeterUse() {
        if (taken && !session.liveSession.Active()) session.meterLock.reset();
    }
    MeterUse(const MeterUse&) = delete;
    MeterUse& operator=(const MeterUse&) = delete;

    // Another program holds the meter: the workflow must not touch it.
    bool Busy() const { return busy; }

private:
    WorkSession& session;
    bool taken = false;
    bool busy = false;
};
