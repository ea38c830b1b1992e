/*
 * Formats one control transfer and its result as a trace line that ends without a newline.
 */
#include "sim/meter/trace_format.h"

#include <cstdio>

std::string TraceControl(const ControlSetup& s, int result) {
    char line[80];
    std::snprintf(line, sizeof line, "ctrl %02x %u %04x %04x %u %u -> %d", s.requestType, s.request, s.value,
                  s.index, s.length, s.timeoutMs, result);
    return line;
}
