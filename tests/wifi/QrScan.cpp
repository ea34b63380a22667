#include "QrScan.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zbar.h>

#include <cstdint>

namespace tarvel::testing {

using namespace zbar;

namespace {

// The test executable does not link zbar, so its C interface is taken from the shared library at run
// time, each entry typed after its declaration in zbar.h.
struct ZbarLibrary {
  void* library = dlopen("libzbar.so.0", RTLD_NOW | RTLD_LOCAL);
#define ZBAR_ENTRY(name) decltype(&zbar::name) name = Find<decltype(&zbar::name)>(#name)
  ZBAR_ENTRY(zbar_image_scanner_create);
  ZBAR_ENTRY(zbar_image_scanner_destroy);
  ZBAR_ENTRY(zbar_image_scanner_set_config);
  ZBAR_ENTRY(zbar_image_create);
  ZBAR_ENTRY(zbar_image_destroy);
  ZBAR_ENTRY(zbar_image_set_format);
  ZBAR_ENTRY(zbar_image_set_size);
  ZBAR_ENTRY(zbar_image_set_data);
  ZBAR_ENTRY(zbar_scan_image);
  ZBAR_ENTRY(zbar_image_first_symbol);
  ZBAR_ENTRY(zbar_symbol_next);
  ZBAR_ENTRY(zbar_symbol_get_data);
  ZBAR_ENTRY(zbar_symbol_get_data_length);
#undef ZBAR_ENTRY

  template <typename Function>
  Function Find(const char* name) {
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
  }
  bool Complete() const {
    return library && zbar_image_scanner_create && zbar_image_scanner_destroy &&
           zbar_image_scanner_set_config && zbar_image_create && zbar_image_destroy &&
           zbar_image_set_format && zbar_image_set_size && zbar_image_set_data && zbar_scan_image &&
           zbar_image_first_symbol && zbar_symbol_next && zbar_symbol_get_data && zbar_symbol_get_data_length;
  }
};

const ZbarLibrary& Library() {
  static const ZbarLibrary zbar;
  return zbar;
}

}  // namespace

std::vector<std::string> ScanQrCodes(const gfx::Surface& picture) {
  const ZbarLibrary& zbar = Library();
  EXPECT_TRUE(zbar.Complete()) << "libzbar.so.0 not loaded: " << dlerror();
  if (!zbar.Complete()) return {};

  // Grey levels (Y800) of the picture over white, as a camera would see it on screen.
  const int width = picture.Width();
  const int height = picture.Height();
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = picture.PixelAt(x, y);
      const std::uint32_t alpha = argb >> 24;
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

  zbar_image_scanner_t* scanner = zbar.zbar_image_scanner_create();
  zbar.zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar.zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  // The bytes as encoded, without zbar's guess at their character set.
  zbar.zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_t* image = zbar.zbar_image_create();
  zbar.zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar.zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
  zbar.zbar_image_set_data(image, grey.data(), grey.size(), nullptr);

  std::vector<std::string> texts;
  if (zbar.zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* symbol = zbar.zbar_image_first_symbol(image); symbol;
         symbol = zbar.zbar_symbol_next(symbol)) {
      texts.emplace_back(zbar.zbar_symbol_get_data(symbol), zbar.zbar_symbol_get_data_length(symbol));
    }
  }
  zbar.zbar_image_destroy(image);
  zbar.zbar_image_scanner_destroy(scanner);
  return texts;
}

}  // namespace tarvel::testing
