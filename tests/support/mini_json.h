/*
 * Turns JSON text into a tree of Value objects by recursive descent. Parse builds a Reader, whose
 * ReadValue looks at the next character and calls itself for the items of arrays and the members
 * of objects. The reading methods share one position, which moves only forward, and the first
 * error ends the reading with an exception. The lookups on Value throw too when the kind, key or
 * index does not fit, so a test stops at the wrong value instead of going on with a default.
 */
#pragma once
// A small JSON reader for tests: enough to check a program's JSON output by
// its values rather than by its text. Throws std::runtime_error on bad input.
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mini_json {

struct Value {
    // Tells which field below holds the value; the others keep their defaults. ReadValue relies on
    // Null being the default, as its branch for null sets nothing.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::map<std::string, Value> members;

    bool IsNull() const { return kind == Kind::Null; }
    // Unlike std::map's own operator, this does not insert a missing key. The reference points
    // into this Value and lives no longer than it does.
    const Value& operator[](const std::string& key) const {
        if (kind != Kind::Object) throw std::runtime_error("not an object at key " + key);
        const auto it = members.find(key);
        if (it == members.end()) throw std::runtime_error("no key " + key);
        return it->second;
    }
    const Value& operator[](std::size_t i) const {
        if (kind != Kind::Array || i >= items.size())
            throw std::runtime_error("no item " + std::to_string(i));
        return items[i];
    }
    double Number() const {
        if (kind != Kind::Number) throw std::runtime_error("not a number");
        return number;
    }
    const std::string& Text() const {
        if (kind != Kind::String) throw std::runtime_error("not a string");
        return text;
    }
    // Gives 0 for null, booleans, numbers and strings, whose members stay empty.
    std::size_t Size() const { return kind == Kind::Array ? items.size() : members.size(); }
};

class Reader {
public:
    explicit Reader(const std::string& text) : s(text) {}
    Value Read() {
        Value v = ReadValue();
        Space();
        // For "12 x" the value ends at 2, the space moves pos to 3, and the x left over is refused
        // there.
        if (pos != s.size()) Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(pos));
    }
    void Space() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\t' || s[pos] == '\r')) ++pos;
    }
    // White space is consumed even when c does not follow and the result is false.
    bool Take(char c) {
        Space();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) Fail(std::string("expected ") + c);
    }
    // Compares only the word's own length: "nullx" matches null and leaves the x for the caller to
    // refuse.
    bool Word(const char* w) {
        const std::string word(w);
        if (s.compare(pos, word.size(), word) != 0) return false;
        pos += word.size();
        return true;
    }
    std::string ReadString() {
        Expect('"');
        std::string out;
        while (true) {
            if (pos >= s.size()) Fail("unterminated string");
            const char c = s[pos++];
            if (c == '"') return out;
            // Where char is signed, bytes of UTF-8 letters are negative; without the cast they
            // would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos >= s.size()) Fail("bad escape");
            const char e = s[pos++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                if (pos + 4 > s.size()) Fail("bad \\u");
                const unsigned code =
                    static_cast<unsigned>(std::strtoul(s.substr(pos, 4).c_str(), nullptr, 16));
                pos += 4;
                // Below 0x80 a code is a single UTF-8 byte, so one char is enough: the digits 0041
                // give 0x41, an A.
                if (code >= 0x80) Fail("only ASCII \\u escapes are read here");
                out += static_cast<char>(code);
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }
    Value ReadValue() {
        Space();
        Value v;
        if (pos >= s.size()) Fail("value expected");
        const char c = s[pos];
        if (c == '{') {
            ++pos;
            v.kind = Value::Kind::Object;
            // The empty object is settled first, because the loop demands a key each time round.
            // That is also why a comma before the closing brace is refused.
            if (Take('}')) return v;
            do {
                Space();
                const std::string key = ReadString();
                Expect(':');
                // emplace keeps the first entry and reports false for a repeated key.
                if (!v.members.emplace(key, ReadValue()).second) Fail("duplicate key " + key);
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++pos;
            v.kind = Value::Kind::Array;
            if (Take(']')) return v;
            do v.items.push_back(ReadValue());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            v.kind = Value::Kind::String;
            v.text = ReadString();
        } else if (Word("null")) {
        } else if (Word("true")) {
            v.kind = Value::Kind::Bool;
            v.boolean = true;
        } else if (Word("false")) {
            v.kind = Value::Kind::Bool;
        } else {
            const char* begin = s.c_str() + pos;
            char* end = nullptr;
            v.number = std::strtod(begin, &end);
            // strtod consumed nothing, so no number starts here, as at the ] in "[1,]".
            if (end == begin) Fail("value expected");
            v.kind = Value::Kind::Number;
            pos += static_cast<std::size_t>(end - begin);
        }
        return v;
    }

    // Only a reference, so the text must outlive the Reader. The Value returned holds its own
    // copies.
    const std::string& s;
    // Next character to read; it never passes s.size(), which Word needs because compare throws
    // beyond the end.
    std::size_t pos = 0;
};

inline Value Parse(const std::string& text) { return Reader(text).Read(); }

} // namespace mini_json
