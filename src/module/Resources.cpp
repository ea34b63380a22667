/*
 * Answers look-ups from three sources: the host's command bus for fonts and addresses, the
 * settings store "url" for colours and texts, and the theme folder for images. Translated texts
 * come from the translation domain, and their numbered placeholders are filled in a separate step
 * that the caller makes. What the host or the store returns is passed on as a borrowed pointer,
 * while images and translated texts belong to the caller.
 */
#include "module/Resources.h"

#include <cstdio>
#include <cstring>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "basic/ZEVUtilityImage.h"
#include "basic/ZEVUtilityString.h"
#include "i18n/Translations.h"
#include "module/Commands.h"
#include "module/Module.h"

namespace tarvel {
namespace {

// The key goes out in one field and the answer comes back in another, which the zeroed record
// leaves null if nothing is sent. The callers cast the untyped result, so each must name the
// command that yields its type.
void* LookUp(const char* name, const char* key) {
  CommandRequest request = NewRequest(name);
  request.text = key;
  SendCommand(request);
  return request.pointer;
}

ZEVUserDefaults* UrlStore() { return ZEVUserDefaults::GetUserDefaults("url"); }

// The colours of the page when the store "url" lacks one or cannot be read (the values of the bundled
// url.json): without them every colour would read 0 and the bar would turn black under its text.
constexpr std::pair<std::string_view, std::uint32_t> kDefaultColours[] = {
    {"color:common:button:normal", 0xE97D2B},
    {"color:common:button:pressed", 0xC0621C},
    {"color:title:background", 0xE97D2B},
    {"color:title:category:select:background", 0xE97D2B},
    {"color:tarvel:devicelist:background", 0xF8F5F3},
    {"color:tarvel:devicelist:selected:background", 0xFFFFFF},
    {"color:toolbox:click:background", 0xFDF1E8},
};

std::uint32_t DefaultColour(const char* key) {
  // Needed before the loop, since comparing a string_view with a null pointer would read through
  // it.
  if (key == nullptr) return 0;
  for (const auto& [name, colour] : kDefaultColours) {
    if (name == key) return colour;
  }
  return 0;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

gfx::Font* GetFont(const char* key) { return static_cast<gfx::Font*>(LookUp(command::kGetFont, key)); }

gfx::Font* GetGdiplusFont(const char* key) {
  return static_cast<gfx::Font*>(LookUp(command::kGetGdiplusFont, key));
}

const char* FindUrl(const char* key) {
  const auto* url = static_cast<const char*>(LookUp(command::kFindUrl, key));
  // Null passes through silently; an address of exactly 4096 bytes is still accepted.
  if (url == nullptr || std::strlen(url) <= kLongestAddress) return url;
  std::fprintf(stderr, "device page: the host's address for \"%s\" is longer than %zu bytes: not used\n",
               key != nullptr ? key : "", kLongestAddress);
  return nullptr;
}

std::uint32_t GetColour(const char* key) { return UrlStore()->GetRGB(key, DefaultColour(key)); }

const char* GetSetting(const char* key) { return UrlStore()->GetString(key); }

std::unique_ptr<gfx::Bitmap> LoadThemeImage(std::u16string_view path) {
  char16_t* folder = ZEVUtilityApp::GetProductThemesDir();
  if (folder == nullptr) return nullptr;
  std::u16string full(folder);
  // Released once copied and before the empty check, so that both ways out have freed it.
  ZEVUtilityString::Free(folder);
  if (full.empty()) return nullptr;  // no theme folder: a relative path must not open from anywhere else
  // No separator is put in between, so the folder's text must already end with one.
  full += path;
  return ZEVUtilityImage::GetBitmap(full.c_str(), 96, 96);
}

std::u16string Translate(const char* text) {
  const char16_t* translated = wxGetTranslation(text, "Tarvel");
  return translated == nullptr ? std::u16string() : std::u16string(translated);
}

// `position` marks the start of the text not yet copied, `scan` where the search resumes. With "1"
// = "App", "Open [1] on [2]" copies "Open ", adds "App", resumes at 8, copies " on " and drops
// "[2]". Values go straight to the result and are not searched, so a "[2]" inside a value stays.
std::u16string ReplacePlaceholders(std::u16string_view text, const PlaceholderValues& values) {
  std::u16string result;
  std::size_t position = 0;
  std::size_t scan = 0;
  while ((scan = text.find(u'[', scan)) != std::u16string_view::npos) {
    std::size_t end = scan + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == scan + 1 || end == text.size() || text[end] != u']') {
      // Moving by one character lets "[[1]" keep its first bracket and still replace the "[1]"
      // after it.
      ++scan;  // not a placeholder: the bracket stays and the search goes on after it
      continue;
    }
    result.append(text.substr(position, scan - position));
    auto value = values.find(std::u16string(text.substr(scan + 1, end - scan - 1)));
    if (value != values.end()) result += value->second;
    position = scan = end + 1;
  }
  // After a placeholder at the very end `position` equals the size, for which substr gives an
  // empty view.
  result.append(text.substr(position));
  return result;
}

}  // namespace tarvel
