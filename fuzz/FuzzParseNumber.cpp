// ParseNumber on any text with any decimal separator: the value it gives is the correctly
// rounded value of the grammar's digits, and a text outside the grammar is refused with
// the conversion error that quotes the whole text, never anything else.

#include <string>

#include "FuzzSupport.h"
#include "ReferenceNumber.h"
#include "entry/Conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const char32_t sep = fuzz::Separator(in);
    std::u32string text;
    while (!in.Empty()) {
        std::uint8_t b = in.Byte();
        text += b < 0x80 ? static_cast<char32_t>(b) : (b < 0xC0 ? sep : fuzz::WideChar(b));
    }

    const auto expected = fuzz::ReferenceParse(text, sep);
    try {
        long double value = ParseNumber(text, sep);
        fuzz::Check(expected.has_value(), "accepted '" + fuzz::Utf8(text) + "'");
        fuzz::Check(fuzz::SameValue(value, expected->value),
                    "'" + fuzz::Utf8(text) + "' gave " + fuzz::Show(value) + ", not " + fuzz::Show(expected->value));
    } catch (const EConvertError& error) {
        fuzz::Check(!expected.has_value(), "refused '" + fuzz::Utf8(text) + "'");
        fuzz::CheckFloatRefusal(error.what(), text);
    }
    return 0;
}
