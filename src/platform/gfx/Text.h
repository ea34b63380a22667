#pragma once

#include <string>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Rect.h"

namespace gfx {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// How text is laid out in a rectangle (the DrawText flags of GDI, the StringFormat of GDI+).
struct TextFormat {
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  bool wordWrap = true;      // break lines at the rectangle's width (words, or characters in a long word)
  bool singleLine = false;   // line breaks in the text are shown as spaces; implies no wrapping
  bool endEllipsis = false;  // text that does not fit ends with "…" on its last visible line
  bool clip = true;          // nothing is drawn outside the rectangle

  static TextFormat Wrapped() { return TextFormat{}; }
  static TextFormat Centred() { return TextFormat{HAlign::Center, VAlign::Center, true, false, false, true}; }
  static TextFormat SingleLine(HAlign horizontal = HAlign::Left, VAlign vertical = VAlign::Center) {
    return TextFormat{horizontal, vertical, false, true, false, true};
  }
  TextFormat& WithEllipsis() {
    endEllipsis = true;
    return *this;
  }
};

// No width limit for measuring. Any width of 0 or less means no limit, as a GDI+ layout rectangle of
// width 0 does.
constexpr int kUnboundedWidth = 0;

// The size of the text's lines (logical extents: the widest line, the lines' total height). With a
// width limit the text wraps at that width as DrawText would wrap it; without one only its own line
// breaks start new lines. Empty text measures 0 wide and one line high.
SizeF MeasureText(std::u16string_view text, const Font& font, int maxWidth = kUnboundedWidth);
SizeF MeasureText(std::string_view utf8, const Font& font, int maxWidth = kUnboundedWidth);
// The number of lines the text takes at that width.
int CountLines(std::u16string_view text, const Font& font, int maxWidth = kUnboundedWidth);

}  // namespace gfx
