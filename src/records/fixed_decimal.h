#pragma once
#include <cstddef>
#include <string>

// Number texts for the workspace and CSV files, byte for byte what the C
// library's "%d", "%.Nf" and "%f" give and take, several times faster: a
// workspace of a million samples holds four million of them.

// Appends printf("%.<decimals>f", value) for decimals 0..6.
void AppendFixed(std::string& out, float value, int decimals);
// The same written at p, which has room for kMaxFixedLength characters (a
// float has at most 39 digits before the point); returns the end.
constexpr std::size_t kMaxFixedLength = 64;
char* FormatFixed(char* p, float value, int decimals);

// Reads a number as scanf's "%f" does (no leading blanks): returns the end
// of the number, or nullptr when there is none. The usual "%f" texts take a
// fast exact path; everything else goes to the C++ library's parser.
const char* ParseFloat(const char* begin, const char* end, float& value);

// Appends printf("%d", value).
void AppendInt(std::string& out, long long value);
