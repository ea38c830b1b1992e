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
// A record's lines up to and including its sample count.
void AppendRecordHeader(std::string& out, const Storage& record, int flowUnitSelection, std::size_t count);

// One sample line, "%f %f %f %f\n".
inline void AppendSampleLine(std::string& out, float time, float flow, float pressure, float volume) {
    // Put together on the stack and appended once.
    char line[4 * (kMaxFixedLength + 1)];
    char* p = FormatFixed6(line, time);
    *p++ = ' ';
    p = FormatFixed6(p, flow);
    *p++ = ' ';
    p = FormatFixed6(p, pressure);
    *p++ = ' ';
    p = FormatFixed6(p, volume);
    *p++ = '\n';
    out.append(line, static_cast<std::size_t>(p - line));
}

// The message for a workspace that could not be written to path.
wxString WorkspaceWriteFailure(const wxString& path, const AtomicFileWriter& file);
