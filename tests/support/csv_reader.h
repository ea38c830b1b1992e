#pragma once
// A strict reader of comma-separated text as spreadsheet programs read it:
// fields separated by ",", rows ended by "\n" or "\r\n", a field in double
// quotes may hold commas, line breaks and doubled quotes. Used to check what
// the CSV export writes; the program itself never reads CSV.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

using Row = std::vector<std::string>;

// The rows of text, or none when a quote is misplaced or left open.
inline std::optional<std::vector<Row>> Parse(std::string_view text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the current field began with a quote
    bool fieldStarted = false;
    auto endField = [&] {
        row.push_back(field);
        field.clear();
        wasQuoted = false;
        fieldStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            if (fieldStarted) return std::nullopt; // a quote inside an unquoted field
            quoted = wasQuoted = fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            endField();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            if (wasQuoted) return std::nullopt; // text after the closing quote
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) return std::nullopt;
    if (fieldStarted || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace csv
