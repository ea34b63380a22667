#include "gfx/Utf.h"

#include <glib.h>

namespace gfx {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// GLib refuses the whole text when one surrogate is unpaired; replace those first so the rest survives.
std::u16string WithPairedSurrogates(std::u16string_view text) {
  std::u16string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (IsHighSurrogate(result[i]) && i + 1 < result.size() && IsLowSurrogate(result[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(result[i]) || IsLowSurrogate(result[i])) {
      result[i] = kReplacement;
    }
  }
  return result;
}

std::string Utf16ToUtf8(std::u16string_view text, bool* ok) {
  glong written = 0;
  gchar* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                     static_cast<glong>(text.size()), nullptr, &written, nullptr);
  *ok = converted != nullptr;
  if (!converted) return {};
  std::string result(converted, static_cast<std::size_t>(written));
  g_free(converted);
  return result;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  bool ok = false;
  std::string result = Utf16ToUtf8(text, &ok);
  if (!ok) result = Utf16ToUtf8(WithPairedSurrogates(text), &ok);
  return result;
}

std::u16string ToUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
  glong written = 0;
  gunichar2* converted = g_utf8_to_utf16(valid, -1, nullptr, &written, nullptr);
  g_free(valid);
  if (!converted) return {};
  std::u16string result(reinterpret_cast<const char16_t*>(converted), static_cast<std::size_t>(written));
  g_free(converted);
  return result;
}

}  // namespace gfx
