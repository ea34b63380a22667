#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gfx {

// UTF-16 <-> UTF-8. Ill-formed input does not fail: an unpaired surrogate or an invalid UTF-8
// sequence becomes U+FFFD, so the rest of the text is kept.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view utf8);

// The file system path of a UTF-8 path: on Windows the wide path (so that files open with _wfopen,
// whatever the ANSI code page), elsewhere the bytes as they are.
std::filesystem::path Utf8Path(std::string_view utf8);

}  // namespace gfx
