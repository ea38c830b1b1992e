/*
 * Turns records into the line-based workspace text: a version mark and a record count, then for
 * each record its header and one line per sample. FormatWorkspace is the single producer and
 * passes its text on through a flush callback. WorkspaceBytes joins those pieces in a string,
 * while WriteWorkspace hands them to an AtomicFileWriter and commits once all are accepted. Both
 * therefore give the same bytes for the same records, which the read-back comparison relies on.
 */
#include <functional>

#include <wx/filefn.h>

#include "records/atomic_file_writer.h"
#include "records/file_text_encoding.h"
#include "records/fixed_decimal.h"
#include "records/workspace_file.h"
#include "records/workspace_format.h"

namespace {

// The size is tested after a whole line or record has been appended, so a piece runs somewhat past
// 1,048,576 bytes and no line is split between two pieces.
constexpr std::size_t kFlushAt = 1 << 20;

// A text that must stay on its one line: a line break in it would shift
// every later line of the file.
void AppendTextLine(std::string& out, const wxString& text) {
    std::string bytes = EncodeFileText(text);
    for (char& c : bytes)
        if (c == '\n' || c == '\r') c = ' ';
    out += bytes;
    out += '\n';
}

// The note as UTF-16 units, each followed by a blank, then "0 ". A NUL
// character would end the list early and is left out.
void AppendNoteCodes(std::string& out, const wxString& notes) {
    for (const wxUniChar ch : notes) {
        std::uint32_t c = static_cast<std::uint32_t>(ch.GetValue());
        if (c == 0) continue;
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600 here,
            // giving 0xD83D and 0xDE00, written as "55357 56832 ".
            c -= 0x10000;
            AppendInt(out, 0xD800 + (c >> 10));
            out += ' ';
            AppendInt(out, 0xDC00 + (c & 0x3FF));
        } else {
            AppendInt(out, c);
        }
        out += ' ';
    }
    out += "0 \n";
}

// Produces the version 4 file, handing it to flush in pieces of about kFlushAt bytes.
bool FormatWorkspace(const std::vector<Storage>& records,
                     const std::function<bool(const std::string&)>& flush) {
    std::string out;
    out.reserve(kFlushAt + 4096);
    AppendWorkspaceStart(out, records.size());
    for (const Storage& r : records) {
        const std::vector<float>& times = r.GetTimes();
        const std::vector<float>& flows = r.GetFlows();
        const std::vector<float>& pressures = r.GetPressures();
        const std::vector<float>& volumes = r.GetVolumes();
        // The times decide the number of samples; flows, pressures and volumes are read at the
        // same index and must be at least as long.
        const std::size_t count = times.size();
        AppendRecordHeader(out, r, count);
        for (std::size_t i = 0; i < count; ++i) {
            AppendSampleLine(out, times[i], flows[i], pressures[i], volumes[i]);
            if (out.size() >= kFlushAt) {
                if (!flush(out)) return false;
                out.clear();
            }
        }
        // Records with few or no samples may not reach the test in the loop above, so their
        // headers are checked here too and cannot pile up.
        if (out.size() >= kFlushAt) {
            if (!flush(out)) return false;
            out.clear();
        }
    }
    return out.empty() || flush(out);
}

} // namespace

void AppendWorkspaceStart(std::string& out, std::size_t records) {
    AppendInt(out, kWorkspaceVersionMark);
    out += '\n';
    AppendInt(out, static_cast<long long>(records));
    out += '\n';
}

// The order of these lines is the file format. count must equal the number of sample lines the
// caller appends next, since the reader takes exactly that many.
void AppendRecordHeader(std::string& out, const Storage& r, std::size_t count) {
    AppendTextLine(out, r.GetTitle());
    AppendTextLine(out, r.GetDateTimeText());
    AppendTextLine(out, r.GetInformation());
    AppendInt(out, r.GetSerialNumber());
    out += '\n';
    AppendNoteCodes(out, r.GetNotes());
    AppendInt(out, r.GetNotesX());
    out += ' ';
    AppendInt(out, r.GetNotesY());
    out += '\n';
    AppendFixed(out, r.GetFlowTarget(), 6);
    out += '\n';
    AppendInt(out, r.GetSampleIntervalMs());
    out += '\n';
    AppendInt(out, r.GetPressureUnit());
    out += '\n';
    AppendInt(out, r.GetMetricUnits());
    out += ' ';
    // The unit its samples are in, so that they are read back as what they are.
    AppendInt(out, r.GetFlowUnit());
    out += '\n';
    AppendInt(out, r.GetSpareFlag());
    out += '\n';
    AppendInt(out, static_cast<long long>(count));
    out += '\n';
}

wxString WorkspaceWriteFailure(const wxString& path, const AtomicFileWriter& file) {
    wxString message = wxString(L"Nije mogu\u0107e spremiti radni prostor u datoteku ") + path + L": " +
                       file.ErrorText() + L".";
    if (wxFileExists(path)) message += L" Prethodna datoteka nije promijenjena.";
    return message;
}

std::string WorkspaceBytes(const std::vector<Storage>& records) {
    std::string all;
    FormatWorkspace(records, [&](const std::string& piece) {
        all += piece;
        return true;
    });
    return all;
}

WorkspaceWriteResult WriteWorkspace(const wxString& path, const std::vector<Storage>& records) {
    WorkspaceWriteResult result;
    AtomicFileWriter file(path);
    // The chain stops at the first failure, so Commit runs only after every piece was written. The
    // writer is still alive below because the message takes its error text.
    if (file.IsOpen() &&
        FormatWorkspace(records, [&](const std::string& piece) { return file.Write(piece); }) &&
        file.Commit()) {
        result.ok = true;
        return result;
    }
    result.message = WorkspaceWriteFailure(path, file);
    return result;
}
