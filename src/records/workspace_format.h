#pragma once
#include <cstddef>
#include <string>
#include <wx/string.h>

#include "records/atomic_file_writer.h"
#include "records/fixed_decimal.h"
#include "records/storage.h"

// Pieces of the version 4 file, shared by the writer and the converter.

// The first two lines: the version mark and the number of records.
void AppendWorkspaceStart(std::string& out, std::size_t records);
// A record's lines up to and including its sample count; the flow unit
// written is the record's own.
void AppendRecordHeader(std::string& out, const Storage& record, std::size_t count);

// The longest sample line: four numbers, three blanks and the line end.
constexpr std::size_t kMaxSampleLine = 4 * (kMaxFixedLength + 1);

// One sample line, "%f %f %f %f\n", at p; returns its end.
inline char* FormatSampleLine(char* p, float time, float flow, float pressure, float volume) {
    p = FormatFixed6(p, time);
    *p++ = ' ';
    p = FormatFixed6(p, flow);
    *p++ = ' ';
    p = FormatFixed6(p, pressure);
    *p++ = ' ';
    p = FormatFixed6(p, volume);
    *p++ = '\n';
    return p;
}

// The same appended to out.
inline void AppendSampleLine(std::string& out, float time, float flow, float pressure, float volume) {
    char line[kMaxSampleLine];
    out.append(line, static_cast<std::size_t>(FormatSampleLine(line, time, flow, pressure, volume) - line));
}

// The message for a workspace that could not be written to path.
wxString WorkspaceWriteFailure(const wxString& path, const AtomicFileWriter& file);
