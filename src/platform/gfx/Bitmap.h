#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/PixelBudget.h"
#include "gfx/Rect.h"
#include "gfx/Surface.h"

namespace gfx {

// An image of one or more frames of the same size (an animated GIF has several), each with the delay
// in milliseconds to show it before the next, and a current frame that drawing uses.
class Bitmap {
 public:
  // `frameCount` transparent frames (at least one) with the given delay each.
  explicit Bitmap(Size size, int frameCount = 1, int delayMs = 0);
  Bitmap(int width, int height) : Bitmap(Size{width, height}) {}
  // One frame holding the pixels of `surface`.
  explicit Bitmap(const Surface& surface);
  ~Bitmap();
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Decodes a PNG (any colour type and bit depth) or a GIF (every frame composed as browsers show it,
  // with its delay; delays under 20 ms play as 100 ms, as in browsers).
  // Null when the file is missing, unreadable, of another format or corrupt.
  // FromFile reads the whole file: for the program's own files (files from outside are read through
  // ReadInputFile, basic/InputFile.h, and decoded with FromFileBytes).
  static std::unique_ptr<Bitmap> FromFile(const std::string& utf8Path);
  static std::unique_ptr<Bitmap> FromMemory(const void* data, std::size_t size);
  // The bytes of the file at `utf8Path`, already read; one line on standard error when they cannot be
  // decoded, as FromFile writes.
  static std::unique_ptr<Bitmap> FromFileBytes(std::string_view bytes, const std::string& utf8Path);

  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  Size GetSize() const { return size_; }

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  bool IsAnimated() const { return frames_.size() > 1; }
  int CurrentFrame() const { return current_; }
  // False (and no change) for an index outside 0 .. FrameCount() - 1.
  bool SelectFrame(int index);
  // 0 for an index outside the frames.
  int FrameDelayMs(int index) const;
  std::vector<int> FrameDelays() const;
  void SetFrameDelayMs(int index, int delayMs);
  // Appends a transparent frame and returns it.
  Surface& AddFrame(int delayMs);

  // The pixels of a frame (an index outside the frames gives the nearest one). Draw into it with a Canvas.
  Surface& Frame(int index);
  const Surface& Frame(int index) const;
  Surface& Current() { return Frame(current_); }
  const Surface& Current() const { return Frame(current_); }

  // The colour of the current frame at a pixel, 0xAARRGGBB not premultiplied.
  std::uint32_t PixelAt(int x, int y) const { return Current().PixelAt(x, y); }
  // The current frame as PNG.
  bool WritePng(const std::string& utf8Path) const { return Current().WritePng(utf8Path); }
  std::vector<std::uint8_t> EncodePng() const { return Current().EncodePng(); }

  // Decoders: the bitmap keeps the share of the decoded-pixel budget its frames were charged to.
  void HoldCharge(PixelCharge charge) { charge_ = std::move(charge); }

 private:
  struct FrameData {
    Surface surface;
    int delayMs;
  };
  Bitmap() = default;

  Size size_;
  std::vector<FrameData> frames_;
  int current_ = 0;
  PixelCharge charge_;
};

}  // namespace gfx
