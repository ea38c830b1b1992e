#pragma once
#include <string>

// Number texts for the workspace and CSV files, byte for byte what the C
// library's "%d" and "%.Nf" give, several times faster: a workspace of a
// million samples holds four million of them.

// Appends printf("%.<decimals>f", value) for decimals 0..6.
void AppendFixed(std::string& out, float value, int decimals);

// Appends printf("%d", value).
void AppendInt(std::string& out, long long value);
