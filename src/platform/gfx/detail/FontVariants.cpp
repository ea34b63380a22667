// The Font members that are made of the others, the same for every back end (a host's font on Windows
// answers Family, PixelSize and Weight from its own object, so these read them through the accessors).

#include "gfx/Font.h"

namespace gfx {

Font::Font() : Font(kDefaultFamily, kDefaultPixelSize, FontWeight::Normal) {}

Font::Font(int pixelSize, FontWeight weight) : Font(kDefaultFamily, pixelSize, weight) {}

bool Font::IsBold() const { return Weight() == FontWeight::Bold; }

Font Font::WithPixelSize(int pixelSize) const { return Font(Family(), pixelSize, Weight()); }

Font Font::WithWeight(FontWeight weight) const { return Font(Family(), PixelSize(), weight); }

bool operator==(const Font& a, const Font& b) {
  return a.Family() == b.Family() && a.PixelSize() == b.PixelSize() && a.Weight() == b.Weight();
}

}  // namespace gfx
