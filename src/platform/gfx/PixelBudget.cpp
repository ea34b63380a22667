/*
 * Counts decoded pixels against a per-image and a process-wide limit, using one atomic total that
 * the charges of all threads share.
 */
#include "gfx/PixelBudget.h"

#include <atomic>

#include "gfx/ImageDecoder.h"

namespace gfx {
namespace {

std::atomic<std::size_t> g_inUse{0};

}  // namespace

PixelCharge& PixelCharge::operator=(PixelCharge&& other) noexcept {
  if (this != &other) {
    Release();
    pixels_ = other.pixels_;
    other.pixels_ = 0;
  }
  return *this;
}

bool PixelCharge::Add(std::size_t pixels) {
  // Subtracting from the limit avoids the overflow that adding a huge request could cause; pixels_
  // never exceeds the limit, so the difference cannot wrap.
  if (pixels > kMaxImagePixels - pixels_) return false;
  std::size_t used = g_inUse.load();
  do {
    // A failed exchange reloads `used`, so the limit is tested again against the newest total.
    if (pixels > kMaxDecodedPixels - used) return false;
  } while (!g_inUse.compare_exchange_weak(used, used + pixels));
  pixels_ += pixels;
  return true;
}

std::size_t PixelCharge::InUse() { return g_inUse.load(); }

void PixelCharge::Release() {
  g_inUse -= pixels_;
  pixels_ = 0;
}

std::string& DecodeProblem() {
  thread_local std::string problem;
  return problem;
}

bool ChargeFor(PixelCharge& charge, std::size_t pixels) {
  if (charge.Add(pixels)) return true;
  // The failed Add took nothing, so repeating its first test tells which limit refused.
  DecodeProblem() = pixels > kMaxImagePixels - charge.Pixels() ? "the image is larger than an image may be"
                                                               : "decoded images use all the memory they may";
  return false;
}

}  // namespace gfx
