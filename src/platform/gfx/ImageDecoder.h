#pragma once

// Decoders behind Bitmap::FromMemory (internal to the drawing library).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/PixelBudget.h"

namespace gfx {

// Decoded images larger than this (in either direction) are refused as corrupt: Cairo cannot hold
// them, and a forged header must not make us allocate gigabytes.
constexpr int kMaxImageSide = 8192;

// Why the last decode on this thread refused its data ("" when it did not, or gave no reason).
std::string& DecodeProblem();
// Takes `pixels` for an image from the budget (gfx/PixelBudget.h); false, with the reason kept, when
// the image is beyond it.
bool ChargeFor(PixelCharge& charge, std::size_t pixels);

bool IsPng(const std::uint8_t* data, std::size_t size);
bool IsGif(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Bitmap> DecodeGif(const std::uint8_t* data, std::size_t size);

// Copies straight-alpha RGBA rows (4 bytes a pixel) into a surface of the same size, premultiplying.
void StoreRgba(Surface& surface, const std::uint8_t* rgba, std::size_t rowBytes);
// Premultiplies a surface holding straight-alpha BGRA bytes, as Cairo expects.
void PremultiplyInPlace(Surface& surface);

}  // namespace gfx
