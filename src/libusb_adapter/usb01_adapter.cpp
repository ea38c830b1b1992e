// The seven libusb-0.1 calls on libusb-1.0, so that PelkUSB speaks to the
// meter unchanged where only libusb-1.0 reaches it (Windows, WinUSB).
#include <usb.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "libusb_adapter/libusb1_backend.h"

// What the program holds as an open device: made by usb_open, deleted by usb_close.
struct usb_dev_handle {
    libusb_device_handle* handle = nullptr;
};

namespace {

// Everything listed so far. libusb-0.1 hands out pointers into its lists and
// the program compares them after later searches, so a device record that
// is still attached stays the same record, and a record of a device that has
// gone is kept (unlisted) until the end, never reused for another device.
struct Listing {
    // Null until the first call through Backend(), which then picks the real library.
    const Libusb1Backend* backend = nullptr;
    libusb_context* context = nullptr;
    bool initialised = false;
    // Held by pointer so that a record keeps its address when the vector grows; the program and
    // the next and prev links point straight at it. The vector is in order of discovery, the links
    // give the order the program sees.
    std::vector<std::unique_ptr<usb_bus>> busses;
    std::vector<std::unique_ptr<usb_device>> devices; // listed and gone alike

    const Libusb1Backend& Backend() {
        if (backend == nullptr) backend = &RealLibusb1Backend();
        return *backend;
    }

    // Gives back the reference of each record that still has a device, then frees the records, so
    // pointers handed out earlier are no longer valid. It must run while backend is still the one
    // the references came from.
    void Forget() {
        for (auto& device : devices) {
            if (device->dev != nullptr && backend != nullptr)
                backend->unrefDevice(static_cast<libusb_device*>(device->dev));
            device->dev = nullptr;
        }
        devices.clear();
        busses.clear();
    }

    ~Listing() { Forget(); }

    // Finds a bus by number or, with create, makes and links it; added, when given, counts only
    // new ones. With busses 1 and 4 listed, number 2 finds bus 1 as the nearest lower one and goes
    // in between.
    usb_bus* BusNumbered(std::uint8_t number, bool create, int* added) {
        for (auto& bus : busses)
            if (bus->location == number) return bus.get();
        if (!create) return nullptr;
        auto bus = std::make_unique<usb_bus>();
        // Clears the links and the name buffer of this plain C struct.
        std::memset(bus.get(), 0, sizeof(usb_bus));
        std::snprintf(bus->dirname, sizeof bus->dirname, "%03u", static_cast<unsigned>(number));
        bus->location = number;
        // Kept in bus-number order, as libusb-0.1 lists them.
        usb_bus* after = nullptr;
        for (auto& other : busses)
            if (other->location < number && (after == nullptr || other->location > after->location))
                after = other.get();
        // Looked up before the new bus joins the vector, as that one has no prev yet either and
        // could be taken for the head.
        usb_bus* first = busses.empty() ? nullptr : Head();
        if (after == nullptr) {
            bus->next = first;
            if (first != nullptr) first->prev = bus.get();
        } else {
            bus->next = after->next;
            bus->prev = after;
            if (after->next != nullptr) after->next->prev = bus.get();
            after->next = bus.get();
        }
        busses.push_back(std::move(bus));
        if (added != nullptr) ++*added;
        // The local pointer has been moved from, so the bus is read back from the vector.
        return busses.back().get();
    }

    // The head is the bus with no prev; the first in the vector may be any bus, as that is in
    // order of discovery.
    usb_bus* Head() {
        for (auto& bus : busses)
            if (bus->prev == nullptr) return bus.get();
        return nullptr;
    }

