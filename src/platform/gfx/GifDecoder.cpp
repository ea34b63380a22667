#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/ImageDecoder.h"

namespace gfx {
namespace {

// A GIF holds at most this many frames (each becomes a surface of the screen's size).
constexpr int kMaxFrames = 4096;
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

  // Draws one frame of colour indices; false when the frame has no colour map (the file is corrupt).
  bool Draw(const GifImageDesc& desc, const std::vector<GifByteType>& raster, const ColorMapObject* map,
            int transparentIndex) {
    if (!map || !map->Colors) return false;
    for (int row = 0; row < desc.Height; ++row) {
      const int y = desc.Top + row;
      if (y < 0 || y >= height_) continue;
      for (int column = 0; column < desc.Width; ++column) {
        const int x = desc.Left + column;
        if (x < 0 || x >= width_) continue;
        const int index = raster[static_cast<std::size_t>(row) * desc.Width + column];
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

// The colour indices of the image whose descriptor was just read, rows in display order.
bool ReadRaster(GifFileType* gif, const GifImageDesc& desc, std::vector<GifByteType>& raster) {
  raster.assign(static_cast<std::size_t>(desc.Width) * desc.Height, 0);
  auto readRow = [&](int row) {
    return DGifGetLine(gif, &raster[static_cast<std::size_t>(row) * desc.Width], desc.Width) == GIF_OK;
  };
  if (!desc.Interlace) {
    for (int row = 0; row < desc.Height; ++row) {
      if (!readRow(row)) return false;
    }
    return true;
  }
  // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every
  // 2nd from 1.
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
      if (!readRow(row)) return false;
    }
  }
  return true;
}

// The graphics control of the frame that follows, from the extension record being read; the rest of
// the record (and any other extension) is skipped.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
    if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_OK) return false;
  }
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

GraphicsControlBlock NoControl() {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  return control;
}

// Record by record rather than DGifSlurp, so that every frame's size is checked against the pixel
// budget before giflib or we allocate for it.
std::unique_ptr<Bitmap> DecodeGifRecords(const std::uint8_t* data, std::size_t size) {
  MemoryReader reader{data, size};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return nullptr;
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxImagePixels) {
    DecodeProblem() = "the image is larger than an image may be";
    return nullptr;
  }
  const std::size_t framePixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);

  std::unique_ptr<Bitmap> bitmap;
  PixelCharge charge;
  Composer screen(width, height);
  GraphicsControlBlock control = NoControl();
  std::vector<GifByteType> raster;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return nullptr;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif.get(), control)) return nullptr;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return nullptr;

    if (DGifGetImageDesc(gif.get()) != GIF_OK) return nullptr;
    const GifImageDesc desc = gif->Image;
    const int frame = bitmap ? bitmap->FrameCount() : 0;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxImageSide || desc.Height > kMaxImageSide ||
        static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height) > kMaxImagePixels ||
        frame >= kMaxFrames) {
      DecodeProblem() = "a frame is larger than an image may be";
      return nullptr;
    }
    if (!ChargeFor(charge, framePixels)) return nullptr;
    if (!ReadRaster(gif.get(), desc, raster)) return nullptr;

    std::vector<std::uint8_t> beforeFrame;
    if (control.DisposalMode == DISPOSE_PREVIOUS) beforeFrame = screen.Pixels();
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!screen.Draw(desc, raster, map, control.TransparentColor)) return nullptr;
    if (!bitmap) {
      bitmap = std::make_unique<Bitmap>(Size{width, height}, 1, FrameDelay(control));
    } else {
      bitmap->AddFrame(FrameDelay(control));
    }
    StoreRgba(bitmap->Frame(frame), screen.Pixels().data(), screen.RowBytes());

    if (control.DisposalMode == DISPOSE_BACKGROUND) screen.ClearArea(desc);
    if (control.DisposalMode == DISPOSE_PREVIOUS) screen.Restore(beforeFrame);
    control = NoControl();
  }
  if (!bitmap) return nullptr;
  bitmap->HoldCharge(std::move(charge));
  return bitmap;
}

}  // namespace

bool IsGif(const std::uint8_t* data, std::size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

std::unique_ptr<Bitmap> DecodeGif(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Bitmap> bitmap = DecodeGifRecords(data, size);
  if (!bitmap && DecodeProblem().empty()) DecodeProblem() = "corrupt GIF data";
  return bitmap;
}

}  // namespace gfx
