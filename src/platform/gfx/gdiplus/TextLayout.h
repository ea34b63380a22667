#pragma once

// GDI+ string formats and the measuring graphics shared by text drawing and measuring (internal to the
// Windows back end), so that text is measured exactly as it is drawn.

#include <memory>
#include <string>
#include <string_view>

#include "gfx/Text.h"
#include "gfx/gdiplus/Native.h"

namespace gfx::gdiplus {

// The format of a text laid out by `format`: typographic metrics (no padding around the text, so that
// measured sizes are the advance widths as GDI gives them), trailing spaces measured.
std::unique_ptr<Gdiplus::StringFormat> MakeStringFormat(const TextFormat& format);

// The text as it is shown: a single line shows line breaks as spaces (a CR LF pair as one).
std::wstring ShownText(std::u16string_view text, const TextFormat& format);

// A graphics for measuring, per thread, with the text settings of every canvas.
Gdiplus::Graphics& MeasuringGraphics();
void ApplyTextSettings(Gdiplus::Graphics& graphics);

// The height of `lines` lines of the font (at least one): its line spacing each, as GDI+ on Windows
// measures a typographic layout. Wine's GDI+ measures each line as GDI's whole-pixel cell instead (a
// quarter pixel short for Liberation Sans), so sizes are taken from here, not from MeasureString's box.
double LinesHeight(const Gdiplus::Font& font, int lines);
double LineHeight(const Gdiplus::Font& font);

// A text's measured box and the number of lines it takes.
struct TextBox {
  SizeF size;
  int lines = 1;
};

// The shown text laid out by `format` at `width` (0: no limit): MeasureString's width and line count,
// the lines' height from LinesHeight.
TextBox MeasureShown(const std::wstring& shown, const Gdiplus::Font& font, double width,
                     const Gdiplus::StringFormat& format);

}  // namespace gfx::gdiplus
