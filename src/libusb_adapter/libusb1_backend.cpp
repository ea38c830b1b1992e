/*
 * Keeps one shared table of the real libusb-1.0 functions; they are matched by position, so their
 * order must follow the struct's fields.
 */
#include "libusb_adapter/libusb1_backend.h"

const Libusb1Backend& RealLibusb1Backend() {
    static const Libusb1Backend backend{
        libusb_init,           libusb_get_device_list,    libusb_free_device_list,
        libusb_ref_device,     libusb_unref_device,       libusb_get_device_descriptor,
        libusb_get_bus_number, libusb_get_device_address, libusb_open,
        libusb_close,          libusb_control_transfer,
    };
    return backend;
}
