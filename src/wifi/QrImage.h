#pragma once

// The QR code of the Wi-Fi dialog: the connection text encoded by libqrencode, written as a PNG
// (wifi/QrPng.h) and decoded into an image.

#include <qrencode.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/Bitmap.h"
#include "wifi/QrPng.h"

namespace tarvel {

// The text that the phone app scans: the address, ":" and the number in decimal.
std::u16string ConnectionText(std::u16string_view address, std::int32_t number);

// The QR code of ConnectionText(address, number) as an image owned by the caller; null on failure,
// with the reason on standard error.
std::unique_ptr<gfx::Bitmap> MakeQrImage(std::u16string_view address, std::int32_t number);

// The symbol's PNG decoded into an image; null on failure.
std::unique_ptr<gfx::Bitmap> WriteQrPng(const QRcode& symbol, QrMemory& memory = QrMemory::Default());

}  // namespace tarvel
