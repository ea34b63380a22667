/*
 * Builds fonts whose Pango description is made once, in the constructor, and then shared by every
 * copy through a pointer to const. The constructor settles family, size and weight first, and
 * Native reads them back from the font it is given.
 */
#include "gfx/Font.h"

#include <pango/pango.h>

#include <algorithm>
#include <utility>

#include "gfx/CairoNative.h"

namespace gfx {

// The Pango description of the font, made once and shared by its copies.
struct Font::Native {
  explicit Native(const Font& font);
  ~Native() { pango_font_description_free(description); }
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  PangoFontDescription* description;
};

Font::Native::Native(const Font& font) : description(pango_font_description_new()) {
  // A family list: fontconfig takes the first one installed, and glyphs the first lacks come from the next.
  const std::string families =
      font.family_ == kFallbackFamily ? font.family_ : font.family_ + "," + kFallbackFamily;
  pango_font_description_set_family(description, families.c_str());
  // Absolute sizes are in Pango units, 1024 to the pixel, so 16 pixels become 16384 whatever the
  // screen's resolution.
  pango_font_description_set_absolute_size(description, static_cast<double>(font.pixelSize_) * PANGO_SCALE);
  pango_font_description_set_weight(
      description, font.weight_ == FontWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, PANGO_STYLE_NORMAL);
}

// An empty family becomes the default one, and a size of 0 or less becomes 1. native_ is declared
// last in the class, so the members that Native reads are already set when *this is passed.
Font::Font(std::string family, int pixelSize, FontWeight weight)
    : family_(family.empty() ? kDefaultFamily : std::move(family)),
      pixelSize_(std::max(1, pixelSize)),
      weight_(weight),
      native_(std::make_shared<const Native>(*this)) {}

Font::~Font() = default;
Font::Font(const Font& other) = default;
Font& Font::operator=(const Font& other) = default;
Font::Font(Font&& other) noexcept = default;
Font& Font::operator=(Font&& other) noexcept = default;

const std::string& Font::Family() const { return family_; }
int Font::PixelSize() const { return pixelSize_; }
FontWeight Font::Weight() const { return weight_; }

const PangoFontDescription* detail::NativeAccess::DescriptionOf(const Font& font) {
  // The shared Native keeps ownership, so the pointer lives as long as some copy of the font. A
  // moved-from font has no Native and must not be passed here.
  return font.native_->description;
}

}  // namespace gfx
