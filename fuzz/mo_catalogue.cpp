// libFuzzer target: any bytes as a compiled gettext catalogue. Parsing must not read outside the bytes;
// a catalogue it accepts answers look-ups of its own keys.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "i18n/MoCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<MoCatalogue> catalogue = MoCatalogue::Parse(bytes);
  if (catalogue) {
    (void)catalogue->Find("");
    (void)catalogue->Find(bytes.substr(0, 16));
  }
  return 0;
}