    // The attached devices, or none when the list cannot be read.
    std::vector<libusb_device*> Attached() {
        std::vector<libusb_device*> attached;
        // Before a successful usb_init there is no context to ask, so nothing counts as attached.
        if (!initialised) return attached;
        libusb_device** list = nullptr;
        const ssize_t count = Backend().getDeviceList(context, &list);
        if (count < 0 || list == nullptr) return attached;
        // Each device gets a reference of its own before the list is freed, since freeing with 1
        // drops the list's references. The caller must give each one back or keep it in a record.
        for (ssize_t i = 0; i < count && list[i] != nullptr; ++i)
            attached.push_back(Backend().refDevice(list[i]));
        Backend().freeDeviceList(list, 1);
        return attached;
    }
};

Listing& TheListing() {
    // Made on first use, so the calls do not depend on the order in which static objects are
    // built.
    static Listing listing;
    return listing;
}

// Closes the gap between the neighbours and moves the bus's first pointer when this device was the
// first. The bus stays listed even when this leaves it empty.
void Unlink(usb_device* device) {
    usb_bus* bus = device->bus;
    if (device->prev != nullptr) device->prev->next = device->next;
    if (device->next != nullptr) device->next->prev = device->prev;
    if (bus != nullptr && bus->devices == device) bus->devices = device->next;
    device->next = device->prev = nullptr;
}

// Adds at the end, so devices already listed keep their order.
void Append(usb_bus* bus, usb_device* device) {
    device->bus = bus;
    device->next = nullptr;
    device->prev = nullptr;
    if (bus->devices == nullptr) {
        bus->devices = device;
        return;
    }
    usb_device* last = bus->devices;
    while (last->next != nullptr) last = last->next;
    last->next = device;
    device->prev = last;
}

} // namespace

void SetLibusb1Backend(const Libusb1Backend* backend) {
    Listing& listing = TheListing();
    // Before the switch, so that the old backend takes back its own references. Afterwards
    // usb_init has to run again, and a null backend means the real one at the next use.
    listing.Forget();
    listing.backend = backend;
    listing.context = nullptr;
    listing.initialised = false;
}

// For error codes only: 0 would fall to the default and come back as -EIO, as does any code not
// named here.
int Usb01ResultFor(int libusb1Error) {
    switch (libusb1Error) {
    case LIBUSB_ERROR_TIMEOUT:
        return -ETIMEDOUT;
    case LIBUSB_ERROR_NO_DEVICE:
        return -ENODEV;
    case LIBUSB_ERROR_PIPE:
        return -EPIPE;
    case LIBUSB_ERROR_ACCESS:
        return -EACCES;
    case LIBUSB_ERROR_BUSY:
        return -EBUSY;
    case LIBUSB_ERROR_OVERFLOW:
        return -EOVERFLOW;
    case LIBUSB_ERROR_INVALID_PARAM:
        return -EINVAL;
    case LIBUSB_ERROR_NO_MEM:
        return -ENOMEM;
    case LIBUSB_ERROR_NOT_FOUND:
        return -ENOENT;
    case LIBUSB_ERROR_NOT_SUPPORTED:
        return -ENOSYS;
    case LIBUSB_ERROR_INTERRUPTED:
        return -EINTR;
    default:
        return -EIO;
    }
}

