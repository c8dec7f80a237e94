#pragma once
// UTF-8 of texts of characters, and the characters of UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// UTF-8 of text; a value that is no character (a surrogate, above U+10FFFF) becomes U+FFFD.
std::string ToUtf8(std::u32string_view text);

// The characters of bytes, decoded strictly: nullopt for a stray or missing continuation
// byte, an overlong form, a surrogate or a value above U+10FFFF.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

}  // namespace utf8
