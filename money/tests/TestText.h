#pragma once
// UTF-8 views of character strings, so that failures print readably.

#include <cstdio>
#include <string>

inline std::string Utf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else if (c >= 0x10000 && c <= 0x10FFFF) {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            char escaped[24];
            std::snprintf(escaped, sizeof escaped, "\\x{%lX}", static_cast<unsigned long>(c));
            out += escaped;
        }
    }
    return out;
}

// `blanks` blanks followed by `text` (UTF-8).
inline std::string Blanks(int blanks, const std::string& text) { return std::string(blanks, ' ') + text; }
