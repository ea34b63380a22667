/*
 * Keeps an image as a list of frames with a delay each, plus the index of the current frame, which
 * pixel reads and PNG output go through. Encoded bytes are matched against PNG, then GIF, and
 * passed to that decoder. Both constructors that build an image add at least one frame, because
 * Frame clamps its index to the frames there are.
 */
#include "gfx/Bitmap.h"

#include <algorithm>

#include "gfx/ImageDecoder.h"

namespace gfx {

Bitmap::Bitmap(Size size, int frameCount, int delayMs) : size_(size) {
  for (int i = 0; i < std::max(1, frameCount); ++i) frames_.push_back(FrameData{Surface(size), delayMs});
  // The size is read back from the surface in case it differs from the one asked for; AddFrame
  // uses it for later frames.
  size_ = frames_.front().surface.GetSize();
}

Bitmap::Bitmap(const Surface& surface) : size_(surface.GetSize()) {
  frames_.push_back(FrameData{std::move(*surface.Clone()), 0});
}

Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;

std::unique_ptr<Bitmap> Bitmap::FromMemory(const void* data, std::size_t size) {
  // Cleared before the checks, so that a problem left by an earlier decode is not taken for this
  // one's, even when nothing is decoded.
  DecodeProblem().clear();
  if (!data || size == 0) return nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (IsPng(bytes, size)) return DecodePng(bytes, size);
  if (IsGif(bytes, size)) return DecodeGif(bytes, size);
  return nullptr;
}

int Bitmap::Width() const { return size_.width; }
int Bitmap::Height() const { return size_.height; }
Size Bitmap::GetSize() const { return size_; }
int Bitmap::FrameCount() const { return static_cast<int>(frames_.size()); }
bool Bitmap::IsAnimated() const { return frames_.size() > 1; }
int Bitmap::CurrentFrame() const { return current_; }

bool Bitmap::SelectFrame(int index) {
  if (index < 0 || index >= FrameCount()) return false;
  current_ = index;
  return true;
}

int Bitmap::FrameDelayMs(int index) const {
  if (index < 0 || index >= FrameCount()) return 0;
  return frames_[static_cast<std::size_t>(index)].delayMs;
}

std::vector<int> Bitmap::FrameDelays() const {
  std::vector<int> delays;
  delays.reserve(frames_.size());
  for (const FrameData& frame : frames_) delays.push_back(frame.delayMs);
  return delays;
}

void Bitmap::SetFrameDelayMs(int index, int delayMs) {
  if (index < 0 || index >= FrameCount()) return;
  frames_[static_cast<std::size_t>(index)].delayMs = delayMs;
}

Surface& Bitmap::AddFrame(int delayMs) {
  // Growing the vector may move the frames, so references obtained earlier from Frame, Current or
  // AddFrame must not be used afterwards. The current frame stays selected.
  frames_.push_back(FrameData{Surface(size_), delayMs});
  return frames_.back().surface;
}

Surface& Bitmap::Frame(int index) {
  // With three frames, index 7 gives frame 2 and index -1 gives frame 0.
  return frames_[static_cast<std::size_t>(std::clamp(index, 0, FrameCount() - 1))].surface;
}

const Surface& Bitmap::Frame(int index) const {
  return frames_[static_cast<std::size_t>(std::clamp(index, 0, FrameCount() - 1))].surface;
}

Surface& Bitmap::Current() { return Frame(current_); }
const Surface& Bitmap::Current() const { return Frame(current_); }

std::uint32_t Bitmap::PixelAt(int x, int y) const { return Current().PixelAt(x, y); }
bool Bitmap::WritePng(const std::string& utf8Path) const { return Current().WritePng(utf8Path); }
std::vector<std::uint8_t> Bitmap::EncodePng() const { return Current().EncodePng(); }

void Bitmap::HoldCharge(PixelCharge charge) { charge_ = std::move(charge); }

}  // namespace gfx
