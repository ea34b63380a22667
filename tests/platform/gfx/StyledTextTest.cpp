// A styled layout draws exactly what Pango draws for the same text with its runs as underline and
// colour attributes (the layout itself carries none, so that many runs lay out in linear time).

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/CairoNative.h"
#include "gfx/Canvas.h"
#include "gfx/StyledText.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"
#include "gfx/Utf.h"

namespace gfx {
namespace {

constexpr Colour kText = Colour::FromRgb(0x20, 0x20, 0x20);
constexpr Colour kLink = Colour::FromRgb(0, 0x66, 0xCC);

guint16 Channel(std::uint8_t value) { return static_cast<guint16>(value * 257); }

// The same text drawn by Pango with the runs as attributes of the layout.
void DrawWithAttributes(Surface& surface, std::u16string_view text, const std::vector<TextRun>& runs,
                        const Font& font, int width) {
  const std::string utf8 = ToUtf8(text);
  LayoutPtr layout = MakeUncachedLayout(utf8, font, width, -1, TextFormat::Wrapped());
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TextRun& run : runs) {
    const auto begin = static_cast<guint>(ToUtf8(text.substr(0, run.begin)).size());
    const auto end = static_cast<guint>(ToUtf8(text.substr(0, run.end)).size());
    const auto add = [&](PangoAttribute* attribute) {
      attribute->start_index = begin;
      attribute->end_index = end;
      pango_attr_list_insert(attributes, attribute);
    };
    if (run.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (run.colour)
      add(pango_attr_foreground_new(Channel(run.colour->Red()), Channel(run.colour->Green()),
                                    Channel(run.colour->Blue())));
  }
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);
  Canvas canvas(surface);
  cairo_t* cr = CairoContext(canvas);
  cairo_set_source_rgba(cr, kText.Red() / 255.0, kText.Green() / 255.0, kText.Blue() / 255.0, 1);
  cairo_move_to(cr, 3, 2);
  pango_cairo_show_layout(cr, layout.get());
}

int DifferingBytes(const Surface& a, const Surface& b) {
  const std::size_t size =
      static_cast<std::size_t>(a.GetSize().height) * static_cast<std::size_t>(a.Stride());
  int differing = 0;
  for (std::size_t i = 0; i < size; ++i) differing += a.Data()[i] != b.Data()[i];
  return differing;
}

TEST(StyledText, DrawsWhatPangoDrawsWithTheRunsAsAttributes) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<TextRun> runs;
    int width;
  } cases[] = {
      {"a link inside a sentence, a glyph right after it",
       u"Read our privacy policy. Thank you",
       {{9, 23, true, kLink}},
       0},
      {"links at both ends, wrapped over lines",
       u"Open the permission settings on your phone and allow them there, or write to us",
       {{0, 28, true, kLink}, {72, 80, true, kLink}},
       160},
      {"adjacent runs, colour only and underline only",
       u"one two three four",
       {{0, 3, false, kLink}, {3, 8, true, std::nullopt}, {8, 13, true, kLink}},
       0},
      {"a run across a line break", u"first line\nsecond line with more", {{6, 17, true, kLink}}, 0},
      {"text outside the basic plane", u"mail \U0001F4F1 support now", {{5, 15, true, kLink}}, 0},
      {"right-to-left text",
       u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD link",
       {{5, 9, true, kLink}},
       0},
  };
  const Font font;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Size size{420, 120};
    Surface expected(size);
    Surface drawn(size);
    for (Surface* surface : {&expected, &drawn}) {
      Canvas canvas(*surface);
      canvas.FillRect(Rect::FromSize(size), Colour::FromRgb(255, 255, 255));
    }
    DrawWithAttributes(expected, c.text, c.runs, font, c.width);
    {
      const StyledTextLayout layout(c.text, c.runs, font, c.width);
      Canvas canvas(drawn);
      canvas.DrawStyledText(layout, kText, Point{3, 2});
    }
    EXPECT_EQ(DifferingBytes(expected, drawn), 0);
  }
}

// A long text with its links: `pieces` times the piece, a line break after every `breakEvery`-th (none
// for 0); each piece's "[" ... "]" part is a link.
struct LongText {
  std::u16string text;
  std::vector<TextRun> runs;
};
LongText Repeated(std::u16string_view piece, int pieces, int breakEvery) {
  LongText made;
  for (int i = 0; i < pieces; ++i) {
    for (const char16_t unit : piece) {
      if (unit == u'[') {
        made.runs.push_back(TextRun{made.text.size(), made.text.size(), true, kLink});
      } else if (unit == u']') {
        made.runs.back().end = made.text.size();
      } else {
        made.text += unit;
      }
    }
    if (breakEvery > 0 && i % breakEvery == breakEvery - 1)
      made.text += i % (3 * breakEvery) == 0 ? u"\n\n" : u"\n";
  }
  return made;
}

