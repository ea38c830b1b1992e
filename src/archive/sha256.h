#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256, fed in pieces: the content hash of archived records.
class Sha256 {
public:
    Sha256();
    void Add(const void* data, std::size_t size);
    // The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string HexDigest();

private:
    void Block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> state;
    std::array<std::uint8_t, 64> buffer{};
    std::size_t buffered = 0;
    std::uint64_t length = 0;
};
