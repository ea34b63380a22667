#pragma once

// The conversion library: UTF-8 <-> UTF-16 copies on the C heap. Ill-formed input is never an error:
// an invalid UTF-8 sequence or an unpaired surrogate becomes U+FFFD and the rest is kept.
class ZEVUtilityString {
 public:
  // A new NUL-terminated copy (release with Free); null for null input or when memory runs out.
  static char16_t* ConvertUtf8ToUnicode(const char* utf8);
  static char* ConvertUnicodeToUtf8(const char16_t* text);
  // Releases a copy made by this library (the C heap's free; null is fine).
  static void Free(void* block);
};
