/*
 * Counts milliseconds from the clock's construction; waits of zero or less return at once.
 */
#include "sim/meter/meter_clock.h"

#include <thread>

std::int64_t SystemClock::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

void SystemClock::Wait(std::int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
