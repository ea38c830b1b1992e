#pragma once
#include <cstdint>
#include <string>

// Encodings the meter uses for its sample rate, delays, dates and clock.

// The sample-rate code is the reload value of the meter's 4096 Hz sample
// clock: one sample every (65536 - code) / 4096 s. The program works with a
// slightly different rounding of that interval; these are its formulas.

// Interval in tenths of a second, as the settings dialog shows it.
int SampleRateCodeToTenths(std::uint16_t code);
// Interval in whole milliseconds (logging start, download).
int SampleRateCodeToMs(std::uint16_t code);
// The code for an interval in tenths of a second.
std::uint16_t SampleRateCodeFromTenths(int tenths);

// Delays are counted in samples on the meter and shown in seconds; tenths is
// the sample interval in tenths of a second. A non-positive interval gives 0.
int DelaySamplesToSeconds(int tenths, int samples);
int DelaySecondsToSamples(int tenths, int seconds);

// Packed BCD (0x59 means 59). BinaryToBcd takes 0 to 99.
std::uint8_t BinaryToBcd(int value);
// Reads the byte's hexadecimal text as a decimal number, digits up to the
// first non-digit: 0x59 gives 59, 0x1A gives 1, 0xA1 gives 0.
int BcdToBinary(std::uint8_t bcd);
// "20" followed by the hexadecimal digits of a BCD year byte: 0x15 "2015",
// 0x09 "2009".
std::string YearText(std::uint8_t bcdYear);
