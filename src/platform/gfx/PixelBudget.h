#pragma once

#include <cstddef>

namespace gfx {

// What decoded images may hold. One image (all its frames together) stays within kMaxImagePixels; all
// decoded images alive at once (a theme and whatever else was loaded) within kMaxDecodedPixels. A file
// beyond either is refused as corrupt before its pixels are allocated, so a small forged header cannot
// make the process allocate gigabytes.
inline constexpr std::size_t kMaxImagePixels = std::size_t{16} << 20;    // 64 MB of ARGB32
inline constexpr std::size_t kMaxDecodedPixels = std::size_t{64} << 20;  // 256 MB of ARGB32

// A share of the process-wide budget of decoded pixels, given back when it goes. Move-only.
class PixelCharge {
 public:
  PixelCharge() = default;
  ~PixelCharge() { Release(); }
  PixelCharge(PixelCharge&& other) noexcept : pixels_(other.pixels_) { other.pixels_ = 0; }
  PixelCharge& operator=(PixelCharge&& other) noexcept;
  PixelCharge(const PixelCharge&) = delete;
  PixelCharge& operator=(const PixelCharge&) = delete;

  // Takes `pixels` more for this image; false (and nothing taken) when the image would exceed
  // kMaxImagePixels or the process kMaxDecodedPixels.
  bool Add(std::size_t pixels);
  std::size_t Pixels() const { return pixels_; }

  // The pixels all live charges hold together.
  static std::size_t InUse();

 private:
  void Release();

  std::size_t pixels_ = 0;
};

}  // namespace gfx
