#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "gfx/Path.h"
#include "gfx/Rect.h"
#include "win/WindowHandle.h"

// The view library's drawing and animation helpers. Fonts come from the host and may be null: a null
// font draws and measures in the default font (gfx::Font()). A null bitmap draws nothing.
namespace view::Utils {

// The size of the text in the font: its own lines without a width limit, or wrapped at `maxWidth` as
// DrawTextInRect wraps it. Rounded up to whole pixels.
gfx::Size GetTextExtent(std::u16string_view text, const gfx::Font* font, int maxWidth = gfx::kUnboundedWidth);

// Text wrapped within the rectangle from its top-left corner, clipped to it.
void DrawTextInRect(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font, gfx::Colour colour,
                    const gfx::Rect& rect);
// The same, the block of lines vertically centred in the rectangle.
void DrawTextInRectVerticalCenter(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font,
                                  gfx::Colour colour, const gfx::Rect& rect);
// The same, every line centred horizontally and the block vertically.
void DrawTextCenter(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font, gfx::Colour colour,
                    const gfx::Rect& rect);

// The bitmap's current frame scaled into `dest`; with a source rectangle only that part of it.
void DrawImage(gfx::Canvas& canvas, const gfx::Bitmap* bitmap, const gfx::Rect& dest,
               std::optional<gfx::Rect> source = std::nullopt);

// A rectangle with its four corners rounded by quarter circles of `radius`.
gfx::Path CreateRoundRect(const gfx::Rect& rect, int radius);

// Animated images. StoreGifInternal fills `delays` with the delay in milliseconds of each frame and
// answers whether the bitmap is animated (two frames or more; otherwise `delays` is left empty).
bool StoreGifInternal(const gfx::Bitmap& bitmap, std::vector<int>& delays);
// Moves the bitmap to the frame after `frameIndex` (wrapping to the first), stores the new index in
// `frameIndex` and returns the new frame's delay: the time before the next step. Delays missing from
// `delays` come from the bitmap.
int NextActiveFrameInternal(gfx::Bitmap& bitmap, int& frameIndex, const std::vector<int>& delays);

// The window's rectangle in its parent's client coordinates (see win::GetWindowRelativeRect).
gfx::Rect GetWindowRelativeRect(win::WindowHandle window);

}  // namespace view::Utils
