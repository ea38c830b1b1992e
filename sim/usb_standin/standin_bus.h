#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/meter/simulated_meter.h"

// The libusb-0.1 stand-in: the library functions the program uses
// (usb_init, usb_find_busses, usb_find_devices, usb_get_busses, usb_open,
// usb_close, usb_control_msg) over simulated busses, linked into unit tests
// in place of -lusb. Tests put devices on the busses here and read back every
// operation seen.
//
// Busses are listed by bus number, devices on a bus in the order they were
// attached. Like libusb-0.1, a search frees the record of a device that has
// gone, and a replugged meter comes back under a new device number.
namespace standin {

struct BusEvent {
    enum Kind : std::uint8_t { Open, OpenFailed, Close, Control };
    Kind kind = Open;
    int device = 0; // id from Attach...
    ControlSetup setup;
    int result = 0;
};

class Bus {
public:
    static Bus& Get();

    // Removes every device and busses record, clears the events.
    void Reset();
    // Puts a meter on bus `busNumber` (1 to 127); the meter is not owned and
    // must outlive the stand-in's use of it. Returns the device id.
    int AttachMeter(int busNumber, SimulatedMeter& meter);
    // Some other device: open works, every control transfer stalls.
    int AttachOther(int busNumber, std::uint16_t vendorId, std::uint16_t productId);

    const std::vector<BusEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    // The events in trace form, one line each ending in '\n'; a failed open
    // shows as "open failed".
    std::string Trace() const;

    // Recording costs one push_back per operation; benchmarks may turn it off.
    void SetRecording(bool on) { recording = on; }
    void Record(const BusEvent& e) {
        if (recording) events.push_back(e);
    }

private:
    Bus() = default;
    std::vector<BusEvent> events;
    bool recording = true;
};

} // namespace standin
