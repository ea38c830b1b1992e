#include "records/fixed_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr std::uint64_t kDivisor[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

void AppendSlow(std::string& out, double value, int decimals) {
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (n > 0) out.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
}
} // namespace

void AppendFixed(std::string& out, float value, int decimals) {
    const double v = value;
    if (decimals < 0 || decimals > 6 || !std::isfinite(v)) return AppendSlow(out, v, decimals);
    // A float has 24 significant bits and 10^6 is 5^6 (14 bits) times a power
    // of two, so the product below is exact in a double: rounding it once to
    // an integer gives the same digits as printf, which rounds the exact
    // binary value, ties to even.
    const double scaled = std::fabs(v) * kScale[decimals];
    if (scaled >= 9.0e18) return AppendSlow(out, v, decimals);
    const auto n = static_cast<std::uint64_t>(std::nearbyint(scaled));
    char text[48];
    char* p = text;
    if (std::signbit(v)) *p++ = '-';
    p = std::to_chars(p, text + sizeof text, n / kDivisor[decimals]).ptr;
    if (decimals > 0) {
        *p++ = '.';
        std::uint64_t fraction = n % kDivisor[decimals];
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += decimals;
    }
    out.append(text, static_cast<std::size_t>(p - text));
}

void AppendInt(std::string& out, long long value) {
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, static_cast<std::size_t>(end - text));
}
