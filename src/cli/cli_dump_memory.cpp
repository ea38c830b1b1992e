// pmxflow-cli dump-memory FILE: the meter's whole memory, raw.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "device/meter_lock.h"
#include "device/pelk_usb.h"
#include "settings/native_path.h"

namespace {
int RunDumpMemory(const std::vector<std::string>& args);
const CliCommand kDumpMemory{"dump-memory", "FILE", "the meter's whole 131,072-byte memory, raw, into FILE",
                             RunDumpMemory};

constexpr std::size_t kMemoryBytes = 0x20000;

int RunDumpMemory(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) return CliUsage(kDumpMemory);
    const std::string& path = args[0];
    PelkUSB usb;
    if (!usb.FindDevice()) return CliNoMeter();
    // The lock stays in this variable until the function returns, so it covers the whole read.
    // Only Busy ends the command; any other status goes on.
    MeterLock::Status lockStatus = MeterLock::Status::Unused;
    const std::unique_ptr<MeterLock> lock = MeterLock::Take(PelkUSB::LocateMeter(), lockStatus);
    if (lockStatus == MeterLock::Status::Busy) return CliMeterBusy();
    std::vector<std::uint8_t> memory(kMemoryBytes);
    // The memory is read in full before FILE is opened: "wb" truncates, so a failed read leaves an
    // existing FILE as it was.
    if (!usb.ReadMemory(0, memory.size(), memory.data())) return CliFail("reading the meter's memory failed");
    std::FILE* out = OpenNativeFile(path, "wb");
    if (out == nullptr) return CliFail("cannot write " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(memory.data(), 1, memory.size(), out) == memory.size();
    // fclose may change errno, so the value left by fwrite is kept.
    const int savedErrno = errno;
    // fclose stands first so that it runs after a short write too. Its own failure counts, since
    // buffered bytes may be written out only then.
    if (std::fclose(out) != 0 || !written) {
        RemoveNativeFile(path);
        return CliFail("cannot write " + path + ": " + std::strerror(written ? errno : savedErrno));
    }
    std::printf("wrote %zu bytes to %s\n", memory.size(), path.c_str());
    return kCliOk;
}
} // namespace
