/*
 * Parses a text of fault rules and hands them out as the simulation runs. Parse turns each
 * non-empty line into a rule; Take then looks for a rule matching a control transfer, and
 * TakeDueUnplug for an unplug that is due by time alone. Both takers count uses in the same rules,
 * so a rule spent by one is spent for the other.
 */
#include "sim/meter/fault_script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {
// Leaves value untouched on failure. Negative numbers are refused, so a script cannot write the -1
// that marks an unplug without a return time.
bool ParseNumber(const std::string& word, std::int64_t& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < 0) return false;
    value = v;
    return true;
}
} // namespace

// Stops at the first bad line and returns no partial script. "on 18 times 2 fail 5" becomes
// trigger On with when 18, times 2, kind Fail and argument 5.
std::optional<FaultScript> FaultScript::Parse(const std::string& text, std::string* error) {
    FaultScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so messages match the line numbers of the file.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        FaultRule rule;
        std::size_t i = 0;
        if (words[i] == "at")
            rule.trigger = FaultRule::Trigger::At;
        else if (words[i] == "on")
            rule.trigger = FaultRule::Trigger::On;
        else if (words[i] == "after")
            rule.trigger = FaultRule::Trigger::After;
        else
            return fail("expected at, on or after, found \"" + words[i] + "\"");
        if (++i >= words.size() || !ParseNumber(words[i], rule.when))
            return fail("expected a number after " + words[0]);
        if (rule.trigger == FaultRule::Trigger::At && rule.when < 1) return fail("transfers count from 1");
        // Take compares with an 8-bit request, which a larger number could not match.
        if (rule.trigger == FaultRule::Trigger::On && rule.when > 255)
            return fail("request numbers go up to 255");
        ++i;
        if (i < words.size() && words[i] == "times") {
            std::int64_t times = 0;
            // The upper limit also keeps the cast to int below lossless.
            if (++i >= words.size() || !ParseNumber(words[i], times) || times < 1 || times > 1000000)
                return fail("expected a count of at least 1 after times");
            rule.times = static_cast<int>(times);
            ++i;
        }
        if (i >= words.size()) return fail("missing action");
        const std::string action = words[i++];
        bool needsArgument = true;
        if (action == "fail")
            rule.kind = FaultKind::Fail;
        else if (action == "stall")
            rule.kind = FaultKind::Stall, needsArgument = false;
        else if (action == "short")
            rule.kind = FaultKind::Short;
        else if (action == "garbage")
            rule.kind = FaultKind::Garbage, needsArgument = false;
        else if (action == "slow")
            rule.kind = FaultKind::Slow;
        else if (action == "refuse")
            rule.kind = FaultKind::Refuse;
        else if (action == "log")
            rule.kind = FaultKind::Log;
        else if (action == "unplug")
            rule.kind = FaultKind::Unplug, needsArgument = false, rule.argument = -1;
        else
            return fail("unknown action \"" + action + "\"");
        // Differs from needsArgument for unplug alone, whose number is optional. "stall 5" skips
        // both branches below and is refused as having an unexpected word.
        const bool takesArgument = rule.kind != FaultKind::Stall && rule.kind != FaultKind::Garbage;
        if (i < words.size() && takesArgument) {
            if (!ParseNumber(words[i], rule.argument)) return fail("expected a number after " + action);
            ++i;
        } else if (needsArgument) {
            return fail(action + " needs a number");
        }
        if (rule.kind == FaultKind::Fail && (rule.argument < 1 || rule.argument > 4095))
            return fail("errno must be between 1 and 4095");
        if (i < words.size()) return fail("unexpected \"" + words[i] + "\"");
        // File order is kept and sets the precedence in Take.
        script.rules.push_back(rule);
    }
    return script;
}

// The first matching rule wins, and later ones keep their uses. The returned copy already includes
// this use in its count.
std::optional<FaultRule> FaultScript::Take(std::uint64_t transfer, std::uint8_t request, std::int64_t nowMs) {
    for (FaultRule& rule : rules) {
        if (rule.used >= rule.times) continue;
        bool hit = false;
        switch (rule.trigger) {
        case FaultRule::Trigger::At:
            // A window, not a starting point: "at 3 times 2" covers transfers 3 and 4. If an
            // earlier rule takes transfer 3, that turn is lost and not moved to 5.
            hit = transfer >= static_cast<std::uint64_t>(rule.when) &&
                  transfer < static_cast<std::uint64_t>(rule.when) + static_cast<std::uint64_t>(rule.times);
            break;
        case FaultRule::Trigger::On:
            hit = request == rule.when;
            break;
        case FaultRule::Trigger::After:
            // Holds for each transfer from that time on, until the rule's uses are spent.
            hit = nowMs >= rule.when;
            break;
        }
        if (!hit) continue;
        ++rule.used;
        return rule;
    }
    return std::nullopt;
}

// Lets an unplug happen when no transfer arrives to trigger it.
std::optional<std::int64_t> FaultScript::TakeDueUnplug(std::int64_t nowMs) {
    for (FaultRule& rule : rules) {
        if (rule.kind != FaultKind::Unplug || rule.trigger != FaultRule::Trigger::After) continue;
        if (rule.used >= rule.times || nowMs < rule.when) continue;
        // Spends all uses at once, so the same rule cannot unplug the meter again through Take.
        rule.used = rule.times;
        return rule.argument;
    }
    return std::nullopt;
}
