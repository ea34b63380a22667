#include "gfx/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "gfx/ImageDecoder.h"
#include "gfx/gdiplus/LiveObjects.h"
#include "gfx/gdiplus/Native.h"

// A Bitmap is, to GDI+ and to a host, the Gdiplus::Bitmap made in place at its start over the pixels of
// its current frame (no copy: drawing into a frame changes what the GDI+ bitmap shows). A Bitmap
// pointer that is not one of ours is the host's own Gdiplus::Bitmap, and every member asks GDI+.

namespace gfx {
namespace {

gdiplus::LiveObjects& LiveBitmaps() {
  static auto* bitmaps = new gdiplus::LiveObjects;  // never destroyed: bitmaps in static storage outlive it
  return *bitmaps;
}

Gdiplus::Bitmap* InPlace(const Bitmap* bitmap) {
  return std::launder(reinterpret_cast<Gdiplus::Bitmap*>(const_cast<Bitmap*>(bitmap)));
}

// A host's bitmap: the frames of its time dimension (one for a still image).
int ForeignFrameCount(Gdiplus::Image& image) {
  const UINT dimensions = image.GetFrameDimensionsCount();
  if (dimensions == 0) return 1;
  std::vector<GUID> ids(dimensions);
  image.GetFrameDimensionsList(ids.data(), dimensions);
  for (const GUID& id : ids) {
    if (id == Gdiplus::FrameDimensionTime)
      return std::max<int>(1, static_cast<int>(image.GetFrameCount(&id)));
  }
  return 1;
}

// Browsers play delays of 0 and 10 ms as 100 ms; so do we, so that a timer re-armed with a frame's
// delay never spins.
int PlayedDelay(int delayMs) { return delayMs < 20 ? 100 : delayMs; }

// The frame delays of a GDI+ image: a GIF's from PropertyTagFrameDelay (hundredths of a second, one per
// frame; a GIF without them plays each frame 100 ms, as browsers do), 0 for any other image.
std::vector<int> DelaysOf(Gdiplus::Image& image, int frames) {
  GUID format{};
  image.GetRawFormat(&format);
  if (format != Gdiplus::ImageFormatGIF) return std::vector<int>(static_cast<std::size_t>(frames), 0);
  std::vector<int> delays(static_cast<std::size_t>(frames), PlayedDelay(0));
  const UINT bytes = image.GetPropertyItemSize(PropertyTagFrameDelay);
  if (bytes < sizeof(Gdiplus::PropertyItem)) return delays;
  std::vector<std::uint8_t> storage(bytes);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(storage.data());
  if (image.GetPropertyItem(PropertyTagFrameDelay, bytes, item) != Gdiplus::Ok) return delays;
  const std::size_t count = std::min<std::size_t>(item->length / 4, delays.size());
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t hundredths = 0;
    std::memcpy(&hundredths, static_cast<const std::uint8_t*>(item->value) + i * 4, 4);
    delays[i] = PlayedDelay(static_cast<int>(std::min<std::uint32_t>(hundredths, 1u << 20) * 10));
  }
  return delays;
}

// The frame a host's bitmap shows, as far as we selected it (GDI+ does not tell).
std::map<const void*, int>& ForeignCurrent() {
  static auto* current = new std::map<const void*, int>;
  return *current;
}
std::mutex& ForeignMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// The pixels of a GDI+ image's active frame, premultiplied, into a surface of its size.
bool CopyActiveFrame(Gdiplus::Bitmap& image, Surface& into) {
  const Gdiplus::Rect all(0, 0, into.Width(), into.Height());
  Gdiplus::BitmapData locked{};
  locked.Width = static_cast<UINT>(into.Width());
  locked.Height = static_cast<UINT>(into.Height());
  locked.Stride = into.Stride();
  locked.PixelFormat = PixelFormat32bppPARGB;
  locked.Scan0 = into.Data();
  // ImageLockModeUserInputBuf: GDI+ converts straight into our memory.
  if (image.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                     PixelFormat32bppPARGB, &locked) != Gdiplus::Ok) {
    return false;
  }
  return image.UnlockBits(&locked) == Gdiplus::Ok;
}

