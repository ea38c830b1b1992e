#pragma once
// The part of the libusb-0.1 interface that the program speaks (seven calls
// and the types they use), for builds that reach the meter through libusb-1.0
// instead (Windows, WinUSB). Implemented by src/libusb_adapter.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PATH_MAX_0_1 512

struct usb_device_descriptor {
    uint8_t bLength;
    uint8_t bDescriptorType;
    uint16_t bcdUSB;
    uint8_t bDeviceClass;
    uint8_t bDeviceSubClass;
    uint8_t bDeviceProtocol;
    uint8_t bMaxPacketSize0;
    uint16_t idVendor;
    uint16_t idProduct;
    uint16_t bcdDevice;
    uint8_t iManufacturer;
    uint8_t iProduct;
    uint8_t iSerialNumber;
    uint8_t bNumConfigurations;
};

struct usb_bus;

struct usb_device {
    struct usb_device *next, *prev;
    char filename[PATH_MAX_0_1 + 1];
    struct usb_bus* bus;
    struct usb_device_descriptor descriptor;
    void* dev; // the libusb-1.0 device behind it
    uint8_t devnum;
};

struct usb_bus {
    struct usb_bus *next, *prev;
    char dirname[PATH_MAX_0_1 + 1];
    struct usb_device* devices;
    uint32_t location;
};

struct usb_dev_handle;
typedef struct usb_dev_handle usb_dev_handle;

void usb_init(void);
int usb_find_busses(void);
int usb_find_devices(void);
struct usb_bus* usb_get_busses(void);
usb_dev_handle* usb_open(struct usb_device* dev);
int usb_close(usb_dev_handle* dev);
int usb_control_msg(usb_dev_handle* dev, int requesttype, int request, int value, int index, char* bytes,
                    int size, int timeout);

#ifdef __cplusplus
}
#endif
