#pragma once
// What every fuzz target shares: reading structured input out of the fuzzer's bytes, the
// one way a target reports a broken rule, and an independent UTF-8 encoder for messages.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::size_t Left() const { return m_size - m_pos; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint64_t Bits64()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
        return v;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "broken rule: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool ok, const std::string& what)
{
    if (!ok) Fail(what);
}

// Code points that are not characters (surrogates, past U+10FFFF) become U+FFFD.
inline std::string Utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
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
    return out;
}

// A character beyond ASCII for a byte of 0x80 and above: a few real separators and some
// code points that are no characters at all.
inline char32_t WideChar(std::uint8_t b)
{
    static constexpr char32_t wide[] = {0x00A0, 0x066B, 0x202F, 0x1F600, 0xD800, 0x110000, 0xFFFF, 0x2212};
    return wide[b % (sizeof wide / sizeof wide[0])];
}

// A decimal separator as a locale may have it; never a digit, a blank or a sign, which
// the grammar of a number could not tell apart from its own characters.
inline char32_t Separator(Input& in)
{
    std::uint8_t b = in.Byte();
    switch (b % 4) {
    case 0: return U'.';
    case 1: return U',';
    case 2: return WideChar(in.Byte());
    default: {
        char32_t c = in.Byte() & 0x7F;
        if ((c >= U'0' && c <= U'9') || c == U' ' || c == U'+' || c == U'-' || c < 0x21) return U'.';
        return c;
    }
    }
}

} // namespace fuzz