// A scratch surface per thread for what a host's bitmap cannot hold (Frame, AddFrame on it).
Surface& Scratch() {
  thread_local Surface scratch{Size{}};
  return scratch;
}

const Surface& ForeignFrame(const Bitmap& bitmap, int index) {
  Gdiplus::Bitmap& image = *InPlace(&bitmap);
  Surface& scratch = Scratch();
  scratch = Surface(Size{static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight())});
  if (ForeignFrameCount(image) > 1)
    image.SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(index));
  CopyActiveFrame(image, scratch);
  if (ForeignFrameCount(image) > 1) {
    image.SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(bitmap.CurrentFrame()));
  }
  return scratch;
}

bool HasSignature(const void* data, std::size_t size, const char* signature, std::size_t length) {
  return size >= length && std::memcmp(data, signature, length) == 0;
}

// A GIF holds at most this many frames (each becomes a surface of the screen's size).
constexpr int kMaxFrames = 4096;

// Walks the blocks of a GIF without decoding its pixels, before GDI+ sees it: false (with the reason
// kept) when the data ends before the trailer (GDI+ would show what it got) or when the screen or a
// frame is empty or larger than an image may be (GDI+ takes a forged screen for the first frame's size),
// or when there are more frames than a GIF may hold.
bool GifBlocksFit(const std::uint8_t* data, std::size_t size) {
  auto refuse = [](const char* problem) {
    DecodeProblem() = problem;
    return false;
  };
  auto fits = [](int width, int height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxImagePixels;
  };
  if (size < 13) return refuse("corrupt GIF data");
  if (!fits(data[6] | data[7] << 8, data[8] | data[9] << 8))
    return refuse("the image is larger than an image may be");
  std::size_t at = 13;
  if ((data[10] & 0x80) != 0) at += std::size_t{3} << ((data[10] & 7) + 1);
  auto skipSubBlocks = [&] {
    while (at < size) {
      const std::uint8_t length = data[at++];
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  int frames = 0;
  while (at < size) {
    const std::uint8_t kind = data[at++];
    if (kind == 0x3B) return true;
    if (kind == 0x21) {  // an extension: its label, then its sub-blocks
      if (++at > size || !skipSubBlocks()) break;
      continue;
    }
    if (kind != 0x2C || at + 9 > size) break;
    if (!fits(data[at + 4] | data[at + 5] << 8, data[at + 6] | data[at + 7] << 8) || ++frames > kMaxFrames) {
      return refuse("a frame is larger than an image may be");
    }
    const std::uint8_t local = data[at + 8];
    at += 9;
    if ((local & 0x80) != 0) at += std::size_t{3} << ((local & 7) + 1);
    if (++at > size || !skipSubBlocks()) break;  // the LZW code size, then the image data
  }
  return refuse("corrupt GIF data");
}

std::unique_ptr<Bitmap> Decode(const void* data, std::size_t size) {
  gdiplus::EnsureStarted();
  IStream* stream = gdiplus::StreamOver(data, size);
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
  std::unique_ptr<Bitmap> bitmap;
  if (decoded && decoded->GetLastStatus() == Gdiplus::Ok) {
    const int width = static_cast<int>(decoded->GetWidth());
    const int height = static_cast<int>(decoded->GetHeight());
    const int frames = ForeignFrameCount(*decoded);
    PixelCharge charge;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || frames > kMaxFrames) {
      DecodeProblem() = frames > kMaxFrames ? "a GIF has more frames than it may"
                                            : "the image is larger than an image may be";
    } else if (ChargeFor(charge, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                     static_cast<std::size_t>(frames))) {
      const std::vector<int> delays = DelaysOf(*decoded, frames);
      bitmap = std::make_unique<Bitmap>(Size{width, height}, frames, 0);
      for (int i = 0; i < frames && bitmap; ++i) {
        if (frames > 1) decoded->SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(i));
        bitmap->SetFrameDelayMs(i, delays[static_cast<std::size_t>(i)]);
        if (bitmap->Frame(i).GetSize() != Size{width, height} ||
            !CopyActiveFrame(*decoded, bitmap->Frame(i))) {
          bitmap.reset();
        }
      }
      if (bitmap) bitmap->HoldCharge(std::move(charge));
    }
  }
  decoded.reset();
  stream->Release();
  return bitmap;
}

}  // namespace

