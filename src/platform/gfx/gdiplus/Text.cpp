/*
 * Measures and draws plain text with GDI+. Measuring goes through Measure and drawing through
 * Canvas::DrawText, and both prepare the string with ShownText, take their format from
 * MakeStringFormat and size text with MeasureShown, so they agree on line breaks. Sizes come from
 * a small Graphics kept per thread, so measuring needs no canvas. Ellipses are put into the string
 * before it is drawn.
 */
#include "gfx/Text.h"

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/Utf.h"
#include "gfx/gdiplus/TextLayout.h"

namespace gfx {

namespace gdiplus {

std::unique_ptr<Gdiplus::StringFormat> MakeStringFormat(const TextFormat& format) {
  // GenericTypographic returns an object shared by the whole process, so a clone is changed
  // instead.
  auto made = std::unique_ptr<Gdiplus::StringFormat>(Gdiplus::StringFormat::GenericTypographic()->Clone());
  // A single line wins over word wrap when both are asked for.
  const bool wraps = format.wordWrap && !format.singleLine;
  int flags = Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
  if (!wraps) flags |= Gdiplus::StringFormatFlagsNoWrap;
  if (!format.clip) flags |= Gdiplus::StringFormatFlagsNoClip;
  // This replaces the flags that came with the clone rather than adding to them, so clipping and
  // wrapping depend on the format alone.
  made->SetFormatFlags(flags);
  // An end ellipsis is made by DrawText itself (Ellipsized below).
  made->SetTrimming(Gdiplus::StringTrimmingNone);
  auto align = [](int position) {
    return position == 1   ? Gdiplus::StringAlignmentCenter
           : position == 2 ? Gdiplus::StringAlignmentFar
                           : Gdiplus::StringAlignmentNear;
  };
  // Alignments are mapped by number, so both enums must keep their centre at 1 and their right or
  // bottom edge at 2.
  made->SetAlignment(align(static_cast<int>(format.horizontal)));
  made->SetLineAlignment(align(static_cast<int>(format.vertical)));
  return made;
}

std::wstring ShownText(std::u16string_view text, const TextFormat& format) {
  std::wstring shown = WideText(text);
  if (!format.singleLine) return shown;
  std::wstring joined;
  joined.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The line feed that follows becomes the space, so "a\r\nb" turns into "a b" with one space,
    // not two.
    if (shown[i] == L'\r' && i + 1 < shown.size() && shown[i + 1] == L'\n') continue;
    joined += (shown[i] == L'\r' || shown[i] == L'\n') ? L' ' : shown[i];
  }
  return joined;
}

void ApplyTextSettings(Gdiplus::Graphics& graphics) {
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

// Each thread has its own Graphics, so callers need no lock. The reference stays valid for later
// calls on the same thread.
Gdiplus::Graphics& MeasuringGraphics() {
  struct Measuring {
    Measuring() {
      // This must come before the first GDI+ object; the members start as null pointers and are
      // filled in only afterwards.
      EnsureStarted();
      bitmap = std::make_unique<Gdiplus::Bitmap>(1, 1, PixelFormat32bppPARGB);
      graphics = std::make_unique<Gdiplus::Graphics>(bitmap.get());
      ApplyTextSettings(*graphics);
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::unique_ptr<Gdiplus::Graphics> graphics;
  };
  // Never destroyed: a thread's exit must not call GDI+ under the loader lock.
  thread_local auto* measuring = new Measuring;
  return *measuring->graphics;
}

// The fixed 96 dpi keeps the line height independent of the resolution of the target. Counts below
// 1 are taken as one line.
double LinesHeight(const Gdiplus::Font& font, int lines) {
  return std::max(1, lines) * static_cast<double>(font.GetHeight(96.0f));
}

double LineHeight(const Gdiplus::Font& font) { return LinesHeight(font, 1); }

TextBox MeasureShown(const std::wstring& shown, const Gdiplus::Font& font, double width,
                     const Gdiplus::StringFormat& format) {
  // GDI+ takes a zero width or height as no limit, so a width of 0 or less measures the text on
  // its own line breaks only.
  const Gdiplus::RectF layout(0, 0, static_cast<Gdiplus::REAL>(std::max(0.0, width)), 0);
  Gdiplus::RectF box;
  INT fitted = 0, lines = 0;
  MeasuringGraphics().MeasureString(shown.c_str(), static_cast<INT>(shown.size()), &font, layout, &format, &box,
                                    &fitted, &lines);
  // The height is built from the line count rather than taken from the box, so three lines are
  // exactly three line heights. A count of 0 still gives one line.
  lines = std::max(1, static_cast<int>(lines));
  return TextBox{SizeF{box.Width, LinesHeight(font, lines)}, lines};
}

}  // namespace gdiplus

namespace {

gdiplus::TextBox Measure(std::u16string_view text, const Font& font, int maxWidth) {
  const Gdiplus::Font& native = gdiplus::FontOf(font);
  // Empty text is zero wide but one line high, so an empty label keeps its height.
  if (text.empty()) return gdiplus::TextBox{SizeF{0, gdiplus::LineHeight(native)}, 1};
  TextFormat format;
  format.wordWrap = maxWidth > 0;
  const auto stringFormat = gdiplus::MakeStringFormat(format);
  return gdiplus::MeasureShown(gdiplus::ShownText(text, format), native, maxWidth > 0 ? maxWidth : 0,
                               *stringFormat);
}

// The text ended by "…" where it does not fit: on one line, the longest start of it that fits the width
// with the ellipsis; wrapped, the longest that fits the lines of the height (at least one line). Done
// here rather than by GDI+'s trimming, which Wine's GDI+ does not do, so that both show the same.
std::wstring Ellipsized(const std::wstring& text, const Gdiplus::Font& font, bool wraps, double width,
                        double height) {
  TextFormat measuring;
  measuring.wordWrap = wraps;
  measuring.singleLine = !wraps;
  const auto format = gdiplus::MakeStringFormat(measuring);
  // A height smaller than one line is raised to a full line, otherwise not even the first line
  // could pass.
  const double lines = std::max(height, gdiplus::LineHeight(font));
  auto fits = [&](const std::wstring& candidate) {
    // Unwrapped text is measured without a limit to get its true width, which is then compared;
    // wrapped text is broken at the width and judged by its height as well. The 0.01 absorbs
    // rounding in the measured floats.
    const SizeF box = gdiplus::MeasureShown(candidate, font, wraps ? width : 0, *format).size;
    return box.width <= width + 0.01 && (!wraps || box.height <= lines + 0.01);
  };
  if (fits(text)) return text;
  auto start = [&](std::size_t length) {
    // Never half a surrogate pair; no spaces before the ellipsis.
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] < 0xDC00) --length;
    while (length > 0 && (text[length - 1] == L' ' || text[length - 1] == L'\n')) --length;
    return text.substr(0, length) + L"\u2026";
  };
  // Binary search on the length of the start: "fitting" is the longest length accepted so far and
  // "beyond" one that is too long. With 10 characters of which 6 fit, the pair goes (0, 10), (5,
  // 10), (5, 7), (6, 7) and stops.
  std::size_t fitting = 0, beyond = text.size();
  while (fitting + 1 < beyond) {
    const std::size_t middle = (fitting + beyond) / 2;
    (fits(start(middle)) ? fitting : beyond) = middle;
  }
  // If no start was found to fit, the length is 0 and the ellipsis stands alone, even where it is
  // wider than the space.
  return start(fitting);
}

}  // namespace