// The layout of a stretch of its bytes at a time for the test's lifetime (0: the whole text at once).
class PieceBytes {
 public:
  explicit PieceBytes(int bytes) : before_(StyledTextPieceBytes()) { SetStyledTextPieceBytes(bytes); }
  ~PieceBytes() { SetStyledTextPieceBytes(before_); }
  PieceBytes(const PieceBytes&) = delete;
  PieceBytes& operator=(const PieceBytes&) = delete;

 private:
  int before_;
};

// A wrapped text far longer than a piece is laid out in pieces, yet draws, measures and hit-tests as
// the one layout of the whole text does: one long paragraph, then short ones and empty lines, with
// characters beyond the basic plane, left to right, right to left (Hebrew, Arabic with its numbers),
// and a text of both directions (laid out whole).
TEST(StyledText, ATextInPiecesIsWhatOneLayoutOfItIs) {
  const struct {
    const char* what;
    LongText text;
    bool withRuns;
  } cases[] = {
      {"one paragraph with links",
       Repeated(u"Visit [our support page] for help \U0001F4F1 or mail us \U0001F600, internationalisation. ",
                40, 0),
       true},
      {"paragraphs and empty lines",
       Repeated(u"Step: open [the settings] and tap \U0001F4F1 seven times; then come back. ", 40, 3), true},
      {"without runs", Repeated(u"plain text with \U0001F4F1 and words of some length ", 60, 7), false},
      {"Hebrew with numbers and brackets",
       Repeated(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD 123 (\u05DE\u05D1\u05D7\u05DF) "
                u"[\u05E7\u05D9\u05E9\u05D5\u05E8], ",
                50, 9),
       true},
      {"Arabic with its numbers",
       Repeated(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                u"\u0661\u0662\u0663 1+2 [\u0631\u0627\u0628\u0637]\u060C ",
                50, 0),
       true},
      {"both directions", Repeated(u"mail \u05E9\u05DC\u05D5\u05DD [support] 42 words \U0001F4F1, ", 80, 11),
       true},
  };
  const Font font;
  constexpr int kWidth = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TextRun> runs = c.withRuns ? c.text.runs : std::vector<TextRun>{};
    ASSERT_GT(ToUtf8(c.text.text).size(), 2000u);
    std::unique_ptr<StyledTextLayout> whole;
    {
      const PieceBytes once(0);
      whole = std::make_unique<StyledTextLayout>(c.text.text, runs, font, kWidth);
    }
    const PieceBytes small(300);
    const StyledTextLayout pieces(c.text.text, runs, font, kWidth);
    ASSERT_EQ(pieces.Extent(), whole->Extent());

    const Size size{kWidth + 6, whole->Extent().height + 4};
    Surface expected(size);
    Surface drawn(size);
    const std::pair<Surface*, const StyledTextLayout*> draws[] = {{&expected, whole.get()},
                                                                  {&drawn, &pieces}};
    for (const auto& [surface, layout] : draws) {
      Canvas canvas(*surface);
      canvas.FillRect(Rect::FromSize(size), Colour::FromRgb(255, 255, 255));
      canvas.DrawStyledText(*layout, kText, Point{3, 2});
    }
    EXPECT_EQ(DifferingBytes(expected, drawn), 0);

    int differentOffsets = 0;
    for (int y = -3; y < size.height; y += 5) {
      for (int x = -4; x < kWidth + 8; x += 11)
        differentOffsets += pieces.OffsetAt({x, y}) != whole->OffsetAt({x, y});
    }
    EXPECT_EQ(differentOffsets, 0);
    for (const TextRun& run : c.text.runs)
      EXPECT_EQ(pieces.FirstLineBounds(run.begin, run.end), whole->FirstLineBounds(run.begin, run.end))
          << run.begin;
  }
}

// A point on a character beyond the basic plane is at the start of its surrogate pair.
TEST(StyledText, AHitOnAPairIsItsFirstUnit) {
  const std::u16string text = u"ab\U0001F4F1cd";
  const StyledTextLayout layout(text, {}, Font(), 0);
  const Rect pair = layout.FirstLineBounds(2, 4);
  EXPECT_EQ(layout.OffsetAt({pair.x + pair.width / 2, pair.y + pair.height / 2}), 2u);
  EXPECT_EQ(layout.OffsetAt({pair.Right() + 2, pair.y + pair.height / 2}), 4u);
}

// A link on one line longer than an int of Pango units reaches (2 097 151 pixels) is drawn from its
// start, its widths summed without overflow.
TEST(StyledText, ALineLongerThanPangoUnitsReachIsDrawn) {
  const std::u16string text(6000, u'W');
  const Font font(400, FontWeight::Normal);
  const StyledTextLayout layout(text, {{0, text.size(), true, kLink}}, font, 0);
  const Size size{300, 420};
  Surface drawn(size);
  Canvas canvas(drawn);
  canvas.FillRect(Rect::FromSize(size), Colour::FromRgb(255, 255, 255));
  canvas.DrawStyledText(layout, kText, Point{0, 0});
  int linkPixels = 0;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) linkPixels += drawn.PixelAt(x, y) == kLink.ToArgb();
  EXPECT_GT(linkPixels, 1000);
}

}  // namespace
}  // namespace gfx
