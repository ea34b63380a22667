#include "gfx/Font.h"

#include <pango/pango.h>

#include <algorithm>
#include <utility>

namespace gfx {

void Font::DescriptionDeleter::operator()(PangoFontDescription* description) const {
  pango_font_description_free(description);
}

Font::Font() : Font(kDefaultFamily, kDefaultPixelSize, FontWeight::Normal) {}

Font::Font(int pixelSize, FontWeight weight) : Font(kDefaultFamily, pixelSize, weight) {}

Font::Font(std::string family, int pixelSize, FontWeight weight)
    : family_(family.empty() ? kDefaultFamily : std::move(family)),
      pixelSize_(std::max(1, pixelSize)),
      weight_(weight) {
  MakeDescription();
}

Font::~Font() = default;

Font::Font(const Font& other) : family_(other.family_), pixelSize_(other.pixelSize_), weight_(other.weight_) {
  MakeDescription();
}

Font& Font::operator=(const Font& other) {
  if (this != &other) {
    family_ = other.family_;
    pixelSize_ = other.pixelSize_;
    weight_ = other.weight_;
    MakeDescription();
  }
  return *this;
}

Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

void Font::MakeDescription() {
  description_.reset(pango_font_description_new());
  // A family list: fontconfig takes the first one installed, and glyphs the first lacks come from the next.
  const std::string families = family_ == kFallbackFamily ? family_ : family_ + "," + kFallbackFamily;
  pango_font_description_set_family(description_.get(), families.c_str());
  pango_font_description_set_absolute_size(description_.get(), static_cast<double>(pixelSize_) * PANGO_SCALE);
  pango_font_description_set_weight(description_.get(),
                                    weight_ == FontWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description_.get(), PANGO_STYLE_NORMAL);
}

}  // namespace gfx
