#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "gfx/Rect.h"

namespace gfx {

// A part of a text drawn in its own style: [begin, end) in UTF-16 code units of the text.
struct TextRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool underline = false;
  std::optional<Colour> colour;  // the text colour when none
};

// A word-wrapped text with styled runs (the link control's anchors), laid out once and then drawn
// (Canvas::DrawStyledText), measured and hit-tested with the same lines that MeasureText would give.
// Converting offsets and styling the runs costs time linear in the text and the runs: the runs are not
// attributes of the layout (which Pango would apply line by line from the first) but styled by the
// drawing, glyph span by glyph span, with the pixels of an attributed layout. A long wrapped paragraph
// is laid out in pieces with the lines one layout would give it, so that its layout too takes time
// linear in its length.
class Canvas;

class StyledTextLayout {
 public:
  // Lines wrap at `width` (0 or less: only the text's own line breaks).
  StyledTextLayout(std::u16string_view text, const std::vector<TextRun>& runs, const Font& font, int width);
  ~StyledTextLayout();
  StyledTextLayout(const StyledTextLayout&) = delete;
  StyledTextLayout& operator=(const StyledTextLayout&) = delete;

  const Font& GetFont() const { return font_; }
  int Width() const { return width_; }
  // The logical extents, rounded up to whole pixels.
  Size Extent() const;
  // The UTF-16 offset of the character under a point of the layout, or nothing outside its lines.
  std::optional<std::size_t> OffsetAt(Point at) const;
  // The rectangle that [begin, end) takes on the line where it starts (empty for an empty range).
  Rect FirstLineBounds(std::size_t begin, std::size_t end) const;

 private:
  friend class Canvas;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Font font_;
  int width_;
};

}  // namespace gfx
