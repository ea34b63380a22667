// A styled layout draws exactly what Pango draws for the same text with its runs as underline and
// colour attributes (the layout itself carries none, so that many runs lay out in linear time).

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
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

}  // namespace
}  // namespace gfx
