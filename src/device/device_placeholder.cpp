// The device library starts empty; PelkUSB arrives with the device link.