SizeF MeasureText(std::u16string_view text, const Font& font, int maxWidth) {
  return Measure(text, font, maxWidth).size;
}

SizeF MeasureText(std::string_view utf8, const Font& font, int maxWidth) {
  return Measure(ToUtf16(utf8), font, maxWidth).size;
}

int CountLines(std::u16string_view text, const Font& font, int maxWidth) {
  return Measure(text, font, maxWidth).lines;
}

void Canvas::DrawText(std::string_view utf8, const Font& font, Colour colour, const Rect& rect,
                      const TextFormat& format) {
  // The converted string is a temporary that lives until this statement ends, so the view stays
  // valid throughout the call.
  DrawText(std::u16string_view(ToUtf16(utf8)), font, colour, rect, format);
}

void Canvas::DrawText(std::u16string_view text, const Font& font, Colour colour, const Rect& rect,
                      const TextFormat& format) {
  // An empty rectangle hides the text only when clipping; otherwise it still serves as a position
  // to draw from.
  if (text.empty() || (format.clip && rect.IsEmpty())) return;
  Gdiplus::Graphics& graphics = detail::NativeAccess::GraphicsOf(*this);
  const Gdiplus::Font& native = gdiplus::FontOf(font);
  const bool wraps = format.wordWrap && !format.singleLine;
  const double width = std::max(0, rect.width), height = std::max(0, rect.height);
  std::wstring shown = gdiplus::ShownText(text, format);
  if (format.endEllipsis && width > 0) {
    if (wraps) {
      shown = Ellipsized(shown, native, true, width, height);
    } else {
      // Without wrapping each line ends on its own.
      std::wstring lines;
      // Running up to and including the size keeps an empty last line: "a\n" gives "a", then a
      // break and an empty piece. The last line has no break to find, so its end is capped at the
      // size.
      for (std::size_t begin = 0; begin <= shown.size();) {
        const std::size_t end = std::min(shown.find(L'\n', begin), shown.size());
        if (begin > 0) lines += L'\n';
        lines += Ellipsized(shown.substr(begin, end - begin), native, false, width, height);
        begin = end + 1;
      }
      shown = std::move(lines);
    }
  }
  const Gdiplus::SolidBrush brush(
      Gdiplus::Color(colour.Alpha(), colour.Red(), colour.Green(), colour.Blue()));
  // The clip set below is only for this text; the Restore at the end gives the canvas its earlier
  // clip back.
  const Gdiplus::GraphicsState state = graphics.Save();
  if (format.clip) {
    graphics.IntersectClip(
        Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.x), static_cast<Gdiplus::REAL>(rect.y),
                       static_cast<Gdiplus::REAL>(rect.width), static_cast<Gdiplus::REAL>(rect.height)));
  }
  TextFormat shownFormat = format;
  shownFormat.endEllipsis = false;  // ended above
  if (wraps) {
    // GDI+ breaks the lines in the rectangle and aligns them there.
    const auto stringFormat = gdiplus::MakeStringFormat(shownFormat);
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rect.x), static_cast<Gdiplus::REAL>(rect.y),
                                static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
    graphics.DrawString(shown.c_str(), static_cast<INT>(shown.size()), &native, layout, stringFormat.get(),
                        &brush);
  } else {
    // The lines as they are, placed in the rectangle as a block: a text wider than the rectangle runs
    // past its edge (GDI+ would drop what does not fit).
    TextFormat free = shownFormat;
    // The block is placed by hand below, so the format must not align it a second time around the
    // drawing point. The clip region set above still applies.
    free.horizontal = HAlign::Left;
    free.vertical = VAlign::Top;
    free.clip = false;
    const auto stringFormat = gdiplus::MakeStringFormat(free);
    const SizeF box = gdiplus::MeasureShown(shown, native, 0, *stringFormat).size;
    double x = rect.x, y = rect.y;
    // At x 10 and width 100, a box 40 wide starts at 10 + 30 = 40, and one 140 wide at 10 - 20 =
    // -10, passing both edges equally. Several lines move as one block and keep a common left
    // edge.
    if (format.horizontal == HAlign::Center) x += (width - box.width) / 2;
    if (format.horizontal == HAlign::Right) x += width - box.width;
    if (format.vertical == VAlign::Center) y += (height - box.height) / 2;
    if (format.vertical == VAlign::Bottom) y += height - box.height;
    // Whole-pixel positions keep hinted glyphs crisp.
    const Gdiplus::PointF at(static_cast<Gdiplus::REAL>(std::round(x)),
                             static_cast<Gdiplus::REAL>(std::round(y)));
    graphics.DrawString(shown.c_str(), static_cast<INT>(shown.size()), &native, at, stringFormat.get(),
                        &brush);
  }
  graphics.Restore(state);
}

}  // namespace gfx
