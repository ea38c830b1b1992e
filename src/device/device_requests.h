#pragma once
#include <cstdint>

// The meter's vendor request numbers and the timeouts the program uses.
enum DeviceRequest : std::uint8_t {
    kRequestReadErrorCode = 1,
    kRequestSetAutoLogging = 3,
    kRequestSetSampleRate = 4, // first half of DownloadSettings
    kRequestSetLogging = 5,
    kRequestSetPressureUnit = 12, // second half of DownloadSettings
    kRequestEraseMemory = 13,
    kRequestReadLiveSamples = 21,
    kRequestReadMemory = 23,
    kRequestReadClock = 26,
    kRequestSetClockTime = 27,
    kRequestSetClockDate = 28,
    kRequestConfigureClock = 29,
    kRequestSetFlowOnThreshold = 30,
    kRequestSetFlowOffThreshold = 31,
    kRequestReadStatus = 34,
    kRequestReadFirmwareVersion = 41,
};

// Control-transfer setup values.
constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kVendorOut = 0x40;
constexpr std::uint8_t kStandardOut = 0x00;
constexpr std::uint8_t kSetConfiguration = 9;

constexpr std::uint16_t kMeterVendorId = 0x04D8;
constexpr std::uint16_t kMeterProductId = 0xFFFD;

// Timeouts in milliseconds.
constexpr int kCommandTimeoutMs = 500;
constexpr int kShortTimeoutMs = 100; // live read, ConfigureClock, SET_CONFIGURATION
constexpr int kMemoryTimeoutMs = 1000;

constexpr std::uint16_t kMemoryChunk = 128;
