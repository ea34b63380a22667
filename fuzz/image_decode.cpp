// libFuzzer target: PNG and GIF bytes through gfx::Bitmap::FromMemory. A decoded image must be within
// the decoder's limits, and every frame must be a surface of the image's size with a positive delay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/Bitmap.h"
#include "gfx/ImageDecoder.h"
#include "gfx/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<gfx::Bitmap> image = gfx::Bitmap::FromMemory(data, size);
  if (image == nullptr) return 0;
  const int width = image->Width();
  const int height = image->Height();
  if (width <= 0 || height <= 0 || width > gfx::kMaxImageSide || height > gfx::kMaxImageSide) std::abort();
  for (int i = 0; i < image->FrameCount(); ++i) {
    const gfx::Surface& frame = image->Frame(i);
    if (frame.Width() != width || frame.Height() != height) std::abort();
    if (image->FrameCount() > 1 && image->FrameDelayMs(i) <= 0) std::abort();
    // Touch the corners, so a frame that was never filled shows under ASan.
    volatile std::uint8_t sink = frame.Data()[0];
    sink = frame.Data()[static_cast<std::ptrdiff_t>(height - 1) * frame.Stride() + (width - 1) * 4];
    (void)sink;
  }
  return 0;
}
