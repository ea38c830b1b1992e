#pragma once
#include <cstdint>

#include <libusb.h>

// The libusb-1.0 calls the libusb-0.1 adapter is built on. The program uses
// the real library's (RealLibusb1Backend); tests put a simulated bus behind
// the same calls.
struct Libusb1Backend {
    int (*init)(libusb_context** context);
    ssize_t (*getDeviceList)(libusb_context* context, libusb_device*** list);
    void (*freeDeviceList)(libusb_device** list, int unrefDevices);
    libusb_device* (*refDevice)(libusb_device* device);
    void (*unrefDevice)(libusb_device* device);
    int (*getDeviceDescriptor)(libusb_device* device, libusb_device_descriptor* descriptor);
    std::uint8_t (*getBusNumber)(libusb_device* device);
    std::uint8_t (*getDeviceAddress)(libusb_device* device);
    int (*open)(libusb_device* device, libusb_device_handle** handle);
    void (*close)(libusb_device_handle* handle);
    int (*controlTransfer)(libusb_device_handle* handle, std::uint8_t requestType, std::uint8_t request,
                           std::uint16_t value, std::uint16_t index, unsigned char* data,
                           std::uint16_t length, unsigned int timeoutMs);
};

const Libusb1Backend& RealLibusb1Backend();

// Which backend the seven calls use; the real one unless a test sets another.
// Setting one forgets every bus and device listed so far.
void SetLibusb1Backend(const Libusb1Backend* backend);

// The libusb-0.1 result for a libusb-1.0 error code: a negative errno, as the
// program has always been told by libusb-0.1.
int Usb01ResultFor(int libusb1Error);
