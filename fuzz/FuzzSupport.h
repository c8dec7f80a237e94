#pragma once
// What every fuzz target shares: reading structured input out of the fuzzer's bytes, the
// one way a target reports a broken rule, and the UTF-8 of texts in messages.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "utf8/Utf8.h"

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
        for (int i = 0; i < 8; ++i)
            v = v << 8 | Byte();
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
    if (!ok)
        Fail(what);
}

// Texts in failure messages, as the program writes its own messages.
inline std::string Utf8(std::u32string_view text)
{
    return utf8::ToUtf8(text);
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
    case 0:
        return U'.';
    case 1:
        return U',';
    case 2:
        return WideChar(in.Byte());
    default: {
        char32_t c = in.Byte() & 0x7F;
        if ((c >= U'0' && c <= U'9') || c == U' ' || c == U'+' || c == U'-' || c < 0x21)
            return U'.';
        return c;
    }
    }
}

}  // namespace fuzz
