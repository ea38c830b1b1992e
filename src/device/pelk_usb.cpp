#include "device/pelk_usb.h"

#include <cerrno>
#include <cstring>

#include <usb.h>

#include "device/device_replies.h"
#include "device/device_requests.h"

PelkUSB::~PelkUSB() = default;

bool PelkUSB::FindDevice() {
    deviceHandle = nullptr;
    rememberedDevice = nullptr;
    // Every search rescans, so a meter plugged in after start-up is seen.
    usb_init();
    usb_find_busses();
    usb_find_devices();
    for (usb_bus* bus = usb_get_busses(); bus != nullptr; bus = bus->next) {
        for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next) {
            if (dev->descriptor.idVendor != kMeterVendorId || dev->descriptor.idProduct != kMeterProductId)
                continue;
            rememberedDevice = dev;
            deviceHandle = usb_open(dev);
            // A meter that cannot be opened stays remembered: the next
            // operation fails to open it, forgets it and says so.
            if (deviceHandle != nullptr) {
                ResetConfiguration();
                Close();
            }
            return true;
        }
    }
    return false;
}

bool PelkUSB::ResetConfiguration() {
    if (deviceHandle == nullptr) return false;
    return usb_control_msg(deviceHandle, kStandardOut, kSetConfiguration, 1, 0, nullptr, 0,
                           kShortTimeoutMs) >= 0;
}

bool PelkUSB::OpenRemembered() {
    // Another search (by this or another instance) may have dropped the
    // remembered record from libusb's lists; only a listed record is used.
    bool listed = false;
    for (usb_bus* bus = usb_get_busses(); bus != nullptr && !listed; bus = bus->next) {
        for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next) {
            if (dev == rememberedDevice) {
                listed = dev->descriptor.idVendor == kMeterVendorId &&
                         dev->descriptor.idProduct == kMeterProductId;
                break;
            }
        }
    }
    deviceHandle = listed ? usb_open(rememberedDevice) : nullptr;
    if (deviceHandle == nullptr) {
        rememberedDevice = nullptr;
        return false;
    }
    return true;
}

void PelkUSB::Close() {
    if (deviceHandle != nullptr) usb_close(deviceHandle);
    deviceHandle = nullptr;
}

bool PelkUSB::Transfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                       std::uint16_t index, std::uint16_t length, int timeoutMs) {
    const int moved = usb_control_msg(deviceHandle, requestType, request, value, index,
                                      reinterpret_cast<char*>(transferBuffer.data()), length, timeoutMs);
    replyLength = moved > 0 ? static_cast<std::size_t>(moved) : 0;
    // A read that stops short of what was asked failed like any other: the
    // bytes behind it are left over from an earlier transfer.
    if (requestType == kVendorIn) return moved > 0 && moved >= length;
    return moved > 0;
}

int PelkUSB::Transaction(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                         std::uint16_t index, std::uint16_t length, int timeoutMs) {
    replyLength = 0;
    if (length > kTransferBufferSize) return kUsbBadLength;
    if (rememberedDevice == nullptr && !FindDevice()) return kUsbNoDevice;
    if (!OpenRemembered()) return kUsbOpenFailed;
    int result = kUsbDone;
    if (!Transfer(requestType, request, value, index, length, timeoutMs)) {
        if (!ResetConfiguration())
            result = kUsbResetFailed;
        else if (!Transfer(requestType, request, value, index, length, timeoutMs))
            result = kUsbRepeatFailed;
    }
    Close();
    return result;
}

int PelkUSB::ControlRead(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint16_t length,
                         int timeoutMs) {
    return Transaction(kVendorIn, request, value, index, length, timeoutMs);
}

int PelkUSB::ControlWrite(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                          std::uint16_t length, int timeoutMs) {
    return Transaction(kVendorOut, request, value, index, length, timeoutMs);
}

bool PelkUSB::ReadMemory(std::uint32_t address, std::size_t length, std::uint8_t* destination,
                         const std::function<void(std::size_t bytesRead)>& progress) {
    if (rememberedDevice == nullptr && !FindDevice()) return false;
    if (!OpenRemembered()) return false;
    char* buffer = reinterpret_cast<char*>(transferBuffer.data());
    std::size_t offset = 0;
    while (offset < length) {
        const std::size_t remaining = length - offset;
        const int chunk = remaining < kMemoryChunk ? static_cast<int>(remaining) : kMemoryChunk;
        const int value = static_cast<int>(address & 0xFFFF);
        const int index = (chunk << 8) | static_cast<int>((address >> 16) & 0xFF);
        const int moved = usb_control_msg(deviceHandle, kVendorIn, kRequestReadMemory, value, index, buffer,
                                          chunk, kMemoryTimeoutMs);
        // A short chunk would leave bytes of the previous chunk in the buffer;
        // it fails the read like an error does.
        if (moved < chunk) {
            Close();
            return false;
        }
        std::memcpy(destination + offset, buffer, static_cast<std::size_t>(chunk));
        address += static_cast<std::uint32_t>(chunk);
        offset += static_cast<std::size_t>(chunk);
        if (progress) progress(offset);
    }
    Close();
    return true;
}

std::string PelkUSB::LocateMeter() {
    // Only characters a file name can hold safely, whatever the bus calls itself.
    auto clean = [](const char* text) {
        std::string out;
        for (; *text != '\0' && out.size() < 32; ++text)
            if ((*text >= '0' && *text <= '9') || (*text >= 'A' && *text <= 'Z') ||
                (*text >= 'a' && *text <= 'z'))
                out += *text;
        return out;
    };
    usb_init();
    usb_find_busses();
    usb_find_devices();
    for (usb_bus* bus = usb_get_busses(); bus != nullptr; bus = bus->next)
        for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next)
            if (dev->descriptor.idVendor == kMeterVendorId && dev->descriptor.idProduct == kMeterProductId)
                return clean(bus->dirname) + "-" + clean(dev->filename);
    return {};
}

const PelkUSB::TransferBuffer* PelkUSB::ReadLiveSamples() {
    liveReadNoMeter = false;
    if (rememberedDevice == nullptr && !FindDevice()) {
        liveReadNoMeter = true;
        return nullptr;
    }
    if (!OpenRemembered()) return nullptr;
    const int moved =
        usb_control_msg(deviceHandle, kVendorIn, kRequestReadLiveSamples, 0, 0,
                        reinterpret_cast<char*>(transferBuffer.data()), kTransferBufferSize, kShortTimeoutMs);
    Close();
    if (moved == -ENODEV) liveReadNoMeter = true;
    if (moved < 0) return nullptr;
    // The count byte may only claim bytes that really arrived; anything past
    // them is left over from an earlier transfer. A claim no reply can hold
    // stays as it came: it marks the reply as garbage.
    const int arrived = moved > 0 ? moved - 1 : 0;
    const bool garbled = moved > 0 && LiveReplyGarbled(std::span(transferBuffer).first(1));
    if (!garbled && (moved == 0 || transferBuffer[0] > arrived))
        transferBuffer[0] = static_cast<std::uint8_t>(arrived);
    return &transferBuffer;
}
