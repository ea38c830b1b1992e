// A record with hostile texts (commas, quotes, line breaks, any letters) and
// any sample values, exported as CSV and read back by a strict CSV reader:
// every row keeps its fields and every text comes back as it was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <wx/init.h>

#include "csv_reader.h"
#include "records/csv_export.h"
#include "records/file_text_encoding.h"
#include "records/flow_units.h"

namespace {

// The file's bytes back to text: UTF-8 after a byte order mark, ISO 8859-1 otherwise.
wxString Decode(const std::string& field, bool utf8) {
    if (utf8) return wxString::FromUTF8(field.data(), field.size());
    return wxString(field.data(), wxConvISO8859_1, field.size());
}

void Expect(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    wxString texts[6];
    for (wxString& text : texts) text = DecodeFileText(in.ConsumeRandomLengthString(200));
    Storage record(texts[1], in.ConsumeIntegral<int>(), in.ConsumeIntegralInRange(0, 1), 0,
                   in.ConsumeIntegralInRange(0, 3), 1);
    record.SetTitle(texts[0]);
    record.SetInformation(texts[2]);
    record.SetFlowDescription(texts[3]);
    record.SetPressureDescription(texts[4]);
    record.SetPressureUnit(in.PickValueInArray({98, 112, 8, 16, 0}));
    const int samples = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < samples; ++i)
        record.AddSample(in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>(),
                         in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>());
    const int flowUnitSelection = in.ConsumeIntegralInRange(0, 3);
    const wxString& path = texts[5];

    const std::string bytes = CsvBytes(path, record, flowUnitSelection);
    const bool utf8 = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const auto rows = csv::Parse(std::string_view(bytes).substr(utf8 ? 3 : 0));
    Expect(rows.has_value());
    Expect(rows->size() == 6u + static_cast<std::size_t>(samples));
    const CsvUnitTexts units = CsvUnits(record, flowUnitSelection);
    // Texts that ISO 8859-1 cannot hold make the file UTF-8; a text that is
    // not Unicode at all comes back as U+FFFD, so compare what the file could keep.
    auto same = [&](const std::string& field, const wxString& text) {
        const std::string asUtf8 = ToUtf8(text);
        const wxString kept = utf8 ? wxString::FromUTF8(asUtf8.data(), asUtf8.size()) : text;
        return Decode(field, utf8) == kept;
    };
    const auto& r = *rows;
    Expect(r[0].size() == 2 && r[0][0] == "File Name" && same(r[0][1], path));
    Expect(r[1].size() == 2 && r[1][0] == "Title" && same(r[1][1], texts[0] + " " + texts[1]));
    Expect(r[2].size() == 2 && r[2][0] == "Information" && same(r[2][1], texts[2]));
    // A measured flow that is a number is written in the chosen unit.
    const wxString measured = RecordInFlowUnit(record, flowUnitSelection).GetFlowDescription();
    Expect(r[3].size() == 3 && same(r[3][1], measured) && same(r[3][2], units.flow));
    Expect(r[4].size() == 3 && same(r[4][1], texts[4]) && same(r[4][2], units.pressure));
    Expect(r[5].size() == 4);
    for (int i = 0; i < samples; ++i) {
        const csv::Row& row = r[6 + static_cast<std::size_t>(i)];
        Expect(row.size() == 4);
        for (const std::string& value : row) Expect(!value.empty() && value.find('"') == std::string::npos);
    }
    return 0;
}
