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

namespace detail {
struct NativeAccess;
}  // namespace detail

// An image of one or more frames of the same size (an animated GIF has several), each with the delay
// in milliseconds to show it before the next, and a current frame that drawing uses.
//
// Every member is out of line: on Windows a Bitmap is a GDI+ bitmap to the host (the host's image
// table holds GDI+ bitmaps, ours among them), and a host's GDI+ bitmap passed on as a Bitmap pointer
// answers the same calls (docs/drawing-windows.md).
class Bitmap {
 public:
  // `frameCount` transparent frames (at least one) with the given delay each.
  explicit Bitmap(Size size, int frameCount = 1, int delayMs = 0);
  Bitmap(int width, int height) : Bitmap(Size{width, height}) {}
  // One frame holding the pixels of `surface`.
  explicit Bitmap(const Surface& surface);
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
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

  int Width() const;
  int Height() const;
  Size GetSize() const;

  int FrameCount() const;
  bool IsAnimated() const;
  int CurrentFrame() const;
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
  Surface& Current();
  const Surface& Current() const;

  // The colour of the current frame at a pixel, 0xAARRGGBB not premultiplied.
  std::uint32_t PixelAt(int x, int y) const;
  // The current frame as PNG.
  bool WritePng(const std::string& utf8Path) const;
  std::vector<std::uint8_t> EncodePng() const;

  // Decoders: the bitmap keeps the share of the decoded-pixel budget its frames were charged to.
  void HoldCharge(PixelCharge charge);

 private:
  friend struct detail::NativeAccess;
  struct FrameData {
    Surface surface;
    int delayMs;
  };

#ifdef _WIN32
  // The GDI+ bitmap this object is to GDI+ and to a host, made in place over the current frame's
  // pixels (gfx/gdiplus/Bitmap.cpp): it must stay the first member.
  alignas(void*) unsigned char gdiplus_[4 * sizeof(void*)];
#endif
  Size size_;
  std::vector<FrameData> frames_;
  int current_ = 0;
  PixelCharge charge_;
};

}  // namespace gfx
