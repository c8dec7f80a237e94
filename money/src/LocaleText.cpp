#include "LocaleText.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

bool IsUtf8Name(std::string_view codeset)
{
    std::string folded;
    for (char c : codeset)
        if (c != '-' && c != '_') folded += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return folded == "utf8";
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes)
{
    std::u32string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int length;
        char32_t c;
        char32_t lowest;
        if (lead < 0x80) { length = 1; c = lead; lowest = 0; }
        else if (lead >= 0xC2 && lead <= 0xDF) { length = 2; c = lead & 0x1F; lowest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0F; lowest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07; lowest = 0x10000; }
        else return std::nullopt;
        if (bytes.size() - i < std::size_t(length)) return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        text += c;
        i += length;
    }
    return text;
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

enum class Conversion { Done, UnknownSet, Invalid };

// Converts to UTF-8 with iconv, flushing any shift state at the end.
Conversion ToUtf8(std::string_view bytes, const std::string& codeset, std::string& utf8)
{
    if (codeset.empty()) return Conversion::UnknownSet;  // "" would mean the process's set
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return Conversion::UnknownSet;
    std::vector<char> input(bytes.begin(), bytes.end());
    std::vector<char> output(4 * bytes.size() + 16);
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    Conversion result = Conversion::Done;
    for (bool flushing = false;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t done = flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                          : iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        used = std::size_t(out - output.data());
        if (done == static_cast<std::size_t>(-1)) {
            if (error == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            result = Conversion::Invalid;  // an invalid or incomplete sequence
            break;
        }
        if (flushing) break;
        flushing = true;
    }
    iconv_close(cd);
    if (result == Conversion::Done) utf8.assign(output.data(), used);
    return result;
}

}  // namespace

std::optional<std::u32string> DecodeLocaleText(std::string_view bytes, std::string_view codeset)
{
    if (IsUtf8Name(codeset)) return DecodeUtf8(bytes);
    std::string utf8;
    switch (ToUtf8(bytes, std::string(codeset), utf8)) {
    case Conversion::Done: return DecodeUtf8(utf8);
    case Conversion::UnknownSet:
        // ASCII reads the same in every set that a locale can use.
        if (IsAscii(bytes)) return DecodeUtf8(bytes);
        return std::nullopt;
    default: return std::nullopt;
    }
}
