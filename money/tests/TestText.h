#pragma once
// UTF-8 views of character strings, so that failures print readably.

#include <string>

#include "utf8/Utf8.h"

inline std::string Utf8(const std::u32string& text)
{
    return utf8::ToUtf8(text);
}

// `blanks` blanks followed by `text` (UTF-8).
inline std::string Blanks(int blanks, const std::string& text)
{
    return std::string(blanks, ' ') + text;
}
