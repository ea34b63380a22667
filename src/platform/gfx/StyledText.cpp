#include "gfx/StyledText.h"

#include <fribidi.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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

// A long paragraph is laid out in pieces. Pango breaks a paragraph's lines one after the other, and
// each break shapes the rest of the paragraph again, so one layout of a long paragraph costs time that
// grows with the square of its length. A piece is a layout of a stretch of the text that starts where
// one of the text's lines starts; its lines are the text's lines as long as they end well before the
// stretch does (a line's break depends only on the text from its start to a little after its end). Of
// each piece only those lines count; the next piece starts one counted line earlier (its first line is
// laid out again and checked against the line found before) so that shaping and the bidirectional
// algorithm see the same text before each counted line as in one layout of the whole text.
//
// Bidirectional levels may depend on text further away than that, so pieces are used only where they
// cannot: text without explicit embeddings or isolates whose strong characters all run one way (left
// to right with no Arabic numbers; or right to left, where a piece's line before its counted ones has a
// strong character of its own). Any other text, and any text that does not wrap, is one layout.
namespace {

// A counted line ends at least this far before its piece's text does.
constexpr int kPieceMargin = 64;

thread_local int pieceBytes = 4096;

enum class Flow { Whole, LeftToRight, RightToLeft };

Flow FlowOf(std::string_view utf8) {
  bool left = false, right = false, arabicNumber = false;
  for (const char* p = utf8.data(); p < utf8.data() + utf8.size(); p = g_utf8_next_char(p)) {
    const FriBidiCharType type = fribidi_get_bidi_type(g_utf8_get_char(p));
    if (FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type)) return Flow::Whole;
    left = left || type == FRIBIDI_TYPE_LTR;
    right = right || type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
    arabicNumber = arabicNumber || type == FRIBIDI_TYPE_AN;
  }
  if (!right && !arabicNumber) return Flow::LeftToRight;
  if (!left && right) return Flow::RightToLeft;
  return Flow::Whole;
}

bool HasRightToLeftLetter(std::string_view utf8) {
  for (const char* p = utf8.data(); p < utf8.data() + utf8.size(); p = g_utf8_next_char(p)) {
    const FriBidiCharType type = fribidi_get_bidi_type(g_utf8_get_char(p));
    if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) return true;
  }
  return false;
}

