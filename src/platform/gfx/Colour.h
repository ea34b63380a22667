/*
 * Keeps a colour as four separate bytes and converts it to and from two packed 32-bit layouts that
 * put red and blue at opposite ends. The factories unpack a word and pass its bytes to one private
 * constructor, and the To methods pack them again, so the stored form depends on neither layout.
 */
#pragma once

#include <cstdint>

namespace gfx {

// One colour type for both worlds: GDI values 0x00BBGGRR (always opaque) and GDI+ ARGB 0xAARRGGBB.
// Components are straight (not premultiplied). The default is opaque black.
class Colour {
 public:
  constexpr Colour() = default;

  // Red is the lowest byte here: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The top byte
  // is ignored.
  static constexpr Colour FromGdi(std::uint32_t bgr) {
    return Colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 0xFF);
  }
  static constexpr Colour FromArgb(std::uint32_t argb) {
    return Colour((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
  }
  static constexpr Colour FromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                  std::uint8_t alpha = 0xFF) {
    return Colour(red, green, blue, alpha);
  }
  static constexpr Colour Transparent() { return Colour(0, 0, 0, 0); }

  constexpr std::uint8_t Red() const { return red_; }
  constexpr std::uint8_t Green() const { return green_; }
  constexpr std::uint8_t Blue() const { return blue_; }
  constexpr std::uint8_t Alpha() const { return alpha_; }
  constexpr bool IsOpaque() const { return alpha_ == 0xFF; }

  // The GDI value (alpha dropped) and the GDI+ value.
  constexpr std::uint32_t ToGdi() const {
    return static_cast<std::uint32_t>(red_) | static_cast<std::uint32_t>(green_) << 8 |
           static_cast<std::uint32_t>(blue_) << 16;
  }
  constexpr std::uint32_t ToArgb() const {
    // Each byte is widened to unsigned first, because a bare uint8_t would promote to a signed
    // int, which cannot hold 0xFF << 24.
    return static_cast<std::uint32_t>(alpha_) << 24 | static_cast<std::uint32_t>(red_) << 16 |
           static_cast<std::uint32_t>(green_) << 8 | static_cast<std::uint32_t>(blue_);
  }
  constexpr Colour WithAlpha(std::uint8_t alpha) const { return Colour(red_, green_, blue_, alpha); }

  // Compares alpha too, so two fully transparent colours with different red are unequal.
  friend constexpr bool operator==(const Colour&, const Colour&) = default;

 private:
  constexpr Colour(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
      : red_(static_cast<std::uint8_t>(red)),
        green_(static_cast<std::uint8_t>(green)),
        blue_(static_cast<std::uint8_t>(blue)),
        alpha_(static_cast<std::uint8_t>(alpha)) {}

  std::uint8_t red_ = 0;
  std::uint8_t green_ = 0;
  std::uint8_t blue_ = 0;
  std::uint8_t alpha_ = 0xFF;
};

}  // namespace gfx
