#pragma once

// Pango layouts shared by text drawing and measuring (internal to the drawing library), so that text
// is measured exactly as it is drawn.

#include <pango/pangocairo.h>

#include <memory>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Text.h"

namespace gfx {

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// A layout of the text in the font: `width` limits the lines when wrapping or ellipsizing (0 or less:
// no limit), `height` limits the lines shown with an end ellipsis (negative: no limit).
LayoutPtr MakeLayout(std::string_view utf8, const Font& font, int width, int height,
                     const TextFormat& format);

// The same, made afresh for a caller that changes it (the shared layouts above must stay as made).
LayoutPtr MakeUncachedLayout(std::string_view utf8, const Font& font, int width, int height,
                             const TextFormat& format);

// The longest stretch of a wrapped text that StyledTextLayout lays out in one layout (a longer one is
// laid out in pieces of about that many UTF-8 bytes; 0: always whole). Per thread; tests set it.
int StyledTextPieceBytes();
void SetStyledTextPieceBytes(int bytes);

// The layout's logical extents in pixels.
SizeF LayoutSize(PangoLayout* layout);

}  // namespace gfx