bool detail::NativeAccess::IsOwn(const Bitmap& bitmap) { return LiveBitmaps().Contains(&bitmap); }

void detail::NativeAccess::Wrap(Bitmap& bitmap) {
  static_assert(sizeof(Gdiplus::Bitmap) <= sizeof(Bitmap::gdiplus_), "the GDI+ bitmap fits its place");
  static_assert(alignof(Gdiplus::Bitmap) <= alignof(void*));
  if (bitmap.frames_.empty()) return;
  gdiplus::EnsureStarted();
  Surface& frame = bitmap.frames_[static_cast<std::size_t>(bitmap.current_)].surface;
  // A frame of no pixels gets a GDI+ bitmap object that is not valid (GDI+ refuses empty bitmaps),
  // which draws nothing and answers every call with an error.
  ::new (static_cast<void*>(bitmap.gdiplus_))
      Gdiplus::Bitmap(std::max(0, frame.Width()), std::max(0, frame.Height()), frame.Stride(),
                      PixelFormat32bppPARGB, frame.Data());
}

void detail::NativeAccess::Unwrap(Bitmap& bitmap) {
  if (!bitmap.frames_.empty()) InPlace(&bitmap)->~Bitmap();
}

Bitmap::Bitmap(Size size, int frameCount, int delayMs) : size_(size) {
  for (int i = 0; i < std::max(1, frameCount); ++i) frames_.push_back(FrameData{Surface(size), delayMs});
  size_ = frames_.front().surface.GetSize();
  detail::NativeAccess::Wrap(*this);
  LiveBitmaps().Add(this);
}

Bitmap::Bitmap(const Surface& surface) : size_(surface.GetSize()) {
  frames_.push_back(FrameData{std::move(*surface.Clone()), 0});
  detail::NativeAccess::Wrap(*this);
  LiveBitmaps().Add(this);
}

Bitmap::~Bitmap() {
  LiveBitmaps().Remove(this);
  detail::NativeAccess::Unwrap(*this);
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : size_(other.size_), current_(other.current_), charge_(std::move(other.charge_)) {
  detail::NativeAccess::Unwrap(other);
  frames_ = std::move(other.frames_);
  other.frames_.clear();
  other.size_ = Size{};
  other.current_ = 0;
  detail::NativeAccess::Wrap(*this);
  LiveBitmaps().Add(this);
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  detail::NativeAccess::Unwrap(*this);
  detail::NativeAccess::Unwrap(other);
  frames_ = std::move(other.frames_);
  other.frames_.clear();
  size_ = std::exchange(other.size_, Size{});
  current_ = std::exchange(other.current_, 0);
  charge_ = std::move(other.charge_);
  detail::NativeAccess::Wrap(*this);
  return *this;
}

std::unique_ptr<Bitmap> Bitmap::FromMemory(const void* data, std::size_t size) {
  DecodeProblem().clear();
  if (!data || size == 0) return nullptr;
  // PNG and GIF only, as on every platform; GDI+ would take more.
  if (!HasSignature(data, size, "\x89PNG\r\n\x1a\n", 8) && !HasSignature(data, size, "GIF87a", 6) &&
      !HasSignature(data, size, "GIF89a", 6)) {
    return nullptr;
  }
  if (HasSignature(data, size, "GIF", 3) && !GifBlocksFit(static_cast<const std::uint8_t*>(data), size)) {
    return nullptr;
  }
  return Decode(data, size);
}

int Bitmap::Width() const {
  return LiveBitmaps().Contains(this) ? size_.width : static_cast<int>(InPlace(this)->GetWidth());
}

int Bitmap::Height() const {
  return LiveBitmaps().Contains(this) ? size_.height : static_cast<int>(InPlace(this)->GetHeight());
}

Size Bitmap::GetSize() const { return Size{Width(), Height()}; }

int Bitmap::FrameCount() const {
  return LiveBitmaps().Contains(this) ? static_cast<int>(frames_.size()) : ForeignFrameCount(*InPlace(this));
}

bool Bitmap::IsAnimated() const { return FrameCount() > 1; }

int Bitmap::CurrentFrame() const {
  if (LiveBitmaps().Contains(this)) return current_;
  std::lock_guard lock(ForeignMutex());
  const auto found = ForeignCurrent().find(this);
  return found != ForeignCurrent().end() ? found->second : 0;
}

bool Bitmap::SelectFrame(int index) {
  if (index < 0 || index >= FrameCount()) return false;
  if (LiveBitmaps().Contains(this)) {
    if (index == current_) return true;
    detail::NativeAccess::Unwrap(*this);
    current_ = index;
    detail::NativeAccess::Wrap(*this);
    return true;
  }
  if (InPlace(this)->SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(index)) !=
      Gdiplus::Ok) {
    return false;
  }
  std::lock_guard lock(ForeignMutex());
  ForeignCurrent()[this] = index;
  return true;
}