extern "C" {

void usb_init(void) {
    Listing& listing = TheListing();
    // A second call after success does nothing; after a failure it tries again.
    if (listing.initialised) return;
    listing.initialised = listing.Backend().init(&listing.context) == 0;
}

// Returns how many busses are new, so a repeated search with nothing changed gives 0. Busses are
// not removed here, even when their devices have gone.
int usb_find_busses(void) {
    Listing& listing = TheListing();
    int added = 0;
    for (libusb_device* device : listing.Attached()) {
        listing.BusNumbered(listing.Backend().getBusNumber(device), true, &added);
        listing.Backend().unrefDevice(device);
    }
    return added;
}

// Returns the number of changes, gone and new together: one device unplugged and another plugged
// in gives 2.
int usb_find_devices(void) {
    Listing& listing = TheListing();
    const Libusb1Backend& backend = listing.Backend();
    std::vector<libusb_device*> attached = listing.Attached();
    int changes = 0;

    // Devices that have gone leave the lists (their records stay valid).
    for (auto& record : listing.devices) {
        // This one had gone in an earlier search and is not counted again.
        if (record->dev == nullptr) continue;
        bool present = false;
        // Comparing pointers is enough: the record's reference keeps the old device object alive,
        // so its address cannot be given to another device meanwhile.
        for (libusb_device* device : attached) present = present || device == record->dev;
        if (present) continue;
        Unlink(record.get());
        backend.unrefDevice(static_cast<libusb_device*>(record->dev));
        // Marks the record as gone: usb_open refuses it, and it can match no device in the loop
        // below.
        record->dev = nullptr;
        ++changes;
    }
    for (libusb_device* device : attached) {
        bool known = false;
        for (auto& record : listing.devices) known = known || record->dev == device;
        if (known) {
            // The record already holds a reference from when it was listed, so the one taken for
            // this search goes back.
            backend.unrefDevice(device);
            continue;
        }
        libusb_device_descriptor descriptor{};
        // A device whose descriptor cannot be read is left out and not counted; the next search
        // tries it again.
        if (backend.getDeviceDescriptor(device, &descriptor) != 0) {
            backend.unrefDevice(device);
            continue;
        }
        auto record = std::make_unique<usb_device>();
        std::memset(record.get(), 0, sizeof(usb_device));
        record->descriptor.bLength = descriptor.bLength;
        record->descriptor.bDescriptorType = descriptor.bDescriptorType;
        record->descriptor.bcdUSB = descriptor.bcdUSB;
        record->descriptor.bDeviceClass = descriptor.bDeviceClass;
        record->descriptor.bDeviceSubClass = descriptor.bDeviceSubClass;
        record->descriptor.bDeviceProtocol = descriptor.bDeviceProtocol;
        record->descriptor.bMaxPacketSize0 = descriptor.bMaxPacketSize0;
        record->descriptor.idVendor = descriptor.idVendor;
        record->descriptor.idProduct = descriptor.idProduct;
        record->descriptor.bcdDevice = descriptor.bcdDevice;
        record->descriptor.iManufacturer = descriptor.iManufacturer;
        record->descriptor.iProduct = descriptor.iProduct;
        record->descriptor.iSerialNumber = descriptor.iSerialNumber;
        record->descriptor.bNumConfigurations = descriptor.bNumConfigurations;
        record->devnum = backend.getDeviceAddress(device);
        std::snprintf(record->filename, sizeof record->filename, "%03u",
                      static_cast<unsigned>(record->devnum));
        record->dev = device; // keeps the reference taken when listed
        // The bus is made here if usb_find_busses has not listed it yet, without being counted.
        // The plain pointer stays valid after the move below, since the record itself does not
        // move.
        Append(listing.BusNumbered(backend.getBusNumber(device), true, nullptr), record.get());
        listing.devices.push_back(std::move(record));
        ++changes;
    }
    return changes;
}

struct usb_bus* usb_get_busses(void) {
    return TheListing().Head();
}

usb_dev_handle* usb_open(struct usb_device* dev) {
    // A record outlives its device, so the program may still pass one whose device has gone; that
    // gives null.
    if (dev == nullptr || dev->dev == nullptr) return nullptr;
    libusb_device_handle* handle = nullptr;
    if (TheListing().Backend().open(static_cast<libusb_device*>(dev->dev), &handle) != 0 || handle == nullptr)
        return nullptr;
    // The caller owns the result and must hand it to usb_close.
    return new usb_dev_handle{handle};
}

int usb_close(usb_dev_handle* dev) {
    if (dev == nullptr) return -EINVAL;
    TheListing().Backend().close(dev->handle);
    delete dev;
    return 0;
}

int usb_control_msg(usb_dev_handle* dev, int requesttype, int request, int value, int index, char* bytes,
                    int size, int timeout) {
    // Checked before the casts below, which would turn a size of 65536 into 0 and a timeout of -1
    // into a huge one. A null bytes is accepted when size is 0.
    if (dev == nullptr || size < 0 || size > 0xFFFF || timeout < 0 || (size > 0 && bytes == nullptr))
        return -EINVAL;
    const int moved = TheListing().Backend().controlTransfer(
        dev->handle, static_cast<std::uint8_t>(requesttype), static_cast<std::uint8_t>(request),
        static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(index),
        reinterpret_cast<unsigned char*>(bytes), static_cast<std::uint16_t>(size),
        static_cast<unsigned int>(timeout));
    // The number of bytes moved, where 0 is a success too, or a negative errno.
    return moved >= 0 ? moved : Usb01ResultFor(moved);
}

} // extern "C"
