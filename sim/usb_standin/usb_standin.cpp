// libusb-0.1 functions over the simulated busses of standin::Bus.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <usb.h>

#include "sim/meter/trace_format.h"
#include "sim/usb_standin/standin_bus.h"

// A handle keeps the id and device number from the moment of usb_open and no pointer to the
// Device, since the vector holding the devices may move its elements when another one is attached.
struct usb_dev_handle {
    int device;
    int devnum;
};

struct usb_bus* usb_busses = nullptr;

namespace {
struct Device {
    int id = 0;
    int bus = 0;
    // Null for a device from AttachOther, which counts as present at all times.
    SimulatedMeter* meter = nullptr;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // PlugCount of the meter when devnum was handed out; a difference means it was replugged
    // since.
    unsigned seenPlugCount = 0;
    int devnum = 0;
};

struct State {
    std::vector<Device> devices;
    std::unordered_map<int, int> nextDevnum;                                   // per bus
    // The number kept here is the one the device had when it was listed, so a record from before a
    // replug no longer matches.
    std::unordered_map<const struct usb_device*, std::pair<int, int>> records; // record -> device id, devnum
};

State& S() {
    static State state;
    return state;
}

// The pointer holds until the next Attach or Reset, which both change the vector.
Device* Find(int id) {
    for (Device& d : S().devices)
        if (d.id == id) return &d;
    return nullptr;
}

// Plugged() applies scripted plugging, so this has to run before CurrentDevnum: a replug that is
// due must be counted before PlugCount is compared.
bool Present(Device& d) { return d.meter == nullptr || d.meter->Plugged(); }

// Hands out a new number on the first call after a replug. Several replugs between two calls use
// up one number: a meter at 2, with 3 next, is at 3 after two of them.
int CurrentDevnum(Device& d) {
    if (d.meter != nullptr && d.meter->PlugCount() != d.seenPlugCount) {
        d.seenPlugCount = d.meter->PlugCount();
        d.devnum = S().nextDevnum[d.bus]++;
    }
    return d.devnum;
}

int Attach(int busNumber, SimulatedMeter* meter, std::uint16_t vendorId, std::uint16_t productId) {
    State& s = S();
    Device d;
    // Devices leave the vector only all together, in Reset, so an id stays unique until then and 0
    // remains free for events without a device.
    d.id = static_cast<int>(s.devices.size()) + 1;
    d.bus = busNumber;
    d.meter = meter;
    d.vendorId = vendorId;
    d.productId = productId;
    // Replugs from before the attachment must not count, or the first CurrentDevnum would use up a
    // second number.
    d.seenPlugCount = meter ? meter->PlugCount() : 0;
    if (!s.nextDevnum.count(busNumber)) s.nextDevnum[busNumber] = 2; // 1 is the root hub
    d.devnum = s.nextDevnum[busNumber]++;
    s.devices.push_back(d);
    return d.id;
}

void FreeDevices(usb_bus* bus) {
    for (struct usb_device* dev = bus->devices; dev != nullptr;) {
        struct usb_device* next = dev->next;
        // The entry has to go with the record, because a later usb_device may be allocated at the
        // same address and would find the old entry.
        S().records.erase(dev);
        delete dev;
        dev = next;
    }
    bus->devices = nullptr;
}
} // namespace

namespace standin {

Bus& Bus::Get() {
    static Bus bus;
    return bus;
}

// Bus and device pointers the caller still holds are dead after this. The list is freed before the
// state is replaced because FreeDevices works on the records in it. Ids and device numbers start
// over.
void Bus::Reset() {
    for (usb_bus* bus = usb_busses; bus != nullptr;) {
        usb_bus* next = bus->next;
        FreeDevices(bus);
        delete bus;
        bus = next;
    }
    usb_busses = nullptr;
    S() = State{};
    events.clear();
    recording = true;
}

int Bus::AttachMeter(int busNumber, SimulatedMeter& meter) {
    return Attach(busNumber, &meter, 0x04D8, 0xFFFD);
}

int Bus::AttachOther(int busNumber, std::uint16_t vendorId, std::uint16_t productId) {
    return Attach(busNumber, nullptr, vendorId, productId);
}

std::string Bus::Trace() const {
    std::string text;
    for (const BusEvent& e : events) {
        switch (e.kind) {
        case BusEvent::Open:
            text += "open\n";
            break;
        case BusEvent::OpenFailed:
            text += "open failed\n";
            break;
        case BusEvent::Close:
            text += "close\n";
            break;
        case BusEvent::Control:
            text += TraceControl(e.setup, e.result) + "\n";
            break;
        }
    }
    return text;
}

} // namespace standin

