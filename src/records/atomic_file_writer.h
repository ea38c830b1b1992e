#pragma once
#include <string>
#include <wx/string.h>

// Replaces a file only when its new contents are complete: the bytes go to a
// temporary file beside it, which is flushed to disk and then renamed over the
// old one. Until Commit() succeeds the old file is untouched, and a writer
// that is destroyed without a successful Commit() removes its temporary file.
class AtomicFileWriter {
public:
    enum class Stage { None, Create, Write, Replace };

    explicit AtomicFileWriter(const wxString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return fd >= 0; }
    bool Write(const char* data, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    bool Commit();

    // Where and why the first failure happened.
    Stage FailedStage() const { return failedStage; }
    int Error() const { return error; }
    wxString ErrorText() const;

private:
    void Fail(Stage stage, int err);
    void Discard();

    std::string target;    // the file to replace, symbolic links resolved
    std::string temporary; // empty when none was created
    int fd = -1;
    Stage failedStage = Stage::None;
    int error = 0;
};