double Pixels(std::int64_t pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

// The start of the UTF-8 character at or before `at`.
int CharacterStart(std::string_view utf8, int at) {
  while (at > 0 && at < static_cast<int>(utf8.size()) &&
         (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
    --at;
  return at;
}

}  // namespace

int StyledTextPieceBytes() { return pieceBytes; }
void SetStyledTextPieceBytes(int bytes) { pieceBytes = std::max(0, bytes); }

struct StyledTextLayout::Impl {
  // One layout of the text's bytes [start, ...), whose lines [firstLine, endLine) are lines of the
  // text: the first of them begins at `top` (Pango units) of the whole text's lines, at `layoutTop` of
  // its own layout.
  struct Piece {
    LayoutPtr layout;
    int start = 0;
    int firstLine = 0;
    int endLine = 0;
    int firstByte = 0;  // the text's bytes the counted lines hold: [firstByte, endByte)
    int endByte = 0;
    int top = 0;
    int layoutTop = 0;
    int height = 0;
  };
  std::vector<Piece> pieces;
  bool whole = false;        // one piece, the text's layout (its lines are all counted)
  PangoRectangle logical{};  // of all the text's lines in pieces, as pango_layout_get_extents gives it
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

  void LayOut(const std::string& utf8, const Font& font, int width);
  bool LayOutInPieces(const std::string& utf8, const Font& font, int width, Flow flow);
  void AddWhole(LayoutPtr layout);
  // The piece whose counted lines hold the byte (the last one for the text's end), and the one at a
  // height of the text (Pango units), or null outside the lines.
  const Piece& PieceAtByte(int byte) const;
  const Piece* PieceAtY(int y) const;
};

void StyledTextLayout::Impl::AddWhole(LayoutPtr layout) {
  pieces.clear();
  whole = true;
  Piece piece;
  piece.endLine = std::numeric_limits<int>::max();
  piece.endByte = std::numeric_limits<int>::max();
  piece.layout = std::move(layout);
  pieces.push_back(std::move(piece));
}

void StyledTextLayout::Impl::LayOut(const std::string& utf8, const Font& font, int width) {
  if (width > 0 && pieceBytes > 0 && static_cast<int>(utf8.size()) > pieceBytes) {
    const Flow flow = FlowOf(utf8);
    if (flow != Flow::Whole && LayOutInPieces(utf8, font, width, flow)) return;
  }
  // A layout of its own: the shared layouts of MeasureText and DrawText must not be drawn in pieces.
  AddWhole(MakeUncachedLayout(utf8, font, width, -1, TextFormat::Wrapped()));
}

// False when a piece's lines did not meet the lines found before (then the text is laid out whole).
bool StyledTextLayout::Impl::LayOutInPieces(const std::string& utf8, const Font& font, int width, Flow flow) {
  const int length = static_cast<int>(utf8.size());
  const std::string_view text(utf8);
  int start = 0;   // where the next piece's text starts: a line start of the text
  int resume = 0;  // the first byte of the text not yet in a counted line; a line start too
  int top = 0;
  // A piece is at least a few margins long, so that it holds lines to count.
  const int pieceSize = std::max(pieceBytes, 4 * kPieceMargin);
  int size = pieceSize;
  bool first = true;
  int left = 0, right = 0;  // the lines' logical extents across all pieces
  while (resume < length) {
    const int end = size >= length - start ? length : CharacterStart(text, start + size);
    // Right to left, the text of the first piece needs a strong character (Pango takes the direction
    // of a paragraph without one from the first in its text).
    if (flow == Flow::RightToLeft && first && end < length && !HasRightToLeftLetter(text.substr(0, end))) {
      size *= 2;
      continue;
    }
    LayoutPtr layout =
        MakeUncachedLayout(text.substr(start, end - start), font, width, -1, TextFormat::Wrapped());
    std::vector<int> lineStarts;  // in the text's bytes, one more: the end of the piece's text
    for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l != nullptr; l = l->next)
      lineStarts.push_back(start + static_cast<PangoLayoutLine*>(l->data)->start_index);
    lineStarts.push_back(end);
    const int lines = static_cast<int>(lineStarts.size()) - 1;
    const auto found = std::find(lineStarts.begin(), lineStarts.end() - 1, resume);
    if (found == lineStarts.end() - 1) return false;
    const int firstLine = static_cast<int>(found - lineStarts.begin());
    int endLine = lines;
    if (end < length) {
      // Not the piece's last line, and ending well before its text does.
      endLine = lines - 1;
      while (endLine > firstLine && lineStarts[endLine] > end - kPieceMargin) --endLine;
      if (endLine <= firstLine) {
        size *= 2;  // a line longer than the piece: try a longer one
        continue;
      }
    }

    Piece piece;
    piece.start = start;
    piece.firstLine = firstLine;
    piece.endLine = endLine;
    piece.firstByte = resume;
    piece.endByte = endLine == lines ? length : lineStarts[endLine];
    piece.top = top;
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    for (int line = 0; line < endLine; ++line, pango_layout_iter_next_line(iter)) {
      if (line < firstLine) continue;
      PangoRectangle box;
      pango_layout_iter_get_line_extents(iter, nullptr, &box);
      if (line == firstLine) piece.layoutTop = box.y;
      if (first && line == firstLine) {
        left = box.x;
        right = box.x + box.width;
      } else {
        left = std::min(left, box.x);
        right = std::max(right, box.x + box.width);
      }
      piece.height = box.y + box.height - piece.layoutTop;
    }
    pango_layout_iter_free(iter);
    piece.layout = std::move(layout);
    top += piece.height;
    pieces.push_back(std::move(piece));
    first = false;

    resume = pieces.back().endByte;
    // The next piece starts at the last counted line (right to left: the last that leaves a strong
    // character between the piece's start and its first counted line).
    int back = endLine - 1;
    if (flow == Flow::RightToLeft) {
      while (back >= firstLine &&
             !HasRightToLeftLetter(text.substr(lineStarts[back], resume - lineStarts[back])))
        --back;
      if (back < firstLine) return false;
    }
    start = resume < length ? lineStarts[back] : start;
    size = pieceSize;
  }
  logical = PangoRectangle{left, 0, right - left, top};
  return true;
}

const StyledTextLayout::Impl::Piece& StyledTextLayout::Impl::PieceAtByte(int byte) const {
  const auto it = std::upper_bound(pieces.begin(), pieces.end(), byte,
                                   [](int b, const Piece& piece) { return b < piece.endByte; });
  return it != pieces.end() ? *it : pieces.back();
}

const StyledTextLayout::Impl::Piece* StyledTextLayout::Impl::PieceAtY(int y) const {
  const auto it = std::upper_bound(pieces.begin(), pieces.end(), y,
                                   [](int at, const Piece& piece) { return at < piece.top + piece.height; });
  return it != pieces.end() ? &*it : nullptr;
}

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

  impl_->LayOut(utf8, font, width);
  for (const TextRun& run : runs) {
    const int begin = impl_->Byte(run.begin), end = impl_->Byte(run.end);
    if (begin < end && (run.underline || run.colour))
      impl_->runs.push_back({begin, end, run.underline, run.colour});
  }
  std::stable_sort(impl_->runs.begin(), impl_->runs.end(),
                   [](const Impl::ByteRun& a, const Impl::ByteRun& b) { return a.begin < b.begin; });
}

StyledTextLayout::~StyledTextLayout() = default;

Size StyledTextLayout::Extent() const {
  if (impl_->whole) return LayoutSize(impl_->pieces.front().layout.get()).Ceil();
  return SizeF{Pixels(impl_->logical.width), Pixels(impl_->logical.height)}.Ceil();
}

