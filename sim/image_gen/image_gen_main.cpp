// pmx-image-gen: writes a raw 131,072-byte memory image of the meter.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/meter/meter_image.h"

namespace {
const char kUsage[] =
    "usage: pmx-image-gen [OPTIONS] FILE\n"
    "       pmx-image-gen --demo FILE\n"
    "Writes a raw 131,072-byte meter memory image (the format dump-memory writes).\n"
    "\n"
    "  --demo                three events over two days at one sample a second\n"
    "  --firmware WORD       firmware word; 0x0403 (default) gives the 41-byte settings\n"
    "                        block, any other word the 21-byte one\n"
    "  --rate CODE           sample-rate code (default 0xF000, one sample a second)\n"
    "  --event 'YYYY-MM-DD HH:MM:SS,SAMPLES'\n"
    "                        one logged event, oldest first; repeat for more (default none)\n"
    "  --serial N            serial number (default 1001)\n"
    "  --model N             model code (default 5)\n"
    "  --flow-unit-code N    flow-unit code 1, 2, 4 or 8 (default 1)\n"
    "  --pressure-unit p|b   PSI or bar (default b)\n"
    "  --gallons             US gallons (default litres)\n"
    "  --auto-logging        automatic logging on (default off)\n"
    "  --seed N              seed of the flow profile (default 1)\n";

// Base 0 accepts decimal and hexadecimal, so 61440 and 0xF000 are the same. errno is cleared first
// because strtol sets it on overflow but does not reset it on success. Trailing characters, as in
// "12x", are refused. value is overwritten even when the result is false.
bool Number(const char* text, long max, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 0);
    return errno == 0 && *end == '\0' && value >= 0 && value <= max;
}

// Returns the exit code for a bad command line, so main can return the call directly. Failures to
// build or write the image give 2 instead.
int Usage(const std::string& message) {
    std::fprintf(stderr, "pmx-image-gen: %s\n%s", message.c_str(), kUsage);
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    ImagePlan plan;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not treat it as an option or as FILE. Null means the command line ended.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--demo") {
            // Replaces the whole plan, so order matters: "--demo --seed 5" changes the demo's
            // seed, while "--seed 5 --demo" loses the 5.
            plan = DemoImagePlan();
        } else if (arg == "--firmware" || arg == "--rate" || arg == "--serial") {
            const char* v = next();
            // The limit matches the 16-bit fields below, so the casts cannot cut the number.
            if (!v || !Number(v, 0xFFFF, n)) return Usage(arg + " needs a number from 0 to 0xFFFF");
            if (arg == "--firmware") plan.firmware = static_cast<std::uint16_t>(n);
            if (arg == "--rate") plan.settings.sampleRateCode = static_cast<std::uint16_t>(n);
            if (arg == "--serial") plan.settings.serialNumber = static_cast<std::uint16_t>(n);
        } else if (arg == "--model" || arg == "--flow-unit-code") {
            const char* v = next();
            if (!v || !Number(v, 0xFF, n)) return Usage(arg + " needs a number from 0 to 255");
            if (arg == "--model")
                plan.settings.modelCode = static_cast<std::uint8_t>(n);
            else
                plan.settings.flowUnitCode = static_cast<std::uint8_t>(n);
        } else if (arg == "--pressure-unit") {
            const char* v = next();
            if (!v || (std::strcmp(v, "p") != 0 && std::strcmp(v, "b") != 0))
                return Usage("--pressure-unit takes p or b");
            // The letter's own character code is stored: 112 for p, 98 for b.
            plan.settings.pressureUnit = static_cast<std::uint8_t>(v[0]);
        } else if (arg == "--gallons") {
            plan.settings.litres = false;
        } else if (arg == "--auto-logging") {
            plan.settings.autoLogging = true;
        } else if (arg == "--seed") {
            const char* v = next();
            if (!v || !Number(v, 0x7FFFFFFF, n)) return Usage("--seed needs a number");
            plan.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--event") {
            const char* v = next();
            // Splits at the last comma, the time before it and the sample count after it. Without
            // a value or a comma, start stays empty, and the test below then stops before it
            // touches comma + 1.
            const char* comma = v ? std::strrchr(v, ',') : nullptr;
            const auto start = comma ? ParseCivilTime(std::string(v, comma)) : std::nullopt;
            // The limit is 131071 / 3 = 43690 samples, applied to each event on its own and not to
            // their sum.
            if (!start || !Number(comma + 1, 0x1FFFF / 3, n))
                return Usage("--event takes 'YYYY-MM-DD HH:MM:SS,SAMPLES' (years 2000 to 2099)");
            // Events are kept in the order given, with no sorting here, which is why the usage
            // text asks for the oldest first.
            plan.events.push_back({*start, static_cast<std::uint32_t>(n)});
        } else if (!arg.empty() && arg[0] == '-') {
            // Has to come after all the known options, since it catches whatever else starts with
            // a dash, a lone "-" included.
            return Usage("unknown option " + arg);
        } else if (file == nullptr) {
            file = argv[i];
        } else {
            return Usage("only one FILE");
        }
    }
    if (file == nullptr) return Usage("no FILE given");
    std::string error;
    const auto image = BuildImage(plan, &error);
    if (!image) {
        std::fprintf(stderr, "pmx-image-gen: %s\n", error.c_str());
        return 2;
    }
    // Opened only after the image has been built, so a plan that fails leaves an existing file
    // untouched. Binary mode prevents any translation of line ends.
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "pmx-image-gen: cannot write %s: %s\n", file, std::strerror(errno));
        return 2;
    }
    const bool written = std::fwrite(image->data(), 1, image->size(), out) == image->size();
    // fclose stands first so that the file is closed even after a short write, and because it can
    // itself fail while writing out buffered bytes.
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "pmx-image-gen: cannot write %s: %s\n", file, std::strerror(errno));
        // Removes the partial file, so that an image of the wrong length is not taken for a
        // complete one.
        std::remove(file);
        return 2;
    }
    return 0;
}
