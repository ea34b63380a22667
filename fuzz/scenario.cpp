// libFuzzer target: any text as a scenario file of the reference host. The reader answers with a
// scenario or one message naming the file; it must never crash, recurse without bound or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto result = tarvel::host::ParseScenario("fuzz.json", text);
  if (const auto* message = std::get_if<std::string>(&result)) {
    if (message->rfind("fuzz.json: ", 0) != 0) std::abort();
  }
  return 0;
}
