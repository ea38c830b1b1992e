/*
 * Converts the meter's sample-rate codes, delay counts and BCD bytes to the numbers and text the
 * program uses, and mostly back again, in functions that share no state.
 */
#include "device/device_conversions.h"

#include <cstdio>

// Code 61440, one second, gives 4095 * 80 / 32768 = 9, and the added 1 makes it 10.
int SampleRateCodeToTenths(std::uint16_t code) { return 1 + static_cast<int>((65535 - code) * 80 / 32768); }

int SampleRateCodeToMs(std::uint16_t code) { return 1 + static_cast<int>((65535 - code) * 8000 / 32768); }

std::uint16_t SampleRateCodeFromTenths(int tenths) {
    // Truncation toward zero, then the low 16 bits of the negative count.
    const long counts = static_cast<long>(tenths / 10.0 * -4096.0);
    // 10 tenths give -4096, whose low 16 bits are 61440.
    return static_cast<std::uint16_t>(static_cast<unsigned long>(counts) & 0xFFFFu);
}

int DelaySamplesToSeconds(int tenths, int samples) {
    if (tenths <= 0) return 0;
    return static_cast<int>(static_cast<double>(tenths) * samples / 10.0);
}

int DelaySecondsToSamples(int tenths, int seconds) {
    if (tenths <= 0) return 0;
    // Truncated both ways: 1 second at 3 tenths is 3 samples, which read back as 0 seconds.
    return static_cast<int>(seconds * 10.0 / tenths);
}

std::uint8_t BinaryToBcd(int value) {
    if (value < 0) value = 0;
    if (value > 99) value = 99;
    // Adds 6 for each ten: 59 + 30 = 89, which is 0x59.
    return static_cast<std::uint8_t>(value + 6 * (value / 10));
}

int BcdToBinary(std::uint8_t bcd) {
    char text[4];
    std::snprintf(text, sizeof text, "%x", bcd);
    int value = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
    return value;
}

std::string YearText(std::uint8_t bcdYear) {
    char text[8];
    std::snprintf(text, sizeof text, bcdYear < 0x10 ? "200%x" : "20%x", bcdYear);
    return text;
}