int Bitmap::FrameDelayMs(int index) const {
  if (index < 0 || index >= FrameCount()) return 0;
  if (!LiveBitmaps().Contains(this))
    return DelaysOf(*InPlace(this), FrameCount())[static_cast<std::size_t>(index)];
  return frames_[static_cast<std::size_t>(index)].delayMs;
}

std::vector<int> Bitmap::FrameDelays() const {
  if (!LiveBitmaps().Contains(this)) return DelaysOf(*InPlace(this), FrameCount());
  std::vector<int> delays;
  delays.reserve(frames_.size());
  for (const FrameData& frame : frames_) delays.push_back(frame.delayMs);
  return delays;
}

// A host's bitmap keeps its own delays and frames: these two change only ours.
void Bitmap::SetFrameDelayMs(int index, int delayMs) {
  if (!LiveBitmaps().Contains(this) || index < 0 || index >= FrameCount()) return;
  frames_[static_cast<std::size_t>(index)].delayMs = delayMs;
}

Surface& Bitmap::AddFrame(int delayMs) {
  if (!LiveBitmaps().Contains(this)) return Scratch() = Surface(GetSize());
  // The pixels of every frame stay where they are: the GDI+ bitmap over the current one stays valid.
  frames_.push_back(FrameData{Surface(size_), delayMs});
  return frames_.back().surface;
}

Surface& Bitmap::Frame(int index) {
  if (!LiveBitmaps().Contains(this)) return const_cast<Surface&>(ForeignFrame(*this, index));
  return frames_[static_cast<std::size_t>(std::clamp(index, 0, FrameCount() - 1))].surface;
}

const Surface& Bitmap::Frame(int index) const {
  if (!LiveBitmaps().Contains(this)) return ForeignFrame(*this, index);
  return frames_[static_cast<std::size_t>(std::clamp(index, 0, FrameCount() - 1))].surface;
}

Surface& Bitmap::Current() { return Frame(CurrentFrame()); }
const Surface& Bitmap::Current() const { return Frame(CurrentFrame()); }

std::uint32_t Bitmap::PixelAt(int x, int y) const {
  if (LiveBitmaps().Contains(this)) return Current().PixelAt(x, y);
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  Gdiplus::Color colour;
  if (InPlace(this)->GetPixel(x, y, &colour) != Gdiplus::Ok) return 0;
  return colour.GetAlpha() == 0 ? 0 : colour.GetValue();
}

bool Bitmap::WritePng(const std::string& utf8Path) const { return Current().WritePng(utf8Path); }
std::vector<std::uint8_t> Bitmap::EncodePng() const { return Current().EncodePng(); }

void Bitmap::HoldCharge(PixelCharge charge) {
  if (LiveBitmaps().Contains(this)) charge_ = std::move(charge);
}

namespace gdiplus {

Gdiplus::Image& ImageOf(const Bitmap& bitmap) { return *InPlace(&bitmap); }

IStream* StreamOver(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<std::size_t>(1, size));
  if (!block) return nullptr;
  void* bytes = GlobalLock(block);
  if (!bytes) {
    GlobalFree(block);
    return nullptr;
  }
  if (size > 0) std::memcpy(bytes, data, size);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) {
    GlobalFree(block);
    return nullptr;
  }
  return stream;
}

}  // namespace gdiplus

}  // namespace gfx
