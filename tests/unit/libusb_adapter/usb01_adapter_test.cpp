// The libusb-0.1 calls on a simulated libusb-1.0 bus: what PelkUSB relies on
// (lists it can walk and compare across searches, handles, transfer results).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <usb.h>

#include "libusb_adapter/libusb1_backend.h"

namespace {

// A device owned by the fixture. refs counts the references the adapter holds and frees nothing;
// clearing attached hides the device from later lists, as unplugging would.
struct FakeDevice {
    std::uint8_t bus;
    std::uint8_t address;
    std::uint16_t vendor;
    std::uint16_t product;
    bool attached = true;
    int refs = 0;
};

struct FakeHandle {
    FakeDevice* device;
};

// The arguments of one control transfer, kept so that tests can see what reached libusb-1.0.
struct Transfer {
    std::uint8_t requestType, request;
    std::uint16_t value, index, length;
    unsigned timeout;
};

struct FakeBus {
    std::vector<FakeDevice*> devices;
    int initResult = 0;
    int openResult = 0;
    int transferResult = 0; // < 0: the error; otherwise the bytes moved
    std::vector<Transfer> transfers;
    int openHandles = 0;
};

// The backend functions capture nothing, so they find the current test's bus through this pointer,
// which SetUp() sets and TearDown() clears.
FakeBus* bus = nullptr;

// libusb_device is opaque to its users, so a fake can travel as one as long as every function that
// receives it belongs to the fake backend.
libusb_device* AsDevice(FakeDevice* d) { return reinterpret_cast<libusb_device*>(d); }
FakeDevice* AsFake(libusb_device* d) { return reinterpret_cast<FakeDevice*>(d); }

// The entries are matched to the members of Libusb1Backend by position, so their order must follow
// that declaration.
const Libusb1Backend kFakeBackend{
    [](libusb_context** context) {
        *context = nullptr;
        return bus->initResult;
    },
    [](libusb_context*, libusb_device*** list) -> ssize_t {
        // Keeps the contract of libusb_get_device_list(): each listed device gains a reference,
        // the array ends in a null pointer, and the count returned leaves that terminator out.
        std::vector<libusb_device*> attached;
        for (FakeDevice* d : bus->devices)
            if (d->attached) {
                ++d->refs;
                attached.push_back(AsDevice(d));
            }
        auto* out = new libusb_device*[attached.size() + 1];
        for (std::size_t i = 0; i < attached.size(); ++i) out[i] = attached[i];
        out[attached.size()] = nullptr;
        *list = out;
        return static_cast<ssize_t>(attached.size());
    },
    [](libusb_device** list, int unref) {
        // The array is freed either way; the references go back only when unref is set, so a
        // caller that passes 0 must drop them one by one.
        for (libusb_device** d = list; *d != nullptr; ++d)
            if (unref) --AsFake(*d)->refs;
        delete[] list;
    },
    [](libusb_device* d) {
        ++AsFake(d)->refs;
        return d;
    },
    [](libusb_device* d) { --AsFake(d)->refs; },
    [](libusb_device* d, libusb_device_descriptor* descriptor) {
        std::memset(descriptor, 0, sizeof *descriptor);
        descriptor->idVendor = AsFake(d)->vendor;
        descriptor->idProduct = AsFake(d)->product;
        return 0;
    },
    [](libusb_device* d) { return AsFake(d)->bus; },
    [](libusb_device* d) { return AsFake(d)->address; },
    [](libusb_device* d, libusb_device_handle** handle) {
        if (bus->openResult != 0) return bus->openResult;
        ++bus->openHandles;
        *handle = reinterpret_cast<libusb_device_handle*>(new FakeHandle{AsFake(d)});
        return 0;
    },
    [](libusb_device_handle* handle) {
        --bus->openHandles;
        delete reinterpret_cast<FakeHandle*>(handle);
    },
    [](libusb_device_handle*, std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
       std::uint16_t index, unsigned char* data, std::uint16_t length, unsigned timeout) {
        // Recorded before the result is returned, so failed transfers count too and a refused call
        // shows as no new entry.
        bus->transfers.push_back({requestType, request, value, index, length, timeout});
        if (bus->transferResult > 0 && data != nullptr) std::memset(data, 0xAB, length);
        return bus->transferResult;
    },
};

class Usb01Adapter : public ::testing::Test {
protected:
    FakeDevice hub{1, 1, 0x1D6B, 0x0002};
    FakeDevice meter{2, 7, 0x04D8, 0xFFFD};
    FakeDevice mouse{1, 3, 0x046D, 0xC077};
    FakeBus fake;

    void SetUp() override {
        // The meter on bus 2 comes first, so a bus list in ascending order cannot come from just
        // copying the device order.
        fake.devices = {&meter, &hub, &mouse};
        bus = &fake;
        SetLibusb1Backend(&kFakeBackend);
    }
    void TearDown() override {
        SetLibusb1Backend(&kFakeBackend); // forgets the lists, returning every reference
        // Holds only after the lists have been dropped above; a sum other than zero is a reference
        // the adapter took and did not return.
        EXPECT_EQ(hub.refs + meter.refs + mouse.refs, 0);
        EXPECT_EQ(fake.openHandles, 0);
        bus = nullptr;
    }

