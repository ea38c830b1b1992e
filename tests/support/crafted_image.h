#pragma once
#include <cstdint>
#include <vector>

// A hand-built memory image: settings block, samples and table of contents
// written byte by byte, independent of the simulated meter's own layout code.
struct CraftedImage {
    explicit CraftedImage(bool longBlock = true) : bytes(0x20000, 0xFF), blockLength(longBlock ? 41 : 21) {
        std::fill(bytes.begin(), bytes.begin() + blockLength, 0);
        Word(0, 0xF000); // one sample a second
        bytes[4] = 0x01; // litres
        bytes[13] = 1;   // pressure scale 1, zero 0, fine 0: PSI equals raw counts
        bytes[19] = 'p';
        if (longBlock) Word(21, 4321);
    }
    void Word(std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void Count(std::uint16_t n) { Word(2, n); }
    // Entry i (0 newest) of a table of n entries.
    void Entry(std::uint16_t n, std::uint32_t i, std::uint32_t end, std::uint8_t sec = 0x03,
               std::uint8_t min = 0x07, std::uint8_t hour = 0x09, std::uint8_t day = 0x05,
               std::uint8_t month = 0x06, std::uint8_t year = 0x11) {
        const std::size_t at = 0x1FFFF - 9u * n + 9u * i;
        const std::uint8_t e[9] = {sec,
                                   min,
                                   hour,
                                   day,
                                   month,
                                   year,
                                   static_cast<std::uint8_t>(end & 0xFF),
                                   static_cast<std::uint8_t>((end >> 8) & 0xFF),
                                   static_cast<std::uint8_t>(end >> 16)};
        std::copy(e, e + 9, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Events given by their end addresses, newest first.
    void Events(const std::vector<std::uint32_t>& ends) {
        Count(static_cast<std::uint16_t>(ends.size()));
        for (std::uint32_t i = 0; i < ends.size(); ++i)
            Entry(static_cast<std::uint16_t>(ends.size()), i, ends[i]);
    }
    // Sample k of the area (flow k, pressure 100 + k) unless set otherwise.
    void FillSamples(std::uint32_t upTo) {
        for (std::uint32_t at = static_cast<std::uint32_t>(blockLength), k = 0; at + 3 <= upTo; at += 3, ++k)
            Sample(at, static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(100 + k));
    }
    void Sample(std::uint32_t at, std::uint16_t flow, std::uint16_t pressure) {
        bytes[at] = static_cast<std::uint8_t>(flow & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(((flow >> 8) & 0x3F) | ((pressure >> 8) << 6));
        bytes[at + 2] = static_cast<std::uint8_t>(pressure & 0xFF);
    }
    std::uint16_t Firmware() const { return blockLength == 41 ? 0x0403 : 0x0300; }

    std::vector<std::uint8_t> bytes;
    std::size_t blockLength;
};
