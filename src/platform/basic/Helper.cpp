/*
 * Converts text between UTF-8 and UTF-16, leaving both directions to gfx.
 */
#include "basic/Helper.h"

#include "gfx/Utf.h"

namespace Helper {

std::u16string Utf8ToWString(std::string_view utf8) { return gfx::ToUtf16(utf8); }
std::string WStringToUtf8(std::u16string_view text) { return gfx::ToUtf8(text); }

}  // namespace Helper
