/*
 * Presents a SimulatedMeter as a USB device node in a umockdev testbed and traces what clients do
 * with it. Start and Poll add and remove the device on the main thread, while signal handlers
 * answer opens, reads and ioctls on umockdev's worker thread. A control transfer goes from OnIoctl
 * to SimulatedMeter::Control and returns as the ioctl's result. Both threads reach the model and
 * the trace under one mutex, and the count of open clients is atomic. Start must succeed before
 * Poll is called, and the trace file must stay open while clients can still connect.
 */
#include "sim/launcher/umockdev_meter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <umockdev.h>

#include "sim/meter/trace_format.h"

namespace {
// Enters the device's minor number only; the paths and properties in AddNode spell out bus 001
// themselves and must change with it.
constexpr int kBus = 1;

// One device node: every replug makes a new one under a new device number.
// Nodes of earlier plugs stay attached and answer ENODEV, as a kernel does on
// the file descriptor of a device that is gone.
struct Node {
    UmockdevMeter::Impl* impl = nullptr;
    // The model's plug count when this node was added. Gone compares the two, so a node never
    // comes back to life after a replug.
    unsigned plugCount = 0;
    int devnum = 0;
    std::string devPath;  // /dev/bus/usb/001/NNN
    std::string filePath; // the node file in the testbed
    // What umockdev returned for the device; Poll needs it to remove the device again.
    std::string sysPath;
    // An owned reference, released in ~UmockdevMeter.
    UMockdevIoctlBase* handler = nullptr;
};

// Key of the read position kept on each client object. A fresh client has no entry, which reads as
// null and so as offset 0.
const char kReadOffset[] = "pmx-read-offset";
} // namespace

struct UmockdevMeter::Impl {
    SimulatedMeter& meter;
    // Borrowed: the caller opens and closes it, and it may be null.
    std::FILE* trace;
    std::mutex mutex; // the model and the trace; handlers run on umockdev's worker thread
    UMockdevTestbed* testbed = nullptr;
    // The signal handlers hold raw Node pointers, so nodes are allocated one by one, keep their
    // address when the vector grows, and are not erased after an unplug.
    std::vector<std::unique_ptr<Node>> nodes;
    Node* current = nullptr; // main thread only
    // Changed by the handlers and read by Drain without the mutex.
    std::atomic<int> openClients{0};

    Impl(SimulatedMeter& m, std::FILE* t) : meter(m), trace(t) {}

    // Call with the mutex held. Each line is flushed, so the trace can be followed during the run
    // and survives an abrupt end.
    void Trace(const std::string& line) {
        if (trace == nullptr) return;
        std::fputs(line.c_str(), trace);
        std::fputc('\n', trace);
        std::fflush(trace);
    }

    // Under the mutex: whether the node's device has left the bus. A gone
    // node's file is removed at once, so the next open fails like a real one.
    bool Gone(const Node& node) {
        // The count catches an unplug and replug that both fell between two looks: a node of plug
        // 0 is gone once the meter is at plug 1. Calling this again is harmless, as unlink then
        // merely fails.
        const bool gone = !meter.Plugged() || meter.PlugCount() != node.plugCount;
        if (gone) unlink(node.filePath.c_str());
        return gone;
    }

    // Returns null on failure and fills error if that is not null. On success nodes owns the
    // result.
    Node* AddNode(unsigned plugCount, std::string* error);
};

namespace {
// A weak-reference callback: the client is already being torn down, so only impl may be used.
void OnClientFinalized(gpointer data, GObject*) {
    auto* impl = static_cast<UmockdevMeter::Impl*>(data);
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->Trace("close");
    }
    // Lowered after the trace line is written, because Drain returns at zero and the caller may
    // then close the trace.
    --impl->openClients;
}

// The wait runs without the mutex, since OnClientFinalized takes it and would deadlock. It is
// limited to 20 non-blocking turns, so a program that really holds two opens at once still gets
// its second one.
void OnClientConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* node = static_cast<Node*>(data);
    UmockdevMeter::Impl* impl = node->impl;
    // umockdev notices a closed client only when its socket is next polled:
    // let that happen first, so the close of the previous open is traced
    // before this open.
    for (int i = 0; i < 20 && impl->openClients > 0; ++i)
        g_main_context_iteration(g_main_context_get_thread_default(), FALSE);
    ++impl->openClients;
    g_object_weak_ref(G_OBJECT(client), OnClientFinalized, impl);
    std::lock_guard<std::mutex> lock(impl->mutex);
    impl->Trace("open");
}

gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* node = static_cast<Node*>(data);
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    {
        std::lock_guard<std::mutex> lock(node->impl->mutex);
        if (node->impl->Gone(*node)) {
            // Returning TRUE tells umockdev that the request has been answered here.
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
    }
    // The node reads as the device descriptor followed by the configuration.
    const std::vector<std::uint8_t>& d = SimulatedMeter::Descriptors();
    // The position belongs to the client, so two opens of the node read independently of each
    // other.
    const auto offset = reinterpret_cast<std::size_t>(g_object_get_data(G_OBJECT(client), kReadOffset));
    const std::size_t want = buffer->data_len > 0 ? static_cast<std::size_t>(buffer->data_len) : 0;
    // Acts like a file: if the descriptors were 50 bytes, a read of 18 would give 18, a following
    // read of 100 the remaining 32, and the next one 0 for end of file.
    const std::size_t n = offset < d.size() ? std::min(want, d.size() - offset) : 0;
    if (n > 0) std::memcpy(buffer->data, d.data() + offset, n);
    g_object_set_data(G_OBJECT(client), kReadOffset, reinterpret_cast<gpointer>(offset + n));
    umockdev_ioctl_client_complete(client, static_cast<glong>(n), 0);
    return TRUE;
}

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* node = static_cast<Node*>(data);
    UmockdevMeter::Impl* impl = node->impl;
    const gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);

    if (request == USBDEVFS_CONNECTINFO) {
        // Fetches the structure that the client's pointer refers to. The result is a reference to
        // drop on each path, and null means the pointer could not be followed.
        UMockdevIoctlData* info = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_connectinfo), nullptr);
        if (info == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        auto* ci = reinterpret_cast<usbdevfs_connectinfo*>(info->data);
        // Only this node's fixed number is needed, so neither the model nor the mutex is involved.
        ci->devnum = static_cast<unsigned>(node->devnum);
        ci->slow = 0;
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(info);
        return TRUE;
    }
    if (request != USBDEVFS_CONTROL) {
        std::lock_guard<std::mutex> lock(impl->mutex);
        if (!impl->Gone(*node)) return FALSE; // umockdev answers ENOTTY, as for a device that is no hub
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return TRUE;
    }

    UMockdevIoctlData* transfer = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_ctrltransfer), nullptr);
    if (transfer == nullptr) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return TRUE;
    }
    const auto* ct = reinterpret_cast<const usbdevfs_ctrltransfer*>(transfer->data);
    // The fields are copied so that the model and the trace work from the same setup values.
    const ControlSetup setup{ct->bRequestType, ct->bRequest, ct->wValue,
                             ct->wIndex,       ct->wLength,  ct->timeout};
    UMockdevIoctlData* payload = nullptr;
    // A transfer without a data stage may carry a null data pointer, so there is nothing to
    // resolve.
    if (setup.length > 0) {
        payload = umockdev_ioctl_data_resolve(transfer, offsetof(usbdevfs_ctrltransfer, data), setup.length,
                                              nullptr);
        if (payload == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            g_object_unref(transfer);
            return TRUE;
        }
    }
    int result;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        // Control returns a byte count or a negative errno, and a node that is gone produces the
        // same form, so the trace and the reply treat both alike.
        result = impl->Gone(*node) ? -ENODEV : impl->meter.Control(setup, payload ? payload->data : nullptr);
        // Traced under the same lock as the transfer, so the lines keep the order in which the
        // model saw them.
        impl->Trace(TraceControl(setup, result));
        impl->Gone(*node); // an unplug fault takes the node away at once
    }
    // A result of 8 is passed on as 8 with no error; -EPIPE becomes -1 with errno EPIPE.
    umockdev_ioctl_client_complete(client, result >= 0 ? result : -1, result >= 0 ? 0 : -result);
    if (payload) g_object_unref(payload);
    g_object_unref(transfer);
    return TRUE;
}
} // namespace

