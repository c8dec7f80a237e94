#pragma once
// Decoding the texts of a locale into characters.

#include <optional>
#include <string>
#include <string_view>

// The characters of `bytes`, which are in the character set `codeset` (as nl_langinfo names
// it). UTF-8 is decoded strictly; another set is converted with iconv. nullopt when the
// bytes are not valid in that set, or the set is unknown and the bytes are not plain ASCII.
std::optional<std::u32string> DecodeLocaleText(std::string_view bytes, std::string_view codeset);
