#pragma once
#include <chrono>
#include <cstdint>

// Time for the simulated meter, injectable so tests are deterministic.
class MeterClock {
public:
    virtual ~MeterClock() = default;
    // Milliseconds on a monotonic scale.
    virtual std::int64_t NowMs() = 0;
    // Lets ms pass (a slow answer).
    virtual void Wait(std::int64_t ms) = 0;
};

// Test time: moves only when told to (or by Wait).
class ManualClock : public MeterClock {
public:
    std::int64_t NowMs() override { return now; }
    void Wait(std::int64_t ms) override { now += ms; }
    void Advance(std::int64_t ms) { now += ms; }

private:
    std::int64_t now = 0;
};

// Real time.
class SystemClock : public MeterClock {
public:
    std::int64_t NowMs() override;
    void Wait(std::int64_t ms) override;

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
