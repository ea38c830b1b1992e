#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Scripted faults of the simulated meter, one rule a line ('#' starts a comment):
//
//   TRIGGER [times K] ACTION [ARG]
//
// TRIGGER  at N      the Nth control transfer (1-based, SET_CONFIGURATION counts)
//          on R      the next transfer with request number R
//          after MS  the first transfer MS milliseconds or more after the start
// times K  the rule covers K matching transfers in a row (default 1)
// ACTION   fail ERRNO   the transfer returns -ERRNO
//          stall        the meter stalls the request (-EPIPE)
//          short BYTES  the meter answers only BYTES bytes
//          garbage      random bytes; a live reply claims 255 sample bytes
//          slow MS      the answer comes MS ms late (past the timeout: -ETIMEDOUT)
//          refuse CODE  stalled, and the meter's error code becomes CODE
//          unplug [MS]  the meter is pulled out before the transfer and comes
//                       back MS ms later with a new device number (default:
//                       stays away); "after MS unplug" needs no transfer
//          log MS       before answering, the meter logs a new event of MS ms
//                       (automatic logging that ran meanwhile)
enum class FaultKind { Fail, Stall, Short, Garbage, Slow, Refuse, Unplug, Log };

struct FaultRule {
    enum class Trigger { At, On, After };
    Trigger trigger = Trigger::At;
    std::int64_t when = 0; // transfer number, request number or milliseconds
    int times = 1;
    FaultKind kind = FaultKind::Fail;
    std::int64_t argument = 0; // errno, bytes, ms, code, unplug duration (-1 stays away) or event length
    int used = 0;              // transfers covered so far
};

class FaultScript {
public:
    // The rules, or none with "line N: ..." in *error.
    static std::optional<FaultScript> Parse(const std::string& text, std::string* error);

    // The fault that hits transfer number `transfer` (1-based) with this
    // request at nowMs since the start; the first matching rule wins.
    std::optional<FaultRule> Take(std::uint64_t transfer, std::uint8_t request, std::int64_t nowMs);
    // An "after MS unplug" rule that is due: the time the meter stays away.
    std::optional<std::int64_t> TakeDueUnplug(std::int64_t nowMs);

    bool Empty() const { return rules.empty(); }

private:
    std::vector<FaultRule> rules;
};
