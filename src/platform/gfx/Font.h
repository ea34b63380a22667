#pragma once

#include <memory>
#include <string>

namespace gfx {

namespace detail {
struct NativeAccess;
}  // namespace detail

enum class FontWeight { Normal, Bold };

// A font: family, size in pixels and weight. The family falls back to DejaVu Sans for glyphs (or a
// whole family) the machine lacks. One type serves the GDI and the GDI+ font keys of the host.
// Copyable; a Font is immutable once made.
//
// Every member is out of line: on Windows a host answers its font keys with its own font objects (an
// HFONT, a GDI+ font), which the module passes on as Font pointers; the back end tells them apart
// (docs/drawing-windows.md).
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
  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;

  const std::string& Family() const;
  int PixelSize() const;
  FontWeight Weight() const;
  bool IsBold() const;

  // The same font at another size or weight.
  Font WithPixelSize(int pixelSize) const;
  Font WithWeight(FontWeight weight) const;

  friend bool operator==(const Font& a, const Font& b);

 private:
  friend struct detail::NativeAccess;
  struct Native;  // the back end's font, shared by copies

  std::string family_;
  int pixelSize_;
  FontWeight weight_;
  std::shared_ptr<const Native> native_;
};

}  // namespace gfx