    // The libusb-0.1 order: initialise, find the busses, then the devices on them.
    static void Search() {
        usb_init();
        usb_find_busses();
        usb_find_devices();
    }
    static usb_device* Find(std::uint16_t vendor, std::uint16_t product) {
        for (usb_bus* b = usb_get_busses(); b != nullptr; b = b->next)
            for (usb_device* d = b->devices; d != nullptr; d = d->next)
                if (d->descriptor.idVendor == vendor && d->descriptor.idProduct == product) return d;
        return nullptr;
    }
};

TEST_F(Usb01Adapter, ListsBussesInOrderWithTheirDevices) {
    Search();
    usb_bus* first = usb_get_busses();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->location, 1u);
    EXPECT_STREQ(first->dirname, "001");
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->location, 2u);
    EXPECT_EQ(first->next->next, nullptr);
    int onFirst = 0;
    for (usb_device* d = first->devices; d != nullptr; d = d->next) {
        EXPECT_EQ(d->bus, first);
        ++onFirst;
    }
    EXPECT_EQ(onFirst, 2);
    usb_device* found = Find(0x04D8, 0xFFFD);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->bus, first->next);
    EXPECT_EQ(found->devnum, 7);
}

// PelkUSB compares records between searches, so a pointer has to mean the same device while it is
// attached. usb_find_devices() returns the number of changes: 0 when nothing moved, 1 for the
// unplug and 1 for the return.
TEST_F(Usb01Adapter, RecordsStayTheSameWhileAttachedAndAreNeverReusedOnceGone) {
    Search();
    usb_device* before = Find(0x04D8, 0xFFFD);
    EXPECT_EQ(usb_find_devices(), 0); // nothing changed
    EXPECT_EQ(Find(0x04D8, 0xFFFD), before);

    meter.attached = false;
    EXPECT_EQ(usb_find_devices(), 1);
    EXPECT_EQ(Find(0x04D8, 0xFFFD), nullptr);
    EXPECT_EQ(meter.refs, 0);
    EXPECT_EQ(usb_open(before), nullptr); // a record of a device that has gone opens nothing

    meter.attached = true;
    EXPECT_EQ(usb_find_devices(), 1);
    usb_device* after = Find(0x04D8, 0xFFFD);
    ASSERT_NE(after, nullptr);
    // The old record must not share its address with the new one, or a caller still holding it
    // would take the replugged device for the one it knew.
    EXPECT_NE(after, before);
}

TEST_F(Usb01Adapter, NoBusWhenLibusbCannotStart) {
    fake.initResult = LIBUSB_ERROR_OTHER;
    Search();
    EXPECT_EQ(usb_get_busses(), nullptr);
}

TEST_F(Usb01Adapter, ControlTransferPassesTheRequestAndReturnsTheBytesMoved) {
    Search();
    usb_dev_handle* handle = usb_open(Find(0x04D8, 0xFFFD));
    ASSERT_NE(handle, nullptr);
    char buffer[128] = {};
    fake.transferResult = 128;
    EXPECT_EQ(usb_control_msg(handle, 0xC0, 0x23, 0x0000, 0x8000, buffer, 128, 1000), 128);
    ASSERT_EQ(fake.transfers.size(), 1u);
    const Transfer& t = fake.transfers[0];
    EXPECT_EQ(t.requestType, 0xC0);
    EXPECT_EQ(t.request, 0x23);
    EXPECT_EQ(t.value, 0x0000);
    EXPECT_EQ(t.index, 0x8000);
    EXPECT_EQ(t.length, 128);
    EXPECT_EQ(t.timeout, 1000u);
    // Plain char may be signed, and 0xAB would then compare as -85.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xAB);
    EXPECT_EQ(usb_close(handle), 0);
}

TEST_F(Usb01Adapter, FailuresAreNegativeAsLibusb01ReportsThem) {
    Search();
    usb_dev_handle* handle = usb_open(Find(0x04D8, 0xFFFD));
    ASSERT_NE(handle, nullptr);
    char buffer[8] = {};
    // libusb-1.0 has its own small negative codes, while libusb-0.1 callers expect negated errno
    // values. LIBUSB_ERROR_OTHER has no errno of its own and becomes -EIO.
    const struct {
        int libusb1;
        int expected;
    } cases[] = {
        {LIBUSB_ERROR_TIMEOUT, -ETIMEDOUT}, {LIBUSB_ERROR_NO_DEVICE, -ENODEV},
        {LIBUSB_ERROR_PIPE, -EPIPE},        {LIBUSB_ERROR_IO, -EIO},
        {LIBUSB_ERROR_ACCESS, -EACCES},     {LIBUSB_ERROR_OTHER, -EIO},
    };
    for (const auto& c : cases) {
        fake.transferResult = c.libusb1;
        EXPECT_EQ(usb_control_msg(handle, 0xC0, 0x23, 0, 0, buffer, 8, 1000), c.expected) << c.libusb1;
    }
    const std::size_t sent = fake.transfers.size();
    // Arguments libusb-1.0 cannot take are refused before they reach it.
    EXPECT_EQ(usb_control_msg(handle, 0xC0, 0x23, 0, 0, buffer, -1, 1000), -EINVAL);
    // The length field of a control transfer has 16 bits, so 0x10000 would be cut to 0 and the -1
    // above would turn into 65535.
    EXPECT_EQ(usb_control_msg(handle, 0xC0, 0x23, 0, 0, buffer, 0x10000, 1000), -EINVAL);
    EXPECT_EQ(usb_control_msg(handle, 0xC0, 0x23, 0, 0, nullptr, 8, 1000), -EINVAL);
    EXPECT_EQ(usb_control_msg(nullptr, 0xC0, 0x23, 0, 0, buffer, 8, 1000), -EINVAL);
    EXPECT_EQ(fake.transfers.size(), sent);
    EXPECT_EQ(usb_close(handle), 0);

    fake.openResult = LIBUSB_ERROR_ACCESS; // no WinUSB driver, or no permission
    EXPECT_EQ(usb_open(Find(0x04D8, 0xFFFD)), nullptr);
}

} // namespace
