/*
 * Checks text measuring, font choice, text placement and UTF conversion, mostly by comparing
 * results with each other, so that small differences between font renderers do not matter. The
 * drawing tests go through InkOf, which paints black text on a white in-memory surface and returns
 * the box of the pixels that changed; that box is then held against the layout rectangle or a
 * measured size. Font lookup asks GDI+ on Windows and Pango elsewhere which family was really
 * picked.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include "gfx/gdiplus/Native.h"
#else
#include <pango/pangocairo.h>

#include "gfx/CairoNative.h"
#endif

#include "Ink.h"

#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"

namespace {

using gfx::Rect;

const gfx::Font kFont(16, gfx::FontWeight::Normal);
// The tests need this to be one line, wider than 200 pixels in kFont, with spaces to wrap at.
const std::u16string kSentence = u"Wirelessly connect by scanning the left QR code";

// Ink beyond the surface is lost, so a test for overflow needs a size larger than its rectangle.
// The temporary canvas is gone before the pixels are scanned.
Rect InkOf(std::u16string_view text, const Rect& rect, const gfx::TextFormat& format,
           gfx::Size size = {400, 120}) {
  gfx::Surface surface(size);
  surface.Clear(gfx::Colour::FromGdi(0xFFFFFF));
  gfx::Canvas(surface).DrawText(text, kFont, gfx::Colour::FromGdi(0), rect, format);
  return fixtures::InkBounds(surface);
}

TEST(TextTest, MeasuringWithAndWithoutAWidthLimit) {
  const gfx::SizeF line = gfx::MeasureText(kSentence, kFont);
  EXPECT_GT(line.width, 200);
  EXPECT_GT(line.height, 14);
  EXPECT_LT(line.height, 26);
  EXPECT_EQ(gfx::CountLines(kSentence, kFont), 1);
  EXPECT_EQ(gfx::MeasureText(kSentence, kFont, 0), line);  // a zero width is no limit, as in GDI+

  const gfx::SizeF wrapped = gfx::MeasureText(kSentence, kFont, 150);
  EXPECT_LE(wrapped.width, 150);
  EXPECT_GE(gfx::CountLines(kSentence, kFont, 150), 3);
  // Wrapping must add whole lines of the single-line height, with no extra spacing.
  EXPECT_NEAR(wrapped.height, line.height * gfx::CountLines(kSentence, kFont, 150), 1.0);
  EXPECT_GT(gfx::CountLines(kSentence, kFont, 80), gfx::CountLines(kSentence, kFont, 150));

  // A word longer than the limit breaks inside the word rather than overflowing.
  EXPECT_LE(gfx::MeasureText(u"Supercalifragilistic", kFont, 40).width, 40);
  EXPECT_GT(gfx::MeasureText(kSentence, kFont.WithWeight(gfx::FontWeight::Bold)).width, line.width);
  EXPECT_EQ(gfx::MeasureText(gfx::ToUtf8(kSentence), kFont), line);

  // Empty text has no width but keeps the height of a line.
  const gfx::SizeF empty = gfx::MeasureText(u"", kFont);
  EXPECT_EQ(empty.width, 0);
  EXPECT_NEAR(empty.height, line.height, 0.5);
  // "\r\n" counts as one break; counted as two it would give 4 lines.
  EXPECT_EQ(gfx::CountLines(u"one\ntwo\r\nthree", kFont), 3);
}

TEST(FontTest, TheDefaultFamilyIsInstalledAndMissingFamiliesFallBack) {
  // The family the font system really picks for a font.
  auto resolved = [](const gfx::Font& font) {
#ifdef _WIN32
    Gdiplus::FontFamily family;
    gfx::gdiplus::FontOf(font).GetFamily(&family);
    WCHAR name[LF_FACESIZE] = {};
    family.GetFamilyName(name);
    return gfx::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name)));
#else
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFont* loaded = pango_context_load_font(context, gfx::PangoDescription(font));
    PangoFontDescription* description = pango_font_describe(loaded);
    // The returned name belongs to the description, so it is copied into a string before the
    // description is freed.
    const std::string family = pango_font_description_get_family(description);
    pango_font_description_free(description);
    g_object_unref(loaded);
    g_object_unref(context);
    return family;
#endif
  };
  EXPECT_EQ(resolved(gfx::Font(17, gfx::FontWeight::Bold)), "Liberation Sans");
  EXPECT_EQ(resolved(gfx::Font("No Such Family", 16)), "DejaVu Sans");
  EXPECT_EQ(gfx::Font(0, gfx::FontWeight::Normal).PixelSize(), 1);  // a size is at least one pixel
  EXPECT_EQ(gfx::Font().WithWeight(gfx::FontWeight::Bold), gfx::Font(16, gfx::FontWeight::Bold));
}

TEST(TextTest, AlignmentPlacesTheInkInTheRectangle) {
  const Rect box{50, 20, 300, 60};
  const Rect left = InkOf(u"Retry", box, gfx::TextFormat::SingleLine(gfx::HAlign::Left, gfx::VAlign::Top));
  EXPECT_LE(left.x - box.x, 2);
  EXPECT_LE(left.y - box.y, 6);

  const Rect centred = InkOf(u"Retry", box, gfx::TextFormat::Centred());
  // The box's centre is x = 50 + 300 / 2 = 200 and y = 20 + 60 / 2 = 50.
  EXPECT_NEAR(centred.x + centred.width / 2.0, box.x + box.width / 2.0, 2);
  EXPECT_NEAR(centred.y + centred.height / 2.0, box.y + box.height / 2.0, 3);

  const Rect right =
      InkOf(u"Retry", box, gfx::TextFormat::SingleLine(gfx::HAlign::Right, gfx::VAlign::Bottom));
  EXPECT_LE(box.Right() - right.Right(), 2);
  EXPECT_LE(box.Bottom() - right.Bottom(), 6);
  EXPECT_LE(right.Bottom(), box.Bottom());
}

TEST(TextTest, WrappingAndTheEndEllipsisKeepTextInsideItsWidth) {
  const Rect narrow{10, 10, 120, 100};
  gfx::TextFormat unclipped;
  // With clipping on, text that ran too wide would be cut at the edge and the check on the right
  // side would pass regardless.
  unclipped.clip = false;
  const Rect wrapped = InkOf(kSentence, narrow, unclipped);
  EXPECT_LE(wrapped.Right(), narrow.Right());
  EXPECT_GT(wrapped.height, 40);  // several lines

  gfx::TextFormat oneLine = gfx::TextFormat::SingleLine();
  oneLine.clip = false;
  EXPECT_GT(InkOf(kSentence, narrow, oneLine).Right(), narrow.Right());  // overflows without an ellipsis
  oneLine.endEllipsis = true;
  const Rect ellipsized = InkOf(kSentence, narrow, oneLine);
  EXPECT_LE(ellipsized.Right(), narrow.Right());
  // Guards against passing because almost nothing was drawn: more than 60 of the 120 pixels must
  // be used.
  EXPECT_GT(ellipsized.width, narrow.width / 2);

  // Wrapped with an ellipsis: only the lines that fit the height are drawn.
  gfx::TextFormat twoLines = unclipped;
  twoLines.endEllipsis = true;
  const Rect shortBox{10, 10, 120, 40};
  const Rect limited = InkOf(kSentence, shortBox, twoLines);
  EXPECT_LE(limited.Bottom(), shortBox.Bottom() + 2);
  EXPECT_LT(limited.height, wrapped.height);
}

TEST(TextTest, SingleLineShowsLineBreaksAsSpaces) {
  const double oneLine = gfx::MeasureText(u"x", kFont).height;
  const Rect ink = InkOf(u"first\nsecond", Rect{0, 0, 400, 100}, gfx::TextFormat::SingleLine());
  EXPECT_LT(ink.height, oneLine + 1);
  // The joined words have no space, so the ink is wider only if the break left a gap; the 2 pixels
  // allow for ink narrower than the measured advance.
  EXPECT_GT(ink.width, gfx::MeasureText(u"firstsecond", kFont).width - 2);
}

TEST(TextTest, ClippedTextStaysInsideItsRectangle) {
  // At 12 pixels the box is lower than one line of kFont, which measures over 14, so the clip has
  // to cut the glyphs.
  const Rect box{10, 10, 60, 12};
  const Rect ink = InkOf(kSentence, box, gfx::TextFormat::Wrapped());
  EXPECT_TRUE(box.Contains(ink)) << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
}

TEST(UtfTest, ConversionKeepsEveryCharacterAndRepairsBadInput) {
  // Covers characters of one to four UTF-8 bytes, the last a surrogate pair in UTF-16.
  const std::u16string text = u"Gr\u00FC\u00DFe \u4F60\u597D \U0001F600";
  EXPECT_EQ(gfx::ToUtf16(gfx::ToUtf8(text)), text);
  // Bad input becomes U+FFFD, EF BF BD in UTF-8, and its neighbours survive. The letter after the
  // escape must not be a hex digit, or the escape would take it in.
  EXPECT_EQ(gfx::ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");  // a lone surrogate
  EXPECT_EQ(gfx::ToUtf16("a\xFFz"), u"a\uFFFDz");         // a byte that is never UTF-8
  EXPECT_EQ(gfx::ToUtf8(u""), "");
  EXPECT_EQ(gfx::ToUtf16(""), u"");
}

}  // namespace
