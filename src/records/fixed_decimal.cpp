#include "records/fixed_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr std::uint64_t kDivisor[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

} // namespace

namespace {
// nearbyint in the default rounding mode (to nearest, ties to even) for
// 0 <= x < 2^52, without the library call: adding 2^52 leaves no bits for
// a fraction, so the sum is rounded by the addition itself (IEEE arithmetic,
// no -ffast-math, keeps the compiler from folding it away).
inline std::uint64_t RoundToEven(double x) {
    constexpr double kTwo52 = 4503599627370496.0;
    return static_cast<std::uint64_t>((x + kTwo52) - kTwo52);
}

// "00" to "99".
using fixed_decimal_detail::kDigitPairs;

// The digits of n / 10^D, a point and the D digits of n % 10^D; the divisor
// is a constant, so no division instruction is needed.
template <int D> char* FixedDigits(char* p, std::uint64_t n) {
    constexpr std::uint64_t divisor = kDivisor[D];
    const std::uint64_t whole = n / divisor;
    if (whole < 100000000) {
        p = fixed_decimal_detail::WholeDigits(p, static_cast<std::uint32_t>(whole));
    } else {
        p = std::to_chars(p, p + 24, whole).ptr;
    }
    if constexpr (D > 0) {
        *p++ = '.';
        std::uint32_t fraction = static_cast<std::uint32_t>(n % divisor);
        int i = D;
        for (; i >= 2; i -= 2) {
            std::memcpy(p + i - 2, kDigitPairs + 2 * (fraction % 100), 2);
            fraction /= 100;
        }
        if (i == 1) p[0] = static_cast<char>('0' + fraction);
        p += D;
    }
    return p;
}

char* FormatSlow(char* p, double value, int decimals) {
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (n <= 0) return p;
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(n), kMaxFixedLength);
    std::memcpy(p, text, length);
    return p + length;
}
} // namespace

char* FormatFixed(char* p, float value, int decimals) {
    const double v = value;
    if (decimals < 0 || decimals > 6 || !std::isfinite(v)) return FormatSlow(p, v, decimals);
    // A float has 24 significant bits and 10^6 is 5^6 (14 bits) times a power
    // of two, so the product below is exact in a double: rounding it once to
    // an integer gives the same digits as printf, which rounds the exact
    // binary value, ties to even.
    const double scaled = std::fabs(v) * kScale[decimals];
    if (scaled >= 4.0e15) return FormatSlow(p, v, decimals);
    const std::uint64_t n = RoundToEven(scaled);
    if (std::signbit(v)) *p++ = '-';
    switch (decimals) {
    case 6:
        return FixedDigits<6>(p, n);
    case 2:
        return FixedDigits<2>(p, n);
    case 0:
        return FixedDigits<0>(p, n);
    case 1:
        return FixedDigits<1>(p, n);
    case 3:
        return FixedDigits<3>(p, n);
    case 4:
        return FixedDigits<4>(p, n);
    default:
        return FixedDigits<5>(p, n);
    }
}

void AppendFixed(std::string& out, float value, int decimals) {
    char text[kMaxFixedLength];
    out.append(text, static_cast<std::size_t>(FormatFixed(text, value, decimals) - text));
}

void AppendInt(std::string& out, long long value) {
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, static_cast<std::size_t>(end - text));
}

namespace {

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

const char* ParseFloatSlow(const char* begin, const char* end, float& value) {
    const char* p = begin;
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-' && p[1] != '+') ++p;
    const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond a float: what strtof gives (infinity or zero).
        const std::string token(p, r.ptr);
        value = std::strtof(token.c_str(), nullptr);
    } else if (r.ec != std::errc()) {
        return nullptr;
    }
    return r.ptr;
}

} // namespace

const char* ScanFloatSlow(const char* begin, const char* end, ScannedFloat& number) {
    float value;
    const char* p = ParseFloatSlow(begin, end, value);
    number = ScannedFloat::Of(value);
    return p;
}

float ScannedValue(const ScannedFloat& number) {
    if (!number.IsDecimal()) {
        float value;
        const std::uint32_t bits = static_cast<std::uint32_t>(number.Mantissa());
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Both operands are exact, so the quotient is the correctly rounded double
    // (and within a float's range: at most 2^53, at least 10^-22 unless 0).
    const double d = static_cast<double>(number.Mantissa()) / kPowers[number.Decimals()];
    // Rounding that double to a float again is exact unless it lies exactly
    // half way between two floats; those rare cases are read again the slow
    // way, from the same digits.
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    float value = static_cast<float>(d);
    if ((bits & 0x1FFFFFFFULL) == 0x10000000ULL) {
        char text[48];
        char* q = std::to_chars(text, text + 24, number.Mantissa()).ptr;
        *q++ = 'e';
        *q++ = '-';
        q = std::to_chars(q, text + sizeof text, number.Decimals()).ptr;
        ParseFloatSlow(text, q, value);
    }
    return number.Negative() ? -value : value;
}

const char* ParseFloat(const char* begin, const char* end, float& value) {
    ScannedFloat number;
    const char* p = ScanFloat(begin, end, number);
    if (p) value = ScannedValue(number);
    return p;
}
