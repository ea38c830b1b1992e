#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Number texts for the workspace and CSV files, byte for byte what the C
// library's "%d", "%.Nf" and "%f" give and take, several times faster: a
// workspace of a million samples holds four million of them.

namespace fixed_decimal_detail {
// "00" to "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline char* Pair(char* p, std::uint32_t v) {
    __builtin_memcpy(p, kDigitPairs + 2 * v, 2);
    return p + 2;
}
// The digits of whole < 10^8, two at a time from the end, the count known in advance.
inline char* WholeDigits(char* p, std::uint32_t whole) {
    if (whole < 10) {
        *p = static_cast<char>('0' + whole);
        return p + 1;
    }
    const int length = whole < 100        ? 2
                       : whole < 1000     ? 3
                       : whole < 10000    ? 4
                       : whole < 100000   ? 5
                       : whole < 1000000  ? 6
                       : whole < 10000000 ? 7
                                          : 8;
    char* q = p + length;
    while (whole >= 100) {
        q -= 2;
        Pair(q, whole % 100);
        whole /= 100;
    }
    if (whole >= 10) {
        Pair(p, whole);
    } else {
        *p = static_cast<char>('0' + whole);
    }
    return p + length;
}
} // namespace fixed_decimal_detail

// Appends printf("%.<decimals>f", value) for decimals 0..6.
void AppendFixed(std::string& out, float value, int decimals);
// The same written at p, which has room for kMaxFixedLength characters (a
// float has at most 39 digits before the point); returns the end.
constexpr std::size_t kMaxFixedLength = 64;
char* FormatFixed(char* p, float value, int decimals);

// FormatFixed(p, value, 6), what every sample line is made of, inline for
// the usual magnitudes.
inline char* FormatFixed6(char* p, float value) {
    using namespace fixed_decimal_detail;
    const double v = value;
    // Exact: see FormatFixed. NaN fails the test too.
    const double scaled = __builtin_fabs(v) * 1e6;
    if (!(scaled < 999999999999.0)) return FormatFixed(p, value, 6); // whole part below 10^6
    // Rounds to nearest, ties to even, as printf does: 2^52 leaves no bits for a fraction.
    const std::uint64_t n = static_cast<std::uint64_t>((scaled + 4503599627370496.0) - 4503599627370496.0);
    *p = '-';
    p += __builtin_signbit(v) ? 1 : 0;
    const std::uint32_t whole = static_cast<std::uint32_t>(n / 1000000);
    const std::uint32_t fraction = static_cast<std::uint32_t>(n % 1000000);
    p = WholeDigits(p, whole);
    *p++ = '.';
    p = Pair(p, fraction / 10000);
    p = Pair(p, fraction / 100 % 100);
    return Pair(p, fraction % 100);
}

// Reads a number as scanf's "%f" does (no leading blanks): returns the end
// of the number, or nullptr when there is none. The usual "%f" texts take a
// fast exact path; everything else goes to the C++ library's parser.
const char* ParseFloat(const char* begin, const char* end, float& value);

// ParseFloat in two steps, so that finding the numbers and working out
// their values can be done apart (on different threads).
class ScannedFloat {
public:
    // (negative ? -1 : 1) * mantissa / 10^decimals; mantissa < 2^54, decimals < 31.
    static ScannedFloat Decimal(std::uint64_t mantissa, int decimals, bool negative) {
        return ScannedFloat(mantissa << 6 | static_cast<std::uint64_t>(decimals) << 1 | (negative ? 1 : 0));
    }
    static ScannedFloat Of(float value) {
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof value);
        __builtin_memcpy(&bits, &value, sizeof bits);
        return ScannedFloat(static_cast<std::uint64_t>(bits) << 6 | kFloat << 1);
    }
    ScannedFloat() = default;

    bool IsDecimal() const { return Decimals() != kFloat; }
    std::uint64_t Mantissa() const { return packed >> 6; }
    int Decimals() const { return static_cast<int>(packed >> 1 & 31); }
    bool Negative() const { return packed & 1; }

private:
    static constexpr std::uint64_t kFloat = 31;
    explicit ScannedFloat(std::uint64_t p) : packed(p) {}
    std::uint64_t packed = 0; // small, as millions of them pass between threads
};
const char* ScanFloatSlow(const char* begin, const char* end, ScannedFloat& number);

namespace fixed_decimal_detail {
inline constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};

// Appends the decimal digits at p to mantissa (which wraps when there are
// more than 19; the caller counts them) and returns their end. Eight
// characters are tested and converted at once where the input allows.
inline const char* Digits(const char* p, const char* end, std::uint64_t& mantissa) {
    while (end - p >= 8) {
        std::uint64_t chunk;
        __builtin_memcpy(&chunk, p, sizeof chunk);
        // Bit 7 of each byte that is not '0'..'9'; the first such byte is exact.
        const std::uint64_t other =
            ((chunk + 0x4646464646464646ULL) | (chunk - 0x3030303030303030ULL)) & 0x8080808080808080ULL;
        const int n = other ? __builtin_ctzll(other) / 8 : 8;
        if (n == 0) return p;
        // The n digits become the low end of an eight-digit number with leading zeros.
        std::uint64_t v = (chunk - 0x3030303030303030ULL) << (8 * (8 - n));
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
             (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
            32;
        mantissa = mantissa * kPowersOfTen[n] + (v & 0xFFFFFFFFULL);
        p += n;
        if (n < 8) return p;
    }
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') < 10; ++p)
        mantissa = mantissa * 10 + d;
    return p;
}
} // namespace fixed_decimal_detail

// The first step: finds the number and its digits.
inline const char* ScanFloat(const char* begin, const char* end, ScannedFloat& number) {
    using fixed_decimal_detail::Digits;
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    std::uint64_t mantissa = 0;
    const char* digits = p;
    p = Digits(p, end, mantissa);
    const long whole = p - digits;
    long decimals = 0;
    if (p < end && *p == '.') {
        const char* first = ++p;
        p = Digits(p, end, mantissa);
        decimals = p - first;
    }
    // Long digit strings (the mantissa may have wrapped), exponents and words
    // such as "inf" go the slow way.
    if (whole + decimals == 0 || whole + decimals > 19 || decimals > 22 || (p < end && (*p | 0x20) == 'e') ||
        mantissa > (1ULL << 53))
        return ScanFloatSlow(begin, end, number);
    number = ScannedFloat::Decimal(mantissa, static_cast<int>(decimals), negative);
    return p;
}
// The second step: the value, exactly as ParseFloat gives it.
float ScannedValue(const ScannedFloat& number);

// Appends printf("%d", value).
void AppendInt(std::string& out, long long value);
