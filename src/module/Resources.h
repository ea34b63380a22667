#pragma once

// The module's look-ups of fonts, colours, addresses, settings, theme images and texts, and the
// numbered placeholders of translated texts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/Bitmap.h"
#include "gfx/Colour.h"
#include "gfx/Font.h"

namespace tarvel {

// Host-owned fonts by key ("font:16:normal", "font:gdiplus:16:bold"); null when the host has none.
gfx::Font* GetFont(const char* key);
gfx::Font* GetGdiplusFont(const char* key);
// The longest web address the module takes from the host, in bytes. The addresses are shown (the Wi-Fi
// dialog's download link) as well as opened; an answer longer than any real address is no address.
inline constexpr std::size_t kLongestAddress = 4096;

// A web address by key ("url:privacy-policy"), UTF-8 and host-owned; null when the host has none or
// answers with more than kLongestAddress bytes (one line on standard error then).
const char* FindUrl(const char* key);

// A colour of the settings store "url" as 0x00BBGGRR (0 when absent).
std::uint32_t GetColour(const char* key);
// The same colour as a gfx::Colour.
inline gfx::Colour GetGdiColour(const char* key) { return gfx::Colour::FromGdi(GetColour(key)); }
// A text of the settings store "url", owned by the store; null when absent.
const char* GetSetting(const char* key);

// A theme image by relative path with backslashes ("connect\phone.png"), loaded from the theme folder;
// null when it cannot be loaded. The caller owns it.
std::unique_ptr<gfx::Bitmap> LoadThemeImage(std::u16string_view path);

// The translation of an English text or a text key in the domain "Tarvel" (a copy).
std::u16string Translate(const char* text);

// Numbered placeholders ("[1]", "[2]", "[01]") replaced by the value stored under their digits as
// written; a placeholder without a value disappears; everything else stays.
using PlaceholderValues = std::map<std::u16string, std::u16string>;
std::u16string ReplacePlaceholders(std::u16string_view text, const PlaceholderValues& values);

}  // namespace tarvel
