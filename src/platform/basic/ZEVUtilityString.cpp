/*
 * Converts text between UTF-8 and UTF-16 and returns each result as a malloc block that the caller
 * must release through Free.
 */
#include "basic/ZEVUtilityString.h"

#include <cstdlib>
#include <string>

#include "gfx/Utf.h"

namespace {

template <typename Char>
Char* CopyToHeap(const std::basic_string<Char>& text) {
  // One unit more than the text holds the terminator: three char16_t units take (3 + 1) * 2 = 8
  // bytes.
  auto* block = static_cast<Char*>(std::malloc((text.size() + 1) * sizeof(Char)));
  if (block == nullptr) return nullptr;
  text.copy(block, text.size());
  block[text.size()] = Char{};
  return block;
}

}  // namespace

char16_t* ZEVUtilityString::ConvertUtf8ToUnicode(const char* utf8) {
  if (utf8 == nullptr) return nullptr;
  return CopyToHeap(gfx::ToUtf16(utf8));
}

char* ZEVUtilityString::ConvertUnicodeToUtf8(const char16_t* text) {
  if (text == nullptr) return nullptr;
  return CopyToHeap(gfx::ToUtf8(text));
}

void ZEVUtilityString::Free(void* block) { std::free(block); }
