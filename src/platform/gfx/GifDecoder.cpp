#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/ImageDecoder.h"

namespace gfx {
namespace {

// All frames of one GIF together may hold at most this many pixels (a forged file must not make us
// allocate without bound).
constexpr std::size_t kMaxAnimationPixels = std::size_t{64} << 20;
// Browsers play delays of 0 and 10 ms as 100 ms; so do we, so that a timer re-armed with a frame's
// delay never spins.
constexpr int kMinDelayMs = 20;
constexpr int kShortDelayReplacementMs = 100;

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max(0, length)), reader->size - reader->position);
  std::memcpy(buffer, reader->data + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The logical screen that frames are composed on, straight RGBA.
class Composer {
 public:
  Composer(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

  // Draws one frame; false when the frame has no colour map (the file is corrupt).
  bool Draw(const SavedImage& image, const ColorMapObject* globalMap, int transparentIndex) {
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : globalMap;
    if (!map || !map->Colors || !image.RasterBits) return false;
    for (int row = 0; row < desc.Height; ++row) {
      const int y = desc.Top + row;
      if (y < 0 || y >= height_) continue;
      for (int column = 0; column < desc.Width; ++column) {
        const int x = desc.Left + column;
        if (x < 0 || x >= width_) continue;
        const int index = image.RasterBits[static_cast<std::size_t>(row) * desc.Width + column];
        if (index == transparentIndex || index >= map->ColorCount) continue;
        const GifColorType& colour = map->Colors[index];
        std::uint8_t* pixel = At(x, y);
        pixel[0] = colour.Red;
        pixel[1] = colour.Green;
        pixel[2] = colour.Blue;
        pixel[3] = 0xFF;
      }
    }
    return true;
  }

  // Disposal to the background: the frame's area becomes transparent, as browsers show it.
  void ClearArea(const GifImageDesc& desc) {
    const Rect area =
        Rect{desc.Left, desc.Top, desc.Width, desc.Height}.Intersect(Rect{0, 0, width_, height_});
    for (int y = area.Top(); y < area.Bottom(); ++y) {
      std::memset(At(area.x, y), 0, static_cast<std::size_t>(area.width) * 4);
    }
  }

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  void Restore(const std::vector<std::uint8_t>& saved) { pixels_ = saved; }
  std::size_t RowBytes() const { return static_cast<std::size_t>(width_) * 4; }

 private:
  std::uint8_t* At(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

int FrameDelay(const GraphicsControlBlock& gcb) {
  const int delayMs = gcb.DelayTime * 10;
  return delayMs < kMinDelayMs ? kShortDelayReplacementMs : delayMs;
}

}  // namespace

bool IsGif(const std::uint8_t* data, std::size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

std::unique_ptr<Bitmap> DecodeGif(const std::uint8_t* data, std::size_t size) {
  MemoryReader reader{data, size};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
  // The screen size is known once the file is open: refuse a forged one before decoding any frame.
  if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > kMaxImageSide ||
      gif->SHeight > kMaxImageSide) {
    return nullptr;
  }
  if (DGifSlurp(gif.get()) != GIF_OK) return nullptr;
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  const int frameCount = gif->ImageCount;
  if (frameCount <= 0 ||
      static_cast<std::size_t>(width) * height * static_cast<std::size_t>(frameCount) > kMaxAnimationPixels) {
    return nullptr;
  }

  auto bitmap = std::make_unique<Bitmap>(Size{width, height}, frameCount);
  Composer screen(width, height);
  for (int i = 0; i < frameCount; ++i) {
    GraphicsControlBlock gcb{};
    if (DGifSavedExtensionToGCB(gif.get(), i, &gcb) != GIF_OK) return nullptr;
    const SavedImage& image = gif->SavedImages[i];
    std::vector<std::uint8_t> beforeFrame;
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) beforeFrame = screen.Pixels();

    if (!screen.Draw(image, gif->SColorMap, gcb.TransparentColor)) return nullptr;
    StoreRgba(bitmap->Frame(i), screen.Pixels().data(), screen.RowBytes());
    bitmap->SetFrameDelayMs(i, FrameDelay(gcb));

    if (gcb.DisposalMode == DISPOSE_BACKGROUND) screen.ClearArea(image.ImageDesc);
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) screen.Restore(beforeFrame);
  }
  return bitmap;
}

}  // namespace gfx
