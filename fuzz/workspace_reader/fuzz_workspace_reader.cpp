// Any bytes as a workspace file: the reader must neither crash nor allocate
// beyond the input, and whatever it keeps must write out and read back to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <wx/init.h>

#include "records/workspace_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small read chunks so that numbers and lines cross the buffer's refills.
    const WorkspaceReadResult read = ReadWorkspaceBytes(bytes, "fuzz.vqd", 64);
    if (read.ok() != read.message.empty()) std::abort();
    if (read.records.empty()) return 0;
    const std::string once = WorkspaceBytes(read.records, read.units.flowUnit);
    const WorkspaceReadResult again = ReadWorkspaceBytes(once, "again.vqd");
    if (!again.ok() || again.records.size() != read.records.size()) std::abort();
    if (WorkspaceBytes(again.records, again.units.flowUnit) != once) std::abort();
    return 0;
}
