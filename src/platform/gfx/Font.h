#pragma once

#include <memory>
#include <string>

using PangoFontDescription = struct _PangoFontDescription;

namespace gfx {

enum class FontWeight { Normal, Bold };

// A font: family, size in pixels and weight. The family falls back to DejaVu Sans for glyphs (or a
// whole family) the machine lacks. One type serves the GDI and the GDI+ font keys of the host.
// Copyable; a Font is immutable once made.
class Font {
 public:
  static constexpr const char* kDefaultFamily = "Liberation Sans";
  static constexpr const char* kFallbackFamily = "DejaVu Sans";
  static constexpr int kDefaultPixelSize = 16;

  Font();  // Liberation Sans, 16 px, normal
  explicit Font(std::string family, int pixelSize = kDefaultPixelSize,
                FontWeight weight = FontWeight::Normal);
  Font(int pixelSize, FontWeight weight);  // the default family
  ~Font();
  Font(const Font& other);
  Font& operator=(const Font& other);
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;

  const std::string& Family() const { return family_; }
  int PixelSize() const { return pixelSize_; }
  FontWeight Weight() const { return weight_; }
  bool IsBold() const { return weight_ == FontWeight::Bold; }

  // The same font at another size or weight.
  Font WithPixelSize(int pixelSize) const { return Font(family_, pixelSize, weight_); }
  Font WithWeight(FontWeight weight) const { return Font(family_, pixelSize_, weight); }

  // The Pango description behind the font (owned by the font; valid while it lives).
  const PangoFontDescription* Description() const { return description_.get(); }

  friend bool operator==(const Font& a, const Font& b) {
    return a.family_ == b.family_ && a.pixelSize_ == b.pixelSize_ && a.weight_ == b.weight_;
  }

 private:
  struct DescriptionDeleter {
    void operator()(PangoFontDescription* description) const;
  };
  void MakeDescription();

  std::string family_;
  int pixelSize_;
  FontWeight weight_;
  std::unique_ptr<PangoFontDescription, DescriptionDeleter> description_;
};

}  // namespace gfx