std::optional<std::size_t> StyledTextLayout::OffsetAt(Point at) const {
  const Impl::Piece* piece = impl_->PieceAtY(at.y * PANGO_SCALE);
  if (piece == nullptr && !impl_->whole) return std::nullopt;
  if (piece == nullptr) piece = &impl_->pieces.front();  // Pango answers below the lines
  int index = 0, trailing = 0;
  if (!pango_layout_xy_to_index(piece->layout.get(), at.x * PANGO_SCALE,
                                at.y * PANGO_SCALE - piece->top + piece->layoutTop, &index, &trailing)) {
    return std::nullopt;
  }
  // The first UTF-16 offset at that character's byte (the start of a surrogate pair for the pair).
  const auto& bytes = impl_->byteOf;
  auto it = std::upper_bound(bytes.begin(), bytes.end(), piece->start + index);
  if (it != bytes.begin()) --it;
  while (it != bytes.begin() && *(it - 1) == *it) --it;
  return static_cast<std::size_t>(it - bytes.begin());
}

Rect StyledTextLayout::FirstLineBounds(std::size_t beginOffset, std::size_t endOffset) const {
  const int begin = impl_->Byte(beginOffset), end = impl_->Byte(endOffset);
  if (begin >= end) return {};
  const Impl::Piece& piece = impl_->PieceAtByte(begin);
  PangoLayout* layout = piece.layout.get();
  int lineNumber = 0, x0 = 0, x1 = 0;
  pango_layout_index_to_line_x(layout, begin - piece.start, FALSE, &lineNumber, &x0);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, lineNumber);
  pango_layout_line_index_to_x(line, std::min(end - piece.start, line->start_index + line->length), FALSE,
                               &x1);
  PangoRectangle glyph;
  pango_layout_index_to_pos(layout, begin - piece.start, &glyph);
  glyph.y += piece.top - piece.layoutTop;
  const int left = PANGO_PIXELS_FLOOR(std::min(x0, x1));
  const int right = PANGO_PIXELS_CEIL(std::max(x0, x1));
  return Rect{left, PANGO_PIXELS_FLOOR(glyph.y), right - left, PANGO_PIXELS_CEIL(glyph.height)};
}

namespace {

void SetSource(cairo_t* cr, Colour colour) {
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
}

}  // namespace

// Defined here, where the layout's inside is known. The layout carries no attributes (see Impl): each
// line's glyphs are drawn span by span, a span being the glyphs of one style (the text colour, or a
// run's colour and underline), at the places Pango shaped them, so the pixels are those of a layout
// with the runs as attributes. A glyph's style is that of the run holding its cluster's first byte;
// the runs are found with a cursor that moves along with the glyphs, so lines, glyphs and runs are each
// walked once.
void Canvas::DrawStyledText(const StyledTextLayout& text, Colour colour, Point at) {
  cairo_t* cr = CairoContext(*this);
  const StyledTextLayout::Impl& impl = *text.impl_;
  const auto& runs = impl.runs;
  cairo_save(cr);
  if (runs.empty() && impl.whole) {
    SetSource(cr, colour);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, impl.pieces.front().layout.get());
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

  for (const StyledTextLayout::Impl::Piece& piece : impl.pieces) {
    const int shift = piece.top - piece.layoutTop;  // from the piece's layout to the text's lines
    PangoLayoutIter* iter = pango_layout_get_iter(piece.layout.get());
    int lineNumber = 0;
    do {
      if (lineNumber < piece.firstLine) continue;
      if (lineNumber >= piece.endLine) break;
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      PangoRectangle box;
      pango_layout_iter_get_line_extents(iter, nullptr, &box);
      const double baseline = at.y + Pixels(shift + pango_layout_iter_get_baseline(iter));
      if (runs.empty()) {
        SetSource(cr, colour);
        cairo_move_to(cr, at.x + Pixels(box.x), baseline);
        pango_cairo_show_layout_line(cr, line);
        continue;
      }
      // Pango units from the layout's left edge, summed in 64 bits: a long line of a large font passes
      // the 2 097 151 pixels an int of Pango units holds
      std::int64_t x = box.x;
      for (GSList* item = line->runs; item != nullptr; item = item->next) {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        PangoGlyphString* glyphs = run->glyphs;
        PangoFont* font = run->item->analysis.font;
        const int offset = piece.start + run->item->offset;  // of the item in the text's bytes
        int spanStart = 0;
        std::int64_t spanX = x;
        const ByteRun* spanStyle = glyphs->num_glyphs > 0 ? runAt(offset + glyphs->log_clusters[0]) : nullptr;
        const auto drawSpan = [&](int end, std::int64_t width) {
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
        std::int64_t width = 0;
        for (int g = 0; g < glyphs->num_glyphs; ++g) {
          const ByteRun* style = runAt(offset + glyphs->log_clusters[g]);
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
    } while ((++lineNumber, pango_layout_iter_next_line(iter)));
    pango_layout_iter_free(iter);
  }
  cairo_restore(cr);
}

}  // namespace gfx
