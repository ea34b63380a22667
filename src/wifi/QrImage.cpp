/*
 * Builds a bitmap of a QR code from an address and a number. The two are joined as UTF-16,
 * converted to UTF-8 and encoded by libqrencode; the symbol is then written as PNG bytes in memory
 * and decoded from there. A failed conversion, encoding or write ends in null.
 */
#include "wifi/QrImage.h"

#include <cstdio>
#include <cstdlib>

#include "basic/ZEVUtilityImage.h"
#include "basic/ZEVUtilityString.h"

namespace tarvel {

std::unique_ptr<gfx::Bitmap> WriteQrPng(const QRcode& symbol, QrMemory& memory) {
  PngMemorySink sink;
  if (!WriteQrPngBytes(symbol, sink, memory)) return nullptr;
  std::unique_ptr<gfx::Bitmap> image = ZEVMemImage::mi_from_memory(sink.bytes, sink.size);
  // The bytes came from this allocator and go back to it, whether or not decoding gave an image.
  memory.Release(sink.bytes);
  return image;
}

std::u16string ConnectionText(std::u16string_view address, std::int32_t number) {
  std::u16string text(address);
  text += u':';
  for (char c : std::to_string(number)) text += static_cast<char16_t>(c);
  return text;
}

std::unique_ptr<gfx::Bitmap> MakeQrImage(std::u16string_view address, std::int32_t number) {
  const std::u16string text = ConnectionText(address, number);
  char* converted = ZEVUtilityString::ConvertUnicodeToUtf8(text.c_str());
  const bool isConverted = converted != nullptr;
  // Copied so that the C buffer can be freed before encoding.
  const std::string utf8 = isConverted ? converted : "";
  std::free(converted);

  // Version 0: the smallest that holds the text; level L; no Kanji mode; case-sensitive.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
      isConverted ? QRcode_encodeString(utf8.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1) : nullptr, QRcode_free);
  if (!symbol) {
    std::perror("Failed to encode the input data");
    return nullptr;
  }
  return WriteQrPng(*symbol);
}

}  // namespace tarvel
