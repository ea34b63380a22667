#pragma once

#include "gfx/Colour.h"
#include "gfx/Font.h"

// The look shared by every theme image: one calm palette (white panels, a blue accent, grey text)
// that matches the colours of assets/settings/url.json, and one font family.
namespace theme::style {

using gfx::Colour;

inline constexpr Colour kAccent = Colour::FromRgb(0x2B, 0x7D, 0xE9);      // color:common:button:normal
inline constexpr Colour kAccentDark = Colour::FromRgb(0x1C, 0x62, 0xC0);  // color:common:button:pressed
inline constexpr Colour kAccentSoft = Colour::FromRgb(0xE8, 0xF1, 0xFD);  // color:toolbox:click:background
inline constexpr Colour kAccentMid = Colour::FromRgb(0xB6, 0xD2, 0xF7);
inline constexpr Colour kWhite = Colour::FromRgb(0xFF, 0xFF, 0xFF);
inline constexpr Colour kPanel = Colour::FromRgb(0xF3, 0xF5, 0xF8);  // color:tarvel:devicelist:background
inline constexpr Colour kBand = Colour::FromRgb(0xF0, 0xF3, 0xFA);   // the permission window's row band
inline constexpr Colour kLine = Colour::FromRgb(0xDD, 0xE2, 0xE8);
inline constexpr Colour kMuted = Colour::FromRgb(0xB4, 0xBC, 0xC6);
inline constexpr Colour kGrey = Colour::FromRgb(0x7A, 0x84, 0x90);
inline constexpr Colour kInk = Colour::FromRgb(0x2E, 0x35, 0x40);
inline constexpr Colour kDevice = Colour::FromRgb(0x2F, 0x36, 0x42);  // phone bodies
inline constexpr Colour kGreen = Colour::FromRgb(0x2E, 0xB8, 0x72);
inline constexpr Colour kRed = Colour::FromRgb(0xE5, 0x48, 0x4D);
inline constexpr Colour kOrange = Colour::FromRgb(0xF5, 0xA6, 0x23);

inline gfx::Font Regular(int px) { return gfx::Font(gfx::Font::kDefaultFamily, px, gfx::FontWeight::Normal); }
inline gfx::Font Bold(int px) { return gfx::Font(gfx::Font::kDefaultFamily, px, gfx::FontWeight::Bold); }

}  // namespace theme::style
