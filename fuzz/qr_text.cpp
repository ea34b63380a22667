// libFuzzer target: any address text and number through MakeQrImage. The first four bytes are the
// number, the rest the UTF-16 address (ill-formed sequences included). A code, when there is one, must
// have the geometry of a QR symbol: (modules + 8) x 3 pixels square, 21 to 177 modules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wifi/QrImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t number = 0;
  if (size >= sizeof number) {
    std::memcpy(&number, data, sizeof number);
    data += sizeof number;
    size -= sizeof number;
  }
  std::u16string address(size / 2, u'\0');
  std::memcpy(address.data(), data, address.size() * 2);

  std::unique_ptr<gfx::Bitmap> image = tarvel::MakeQrImage(address, number);
  if (image != nullptr) {
    const int side = image->Width();
    const bool square = image->Height() == side && side % 3 == 0;
    const int modules = side / 3 - 8;
    if (!square || modules < 21 || modules > 177 || (modules - 17) % 4 != 0) std::abort();
  }
  return 0;
}
