// Any bytes as a workspace file: the reader must neither crash nor allocate
// beyond the input, and whatever it keeps must write out and read back to
// the same bytes. The converter, which passes samples straight from one file
// to the other, must give exactly what reading and writing gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

#include <wx/init.h>

#include "records/workspace_convert.h"
#include "records/workspace_file.h"

namespace {
std::string folder;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Converts bytes as a file and checks the outcome against read, which came
// from the same bytes.
void CheckConversion(std::string_view bytes, const WorkspaceReadResult& read) {
    const std::string in = folder + "/in.vqd", out = folder + "/out.vqd";
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::remove(out.c_str());
    const WorkspaceConvertResult converted =
        ConvertWorkspace(wxString::FromUTF8(in), wxString::FromUTF8(out));
    if (converted.read.status != read.status) std::abort();
    if (read.ok()) {
        if (!converted.written.ok) std::abort();
        if (Contents(out) != WorkspaceBytes(read.records)) std::abort();
    } else if (access(out.c_str(), F_OK) == 0) {
        std::abort(); // a failed conversion writes nothing
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxInitialize();
    char name[] = "/tmp/fuzz_workspace_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;
    std::atexit([] {
        std::remove((folder + "/in.vqd").c_str());
        std::remove((folder + "/out.vqd").c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small read chunks so that numbers and lines cross the buffer's refills.
    const WorkspaceReadResult read = ReadWorkspaceBytes(bytes, "fuzz.vqd", 64);
    if (read.ok() != read.message.empty()) std::abort();
    CheckConversion(bytes, ReadWorkspaceBytes(bytes, "fuzz.vqd"));
    if (read.records.empty()) return 0;
    const std::string once = WorkspaceBytes(read.records);
    const WorkspaceReadResult again = ReadWorkspaceBytes(once, "again.vqd");
    if (!again.ok() || again.records.size() != read.records.size()) std::abort();
    if (WorkspaceBytes(again.records) != once) std::abort();
    return 0;
}
