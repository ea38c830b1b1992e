#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "sim/meter/simulated_meter.h"

// Puts a SimulatedMeter on a umockdev testbed as /dev/bus/usb/001/NNN, so
// that a program started with the umockdev preload library (and this
// process's UMOCKDEV_DIR) finds it through the real libusb-0.1: the device
// node answers read() with the descriptors and the usbdevfs ioctls
// (CONNECTINFO, CONTROL) from the model.
class UmockdevMeter {
public:
    // trace may be null; the meter must outlive this object.
    UmockdevMeter(SimulatedMeter& meter, std::FILE* trace);
    ~UmockdevMeter();
    UmockdevMeter(const UmockdevMeter&) = delete;
    UmockdevMeter& operator=(const UmockdevMeter&) = delete;

    bool Start(std::string* error);
    // Applies scripted unplugging and replugging; call it now and then.
    void Poll();
    // Waits up to timeoutMs for clients still open to be seen closing, so
    // that the trace ends complete.
    void Drain(int timeoutMs);
    // The node path of the meter as plugged now ("" while unplugged).
    std::string DeviceNode();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};
