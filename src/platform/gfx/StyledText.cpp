#include "gfx/StyledText.h"

#include <algorithm>
#include <string>

#include "gfx/CairoNative.h"
#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"

namespace gfx {

namespace {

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
  // The runs in bytes, in text order. They are not Pango attributes of the layout: Pango applies its
  // attributes line by line from the first, so a long text with many runs would lay out in quadratic
  // time; the drawing styles each line's part of the runs itself, walking lines and runs together.
  struct ByteRun {
    int begin;
    int end;
    bool underline;
    std::optional<Colour> colour;
  };
  std::vector<ByteRun> runs;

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

  // A layout of its own: the shared layouts of MeasureText and DrawText must not be drawn in pieces.
  impl_->layout = MakeUncachedLayout(utf8, font, width, -1, TextFormat::Wrapped());
  for (const TextRun& run : runs) {
    const int begin = impl_->Byte(run.begin), end = impl_->Byte(run.end);
    if (begin < end && (run.underline || run.colour))
      impl_->runs.push_back({begin, end, run.underline, run.colour});
  }
  std::stable_sort(impl_->runs.begin(), impl_->runs.end(),
                   [](const Impl::ByteRun& a, const Impl::ByteRun& b) { return a.begin < b.begin; });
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

namespace {

void SetSource(cairo_t* cr, Colour colour) {
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
}

double Pixels(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

}  // namespace

// Defined here, where the layout's inside is known. The layout carries no attributes (see Impl): each
// line's glyphs are drawn span by span, a span being the glyphs of one style (the text colour, or a
// run's colour and underline), at the places Pango shaped them, so the pixels are those of a layout
// with the runs as attributes. A glyph's style is that of the run holding its cluster's first byte;
// the runs are found with a cursor that moves along with the glyphs, so lines, glyphs and runs are each
// walked once.
void Canvas::DrawStyledText(const StyledTextLayout& text, Colour colour, Point at) {
  cairo_t* cr = CairoContext(*this);
  PangoLayout* layout = text.impl_->layout.get();
  const auto& runs = text.impl_->runs;
  cairo_save(cr);
  if (runs.empty()) {
    SetSource(cr, colour);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    return;
  }

  using ByteRun = StyledTextLayout::Impl::ByteRun;
  std::size_t cursor = 0;  // the first run that ends after the last byte asked for
  int lastByte = 0;
  // The run that holds `byte`, or null.
  const auto runAt = [&](int byte) -> const ByteRun* {
    if (byte < lastByte) {  // moved back (right-to-left text): found again from the start
      cursor = static_cast<std::size_t>(
          std::partition_point(runs.begin(), runs.end(), [&](const ByteRun& r) { return r.end <= byte; }) -
          runs.begin());
    }
    lastByte = byte;
    while (cursor < runs.size() && runs[cursor].end <= byte) ++cursor;
    return cursor < runs.size() && runs[cursor].begin <= byte ? &runs[cursor] : nullptr;
  };

  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle box;
    pango_layout_iter_get_line_extents(iter, nullptr, &box);
    const double baseline = at.y + Pixels(pango_layout_iter_get_baseline(iter));
    int x = box.x;  // Pango units from the layout's left edge
    for (GSList* item = line->runs; item != nullptr; item = item->next) {
      auto* run = static_cast<PangoGlyphItem*>(item->data);
      PangoGlyphString* glyphs = run->glyphs;
      PangoFont* font = run->item->analysis.font;
      int spanStart = 0;
      int spanX = x;
      const ByteRun* spanStyle =
          glyphs->num_glyphs > 0 ? runAt(run->item->offset + glyphs->log_clusters[0]) : nullptr;
      const auto drawSpan = [&](int end, int width) {
        if (end <= spanStart) return;
        PangoGlyphString span{};
        span.num_glyphs = end - spanStart;
        span.glyphs = glyphs->glyphs + spanStart;
        span.log_clusters = glyphs->log_clusters + spanStart;
        const Colour spanColour = spanStyle != nullptr && spanStyle->colour ? *spanStyle->colour : colour;
        SetSource(cr, spanColour);
        cairo_move_to(cr, at.x + Pixels(spanX), baseline);
        pango_cairo_show_glyph_string(cr, font, &span);
        if (spanStyle != nullptr && spanStyle->underline) {
          PangoFontMetrics* metrics = pango_font_get_metrics(font, run->item->analysis.language);
          const int position = pango_font_metrics_get_underline_position(metrics);
          const int thickness = pango_font_metrics_get_underline_thickness(metrics);
          pango_font_metrics_unref(metrics);
          cairo_rectangle(cr, at.x + Pixels(spanX), baseline - Pixels(position), Pixels(width),
                          Pixels(thickness));
          cairo_fill(cr);
        }
      };
      int width = 0;
      for (int g = 0; g < glyphs->num_glyphs; ++g) {
        const ByteRun* style = runAt(run->item->offset + glyphs->log_clusters[g]);
        if (style != spanStyle) {
          drawSpan(g, width);
          spanStart = g;
          spanX += width;
          width = 0;
          spanStyle = style;
        }
        width += glyphs->glyphs[g].geometry.width;
      }
      drawSpan(glyphs->num_glyphs, width);
      x = spanX + width;
    }
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  cairo_restore(cr);
}

}  // namespace gfx
