#pragma once

#include <string>
#include <string_view>

namespace Helper {

// A wide copy of UTF-8 text (invalid sequences become U+FFFD).
std::u16string Utf8ToWString(std::string_view utf8);
// The reverse (unpaired surrogates become U+FFFD).
std::string WStringToUtf8(std::u16string_view text);

}  // namespace Helper
