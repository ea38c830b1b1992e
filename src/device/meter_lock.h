#pragma once
#include <memory>
#include <string>

// One program at a time on a meter: a lock that every meter workflow of the
// window and pmxflow-cli takes, keyed by the meter's place on the bus. It is
// shared by every user of the machine (sudo included) and the system drops it
// when the program ends, however it ends. PMX_METER_LOCK_DIR points it at
// another folder (tests).
class MeterLock {
public:
    enum class Status {
        Held,   // ours until the object goes
        Busy,   // another program holds it
        Unused, // no lock could be made here: the work goes on without one
    };
    // key: the meter's bus and address (PelkUSB::DeviceKey).
    static std::unique_ptr<MeterLock> Take(const std::string& key, Status& status);
    ~MeterLock();
    MeterLock(const MeterLock&) = delete;
    MeterLock& operator=(const MeterLock&) = delete;

private:
    MeterLock() = default;
#ifdef _WIN32
    void* mutex = nullptr;
#else
    int fd = -1;
#endif
};
