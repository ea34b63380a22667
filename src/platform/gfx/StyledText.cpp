#include "gfx/StyledText.h"

#include <algorithm>
#include <string>

#include "gfx/CairoNative.h"
#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"

namespace gfx {

namespace {

guint16 Channel(std::uint8_t value) { return static_cast<guint16>(value * 257); }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

struct StyledTextLayout::Impl {
  LayoutPtr layout;
  // The UTF-8 byte offset of every UTF-16 offset (one more than the text's length), so that runs and
  // hit-tests convert in constant time instead of converting the text before them again.
  std::vector<int> byteOf;

  int Byte(std::size_t offset) const { return byteOf[std::min(offset, byteOf.size() - 1)]; }
};

StyledTextLayout::StyledTextLayout(std::u16string_view text, const std::vector<TextRun>& runs,
                                   const Font& font, int width)
    : impl_(std::make_unique<Impl>()), font_(font), width_(width) {
  std::string utf8;
  utf8.reserve(text.size());
  impl_->byteOf.resize(text.size() + 1);
  for (std::size_t i = 0; i < text.size();) {
    impl_->byteOf[i] = static_cast<int>(utf8.size());
    const char16_t unit = text[i];
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    if (pair) {
      impl_->byteOf[i + 1] = static_cast<int>(utf8.size());  // inside the pair: its start
      AppendUtf8(utf8, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      i += 2;
    } else {
      // An unpaired surrogate shows as U+FFFD, as everywhere else in the drawing library.
      AppendUtf8(utf8, unit >= 0xD800 && unit < 0xE000 ? char32_t{0xFFFD} : char32_t{unit});
      ++i;
    }
  }
  impl_->byteOf[text.size()] = static_cast<int>(utf8.size());

  // A layout of its own: the shared layouts of MeasureText and DrawText must not take these runs.
  impl_->layout = MakeUncachedLayout(utf8, font, width, -1, TextFormat::Wrapped());
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TextRun& run : runs) {
    const int begin = impl_->Byte(run.begin), end = impl_->Byte(run.end);
    if (begin >= end) continue;
    auto add = [&](PangoAttribute* attribute) {
      attribute->start_index = static_cast<guint>(begin);
      attribute->end_index = static_cast<guint>(end);
      pango_attr_list_insert(attributes, attribute);  // in text order: appended
    };
    if (run.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (run.colour)
      add(pango_attr_foreground_new(Channel(run.colour->Red()), Channel(run.colour->Green()),
                                    Channel(run.colour->Blue())));
  }
  pango_layout_set_attributes(impl_->layout.get(), attributes);
  pango_attr_list_unref(attributes);
}

StyledTextLayout::~StyledTextLayout() = default;

Size StyledTextLayout::Extent() const { return LayoutSize(impl_->layout.get()).Ceil(); }

std::optional<std::size_t> StyledTextLayout::OffsetAt(Point at) const {
  int index = 0, trailing = 0;
  if (!pango_layout_xy_to_index(impl_->layout.get(), at.x * PANGO_SCALE, at.y * PANGO_SCALE, &index,
                                &trailing)) {
    return std::nullopt;
  }
  // The first UTF-16 offset at that byte (the start of a surrogate pair for the pair's bytes).
  const auto& bytes = impl_->byteOf;
  auto it = std::upper_bound(bytes.begin(), bytes.end(), index);
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - bytes.begin()) - 1));
}

Rect StyledTextLayout::FirstLineBounds(std::size_t beginOffset, std::size_t endOffset) const {
  const int begin = impl_->Byte(beginOffset), end = impl_->Byte(endOffset);
  if (begin >= end) return {};
  PangoLayout* layout = impl_->layout.get();
  int lineNumber = 0, x0 = 0, x1 = 0;
  pango_layout_index_to_line_x(layout, begin, FALSE, &lineNumber, &x0);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, lineNumber);
  pango_layout_line_index_to_x(line, std::min(end, line->start_index + line->length), FALSE, &x1);
  PangoRectangle glyph;
  pango_layout_index_to_pos(layout, begin, &glyph);
  const int left = PANGO_PIXELS_FLOOR(std::min(x0, x1));
  const int right = PANGO_PIXELS_CEIL(std::max(x0, x1));
  return Rect{left, PANGO_PIXELS_FLOOR(glyph.y), right - left, PANGO_PIXELS_CEIL(glyph.height)};
}

// Defined here, where the layout's inside is known.
void Canvas::DrawStyledText(const StyledTextLayout& text, Colour colour, Point at) {
  cairo_t* cr = CairoContext(*this);
  cairo_save(cr);
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
  cairo_move_to(cr, at.x, at.y);
  pango_cairo_show_layout(cr, text.impl_->layout.get());
  cairo_restore(cr);
}

}  // namespace gfx
