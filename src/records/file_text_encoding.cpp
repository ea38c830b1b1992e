/*
 * Converts between wxString and file bytes in ISO 8859-1 or UTF-8. No marker tells the two apart:
 * DecodeFileText reads bytes as UTF-8 if they include high bytes and are valid UTF-8, otherwise as
 * ISO 8859-1. EncodeFileText applies the same test to its own output, so the two must be changed
 * together.
 */
#include "records/file_text_encoding.h"

#include <cstdint>
#include <string>

namespace {

bool HasHighBytes(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    // Surrogates and values above U+10FFFF have no UTF-8 form and come out as the replacement
    // character U+FFFD.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The top bits go in the first byte and the low six in the next: U+00E9 gives 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the UTF-8 sequence starting at bytes[i] and its code point, or 0
// when it is not a valid (shortest, non-surrogate) sequence.
std::size_t Utf8Sequence(std::string_view bytes, std::size_t i, std::uint32_t& code) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    // The caller must pass i below bytes.size(), as this read is not checked.
    const unsigned char lead = b(i);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is invalid; this test also keeps the reads below
    // inside the view.
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    // min is the smallest value that needs this length, which exposes overlong forms: 0xC0 0x80
    // yields 0, below 0x80, and is refused.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

bool FitsLatin1(const wxString& text) {
    for (const wxUniChar c : text)
        if (c.GetValue() > 0xFF) return false;
    return true;
}

bool IsValidUtf8(std::string_view bytes) {
    std::uint32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Sequence(bytes, i, code);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ToLatin1(const wxString& text) {
    std::string out;
    out.reserve(text.length());
    // A character beyond 0xFF is lost as "?", so callers that must keep it test FitsLatin1 first.
    for (const wxUniChar c : text) out += c.GetValue() <= 0xFF ? static_cast<char>(c.GetValue()) : '?';
    return out;
}

std::string ToUtf8(const wxString& text) {
    std::string out;
    out.reserve(text.length());
    // A wxString of 16-bit units (Windows) holds a character beyond U+FFFF as
    // a surrogate pair: one character in UTF-8.
    std::uint32_t high = 0;
    for (const wxUniChar c : text) {
        const std::uint32_t u = static_cast<std::uint32_t>(c.GetValue());
        if (high != 0 && u >= 0xDC00 && u <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
            high = 0;
            continue;
        }
        // A high half not followed by its low half goes out alone, and AppendUtf8 turns it into
        // U+FFFD.
        if (high != 0) AppendUtf8(out, high);
        high = 0;
        if (sizeof(wchar_t) == 2 && u >= 0xD800 && u <= 0xDBFF)
            high = u;
        else
            AppendUtf8(out, u);
    }
    if (high != 0) AppendUtf8(out, high);
    return out;
}

std::string EncodeFileText(const wxString& text) {
    if (FitsLatin1(text)) {
        std::string latin1 = ToLatin1(text);
        // ISO 8859-1 bytes that happen to form valid UTF-8 ("Ã©") would be read
        // back as other letters; such a text goes out as UTF-8 instead.
        if (!HasHighBytes(latin1) || !IsValidUtf8(latin1)) return latin1;
    }
    return ToUtf8(text);
}

wxString DecodeFileText(std::string_view bytes) {
    std::wstring wide;
    wide.reserve(bytes.size());
    if (HasHighBytes(bytes) && IsValidUtf8(bytes)) {
        std::uint32_t code;
        for (std::size_t i = 0; i < bytes.size();) {
            // The bytes were validated above, so the step is at least 1; a result of 0 would keep
            // this loop from ending.
            i += Utf8Sequence(bytes, i, code);
            if (sizeof(wchar_t) == 2 && code >= 0x10000) {
                wide += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
                wide += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                wide += static_cast<wchar_t>(code);
            }
        }
    } else {
        // Through unsigned char first, because plain char may be signed: byte 0xE9 must become
        // U+00E9, not a negative value.
        for (const char c : bytes) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wxString(wide);
}
