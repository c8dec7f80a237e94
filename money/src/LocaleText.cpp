/*
 * Turns a locale text in a named character set into characters: a UTF-8 set is decoded directly,
 * and any other set is first converted to UTF-8 with iconv. When iconv does not know the set, the
 * text is accepted only if its bytes are plain ASCII. Invalid or incomplete bytes give nullopt
 * rather than a guessed text.
 */
#include "LocaleText.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "utf8/Utf8.h"

namespace {

// Lower-cases the name and drops '-' and '_', so "UTF-8", "utf8" and "UTF_8" all match.
bool IsUtf8Name(std::string_view codeset)
{
    std::string folded;
    for (char c : codeset)
        if (c != '-' && c != '_')
            folded += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return folded == "utf8";
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

enum class Conversion { Done, UnknownSet, Invalid };

// Converts to UTF-8 with iconv, flushing any shift state at the end.
Conversion IconvToUtf8(std::string_view bytes, const std::string& codeset, std::string& utf8)
{
    if (codeset.empty())
        return Conversion::UnknownSet;  // "" would mean the process's set
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Conversion::UnknownSet;
    // iconv takes a non-const input pointer, so the bytes are copied first. Four output bytes per
    // input byte plus 16 is the first guess; on E2BIG the buffer doubles, and the loop resumes
    // from the input and output already advanced.
    std::vector<char> input(bytes.begin(), bytes.end());
    std::vector<char> output(4 * bytes.size() + 16);
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    Conversion result = Conversion::Done;
    // Once all input is converted, one more call with null input writes any closing shift
    // sequence, and only after that does the loop end.
    for (bool flushing = false;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t done =
            flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft) : iconv(cd, &in, &inLeft, &out, &outLeft);
        // errno is read at once, before the resize or any later call can change it.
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
        if (flushing)
            break;
        flushing = true;
    }
    iconv_close(cd);
    if (result == Conversion::Done)
        utf8.assign(output.data(), used);
    return result;
}

}  // namespace

std::optional<std::u32string> DecodeLocaleText(std::string_view bytes, std::string_view codeset)
{
    if (IsUtf8Name(codeset))
        return utf8::DecodeUtf8(bytes);
    std::string utf8;
    switch (IconvToUtf8(bytes, std::string(codeset), utf8)) {
    case Conversion::Done:
        return utf8::DecodeUtf8(utf8);
    case Conversion::UnknownSet:
        // ASCII reads the same in every set that a locale can use.
        if (IsAscii(bytes))
            return utf8::DecodeUtf8(bytes);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
