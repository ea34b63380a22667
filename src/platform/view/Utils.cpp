/*
 * Wraps the canvas for drawing and measuring, and steps through animated bitmaps. The three text
 * functions differ only in the alignment they pass to DrawWrapped, and measuring shares its font
 * fallback, so a null font means the same font in both. For animation, StoreGifInternal collects
 * the delays and NextActiveFrameInternal then advances one frame per call, with the caller keeping
 * the index and the delays in between.
 */
#include "view/Utils.h"

#include "win/Window.h"

namespace view::Utils {
namespace {

const gfx::Font& FontOrDefault(const gfx::Font* font) {
  // Static because a reference to it is returned and must outlive the call.
  static const gfx::Font kDefault;
  return font ? *font : kDefault;
}

void DrawWrapped(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font, gfx::Colour colour,
                 const gfx::Rect& rect, gfx::HAlign horizontal, gfx::VAlign vertical) {
  gfx::TextFormat format;
  format.horizontal = horizontal;
  format.vertical = vertical;
  canvas.DrawText(text, FontOrDefault(font), colour, rect, format);
}

}  // namespace

gfx::Size GetTextExtent(std::u16string_view text, const gfx::Font* font, int maxWidth) {
  return gfx::MeasureText(text, FontOrDefault(font), maxWidth).Ceil();
}

void DrawTextInRect(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font, gfx::Colour colour,
                    const gfx::Rect& rect) {
  DrawWrapped(canvas, text, font, colour, rect, gfx::HAlign::Left, gfx::VAlign::Top);
}

void DrawTextInRectVerticalCenter(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font,
                                  gfx::Colour colour, const gfx::Rect& rect) {
  DrawWrapped(canvas, text, font, colour, rect, gfx::HAlign::Left, gfx::VAlign::Center);
}

void DrawTextCenter(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font, gfx::Colour colour,
                    const gfx::Rect& rect) {
  DrawWrapped(canvas, text, font, colour, rect, gfx::HAlign::Center, gfx::VAlign::Center);
}

void DrawImage(gfx::Canvas& canvas, const gfx::Bitmap* bitmap, const gfx::Rect& dest,
               std::optional<gfx::Rect> source) {
  if (bitmap) canvas.DrawImage(*bitmap, dest, source);
}

gfx::Path CreateRoundRect(const gfx::Rect& rect, int radius) { return gfx::Path::RoundRect(rect, radius); }

bool StoreGifInternal(const gfx::Bitmap& bitmap, std::vector<int>& delays) {
  // Cleared first so that delays from an earlier bitmap do not survive the early return.
  delays.clear();
  if (!bitmap.IsAnimated()) return false;
  delays = bitmap.FrameDelays();
  return true;
}

int NextActiveFrameInternal(gfx::Bitmap& bitmap, int& frameIndex, const std::vector<int>& delays) {
  const int count = bitmap.FrameCount();
  // With 3 frames, index 1 goes to 2 and index 2 wraps to 0; a negative index also starts at 0.
  const int next = frameIndex >= 0 && frameIndex + 1 < count ? frameIndex + 1 : 0;
  bitmap.SelectFrame(next);
  frameIndex = next;
  const auto index = static_cast<std::size_t>(next);
  return index < delays.size() ? delays[index] : bitmap.FrameDelayMs(next);
}

gfx::Rect GetWindowRelativeRect(win::WindowHandle window) { return win::GetWindowRelativeRect(window); }

}  // namespace view::Utils