extern "C" {

void usb_init(void) {}

void usb_set_debug(int) {}

// Adds a record for each bus number that has a device but no record yet, and returns how many were
// added. Existing records are kept, so a second call with nothing new attached returns 0.
int usb_find_busses(void) {
    std::vector<usb_bus*> busses;
    for (usb_bus* bus = usb_busses; bus != nullptr; bus = bus->next) busses.push_back(bus);
    int changes = 0;
    for (const Device& d : S().devices) {
        const auto n = static_cast<std::uint32_t>(d.bus);
        if (std::any_of(busses.begin(), busses.end(), [n](const usb_bus* b) { return b->location == n; }))
            continue;
        auto* bus = new usb_bus{};
        std::snprintf(bus->dirname, sizeof bus->dirname, "%03u", n);
        bus->location = n;
        busses.push_back(bus);
        ++changes;
    }
    // New busses were appended in attach order, so the list is sorted and linked afresh: busses 5
    // and 2, attached in that order, read 002, 005.
    std::sort(busses.begin(), busses.end(),
              [](const usb_bus* a, const usb_bus* b) { return a->location < b->location; });
    usb_busses = busses.empty() ? nullptr : busses.front();
    for (std::size_t i = 0; i < busses.size(); ++i) {
        busses[i]->prev = i > 0 ? busses[i - 1] : nullptr;
        busses[i]->next = i + 1 < busses.size() ? busses[i + 1] : nullptr;
    }
    return changes;
}

// Returns records freed plus records added. A replugged meter counts as 2: its id still matches
// but its number does not, so the old record goes and a new one comes. Only busses already listed
// by usb_find_busses are searched.
int usb_find_devices(void) {
    State& s = S();
    int changes = 0;
    for (usb_bus* bus = usb_busses; bus != nullptr; bus = bus->next) {
        std::vector<std::pair<int, int>> wanted; // id, devnum
        for (Device& d : s.devices)
            if (d.bus == static_cast<int>(bus->location) && Present(d))
                wanted.emplace_back(d.id, CurrentDevnum(d));
        // Records of devices that are gone are freed, as libusb-0.1 does.
        struct usb_device** link = &bus->devices;
        // link is the pointer that leads to dev, so the first record and a later one are unlinked
        // the same way.
        while (*link != nullptr) {
            struct usb_device* dev = *link;
            if (std::find(wanted.begin(), wanted.end(), s.records[dev]) == wanted.end()) {
                *link = dev->next;
                if (dev->next) dev->next->prev = dev->prev;
                s.records.erase(dev);
                delete dev;
                ++changes;
            } else {
                link = &dev->next;
            }
        }
        for (const auto& w : wanted) {
            bool listed = false;
            // After the walk this is the tail, or null for an empty list, and a new record is
            // linked behind it.
            struct usb_device* last = nullptr;
            for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next) {
                listed = listed || s.records[dev] == w;
                last = dev;
            }
            if (listed) continue;
            const Device& d = *Find(w.first);
            using UsbDevice = struct usb_device;
            auto* dev = new UsbDevice{};
            std::snprintf(dev->filename, sizeof dev->filename, "%03d", w.second);
            dev->bus = bus;
            dev->devnum = static_cast<std::uint8_t>(w.second);
            dev->descriptor.bLength = 18;
            dev->descriptor.bDescriptorType = 1;
            dev->descriptor.bcdUSB = 0x0200;
            dev->descriptor.bMaxPacketSize0 = 8;
            dev->descriptor.idVendor = d.vendorId;
            dev->descriptor.idProduct = d.productId;
            dev->descriptor.bNumConfigurations = 1;
            dev->prev = last;
            if (last)
                last->next = dev;
            else
                bus->devices = dev;
            s.records[dev] = w;
            ++changes;
        }
    }
    return changes;
}

struct usb_bus* usb_get_busses(void) {
    return usb_busses;
}

// Gives null for an unknown record, an absent device or a record from before a replug; the caller
// then has to search again for a record that opens.
usb_dev_handle* usb_open(struct usb_device* dev) {
    standin::Bus& bus = standin::Bus::Get();
    const auto record = S().records.find(dev);
    Device* d = record == S().records.end() ? nullptr : Find(record->second.first);
    if (d == nullptr || !Present(*d) || CurrentDevnum(*d) != record->second.second) {
        bus.Record({standin::BusEvent::OpenFailed, d ? d->id : 0, {}, -ENOENT});
        return nullptr;
    }
    bus.Record({standin::BusEvent::Open, d->id, {}, 0});
    return new usb_dev_handle{d->id, record->second.second};
}

// A null handle is refused without an event. Any other is freed here and must not be used again.
int usb_close(usb_dev_handle* handle) {
    if (handle == nullptr) return -EINVAL;
    standin::Bus::Get().Record({standin::BusEvent::Close, handle->device, {}, 0});
    delete handle;
    return 0;
}

int usb_control_msg(usb_dev_handle* handle, int requesttype, int request, int value, int index, char* bytes,
                    int size, int timeout) {
    // The values are narrowed before size is checked, so a refused size appears cut in the event:
    // 0x10000 is recorded as length 0 with -EINVAL.
    const ControlSetup setup{static_cast<std::uint8_t>(requesttype), static_cast<std::uint8_t>(request),
                             static_cast<std::uint16_t>(value),      static_cast<std::uint16_t>(index),
                             static_cast<std::uint16_t>(size),       static_cast<std::uint32_t>(timeout)};
    int result = -EINVAL;
    Device* d = handle ? Find(handle->device) : nullptr;
    if (d != nullptr && size >= 0 && size <= 0xFFFF && (size == 0 || bytes != nullptr)) {
        // A handle opened before a replug keeps failing even when the meter is back, since its
        // number is no longer the current one.
        if (!Present(*d) || CurrentDevnum(*d) != handle->devnum)
            result = -ENODEV;
        else if (d->meter == nullptr)
            result = -EPIPE;
        else
            result = d->meter->Control(setup, reinterpret_cast<std::uint8_t*>(bytes));
    }
    standin::Bus::Get().Record({standin::BusEvent::Control, d ? d->id : 0, setup, result});
    return result;
}

} // extern "C"
