// The meter lock on Windows: a named mutex in the global namespace, seen by
// every session of the machine; the system releases it when the process ends.
#include "device/meter_lock.h"

#include <cstdlib>
#include <windows.h>

std::unique_ptr<MeterLock> MeterLock::Take(const std::string& key, Status& status) {
    status = Status::Unused;
    std::string name = "Global\\pmxflow-meter-" + key;
    if (const char* dir = std::getenv("PMX_METER_LOCK_DIR"); dir != nullptr && *dir != '\0') {
        // A test's own namespace: the folder's characters that a name allows.
        name += "-";
        for (const char* c = dir; *c != '\0'; ++c)
            if ((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')) name += *c;
    }
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) return nullptr;
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        status = waited == WAIT_TIMEOUT ? Status::Busy : Status::Unused;
        CloseHandle(mutex);
        return nullptr;
    }
    std::unique_ptr<MeterLock> lock(new MeterLock);
    lock->mutex = mutex;
    status = Status::Held;
    return lock;
}

MeterLock::~MeterLock() {
    if (mutex != nullptr) {
        ReleaseMutex(static_cast<HANDLE>(mutex));
        CloseHandle(static_cast<HANDLE>(mutex));
    }
}
