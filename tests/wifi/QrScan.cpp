/*
 * Turns a picture into the list of QR texts in it, for tests that check a code as a reader would.
 * With TARVEL_QR_SCAN defined, the pixels are flattened to a grey buffer that zbar scans;
 * otherwise a stub fails the test and returns an empty list.
 */
#include "QrScan.h"

#if defined(TARVEL_QR_SCAN)
#include <zbar.h>

#include <cstdint>
#else
#include <gtest/gtest.h>
#endif

namespace tarvel::testing {

#if defined(TARVEL_QR_SCAN)

using namespace zbar;

std::vector<std::string> ScanQrCodes(const gfx::Surface& picture) {
  // Grey levels (Y800) of the picture over white, as a camera would see it on screen.
  const int width = picture.Width();
  const int height = picture.Height();
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = picture.PixelAt(x, y);
      const std::uint32_t alpha = argb >> 24;
      // Blends one channel with white: black at alpha 128 gives 255 * 127 / 255 = 127, and a fully
      // transparent pixel gives 255.
      const auto over_white = [alpha](std::uint32_t channel) {
        return (channel * alpha + 255 * (255 - alpha)) / 255;
      };
      const std::uint32_t luma = (299 * over_white((argb >> 16) & 0xFF) +
                                  587 * over_white((argb >> 8) & 0xFF) + 114 * over_white(argb & 0xFF)) /
                                 1000;
      grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(luma);
    }
  }

  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // ZBAR_NONE addresses all symbologies at once, so this must come before QR is enabled or it
  // would switch QR off again.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  // The bytes as encoded, without zbar's guess at their character set.
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Without a cleanup handler zbar does not free the buffer, so grey must outlive the image.
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);

  std::vector<std::string> texts;
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
         symbol = zbar_symbol_next(symbol)) {
      // The explicit length keeps zero bytes inside the text, and the copy outlives the image that
      // owns the symbol.
      texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return texts;
}
#else
std::vector<std::string> ScanQrCodes(const gfx::Surface&) {
  ADD_FAILURE() << "this build has no zbar to read QR codes";
  return {};
}
#endif

}  // namespace tarvel::testing