Node* UmockdevMeter::Impl::AddNode(unsigned plugCount, std::string* error) {
    auto node = std::make_unique<Node>();
    node->impl = this;
    node->plugCount = plugCount;
    // Plug 0 gets 2 and plug 125 gets 127, the highest USB address; plug 126 starts again at 2.
    node->devnum = 2 + static_cast<int>(plugCount % 126); // 1 is the root hub
    char number[8];
    std::snprintf(number, sizeof number, "%03d", node->devnum);
    node->devPath = std::string("/dev/bus/usb/001/") + number;
    // Minor numbers run in blocks of 128 for each bus, so device 2 on bus 1 is 189:1.
    const std::string dev = "189:" + std::to_string((kBus - 1) * 128 + node->devnum - 1);
    // Two null-terminated lists follow: sysfs attributes, then uevent properties. The name
    // usb1/1-1 is the same for every plug, so the previous device has to be removed first.
    gchar* sys = umockdev_testbed_add_device(
        testbed, "usb", "usb1/1-1", nullptr, "idVendor", "04d8", "idProduct", "fffd", "bcdDevice", "0100",
        "busnum", "1", "devnum", std::to_string(node->devnum).c_str(), "speed", "12", "dev", dev.c_str(),
        nullptr, "DEVNAME", node->devPath.c_str(), "DEVTYPE", "usb_device", "BUSNUM", "001", "DEVNUM", number,
        "PRODUCT", "4d8/fffd/100", nullptr);
    if (sys == nullptr) {
        if (error) *error = "umockdev could not add the meter's device";
        return nullptr;
    }
    node->sysPath = sys;
    g_free(sys);
    // libusb-0.1 lists /dev/bus/usb itself, so the node must exist as a file.
    gchar* root = umockdev_testbed_get_root_dir(testbed);
    gchar* dir = g_build_filename(root, "dev", "bus", "usb", "001", nullptr);
    g_mkdir_with_parents(dir, 0755);
    gchar* file = g_build_filename(dir, number, nullptr);
    node->filePath = file;
    // The file is empty because it only has to be listed; OnRead supplies the content.
    const bool created = g_file_set_contents(file, "", 0, nullptr);
    g_free(file);
    g_free(dir);
    g_free(root);
    if (!created) {
        if (error) *error = "cannot create the meter's device node in the umockdev testbed";
        return nullptr;
    }
    node->handler = umockdev_ioctl_base_new();
    // Connected before the attach below, so that the first client already finds its handlers.
    // node.get() stays valid when the unique_ptr moves into nodes.
    g_signal_connect(node->handler, "handle-ioctl", G_CALLBACK(OnIoctl), node.get());
    g_signal_connect(node->handler, "handle-read", G_CALLBACK(OnRead), node.get());
    g_signal_connect(node->handler, "client-connected", G_CALLBACK(OnClientConnected), node.get());
    GError* gerror = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, node->devPath.c_str(), node->handler, &gerror)) {
        if (error) *error = std::string("umockdev could not attach the meter: ") + gerror->message;
        g_error_free(gerror);
        return nullptr;
    }
    nodes.push_back(std::move(node));
    return nodes.back().get();
}

UmockdevMeter::UmockdevMeter(SimulatedMeter& meter, std::FILE* trace)
    : impl(std::make_unique<Impl>(meter, trace)) {}

// Nodes from earlier plugs are still attached, so all of them are detached here. The Node objects
// are freed later, with impl, after the handlers that point to them are released.
UmockdevMeter::~UmockdevMeter() {
    if (impl->testbed == nullptr) return;
    for (auto& node : impl->nodes) {
        umockdev_testbed_detach_ioctl(impl->testbed, node->devPath.c_str(), nullptr);
        g_object_unref(node->handler);
    }
    g_object_unref(impl->testbed); // removes the testbed folder
}

// A meter that begins unplugged is a success without a node; Poll adds one when the model reports
// it plugged.
bool UmockdevMeter::Start(std::string* error) {
    impl->testbed = umockdev_testbed_new();
    if (impl->testbed == nullptr) {
        if (error) *error = "umockdev could not create a testbed";
        return false;
    }
    bool plugged;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        plugged = impl->meter.Plugged();
    }
    if (plugged) {
        impl->current = impl->AddNode(0, error);
        if (impl->current == nullptr) return false;
    }
    return true;
}

void UmockdevMeter::Poll() {
    bool plugged;
    unsigned plugCount;
    bool currentGone = false;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        // Read together under one lock so that the state and the count describe the same moment.
        plugged = impl->meter.Plugged();
        plugCount = impl->meter.PlugCount();
        if (impl->current != nullptr) currentGone = impl->Gone(*impl->current);
    }
    // Testbed changes happen outside the lock: umockdev's worker may be
    // waiting for it.
    if (currentGone) {
        // This removes the device entry only; the ioctl handler stays attached and answers ENODEV
        // to files still open.
        umockdev_testbed_remove_device(impl->testbed, impl->current->sysPath.c_str());
        impl->current = nullptr;
    }
    // A replug since the last call is handled at once: going from plug 0 to 1 removes 002 and adds
    // 003. If AddNode fails, current stays null and the next Poll tries again.
    if (plugged && impl->current == nullptr) impl->current = impl->AddNode(plugCount, nullptr);
}

// Only sleeps and looks: the count falls on umockdev's worker thread. The steady clock keeps the
// limit independent of changes to the system time.
void UmockdevMeter::Drain(int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (impl->openClients > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Reads current without the mutex, so call it on the main thread.
std::string UmockdevMeter::DeviceNode() { return impl->current ? impl->current->devPath : std::string(); }
