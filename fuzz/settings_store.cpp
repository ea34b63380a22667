// libFuzzer target: any text as a settings store (url.json, UsbDebug.json) through ZEVUserDefaults, then
// the look-ups the module makes: colours, texts, a walk of the catalogue's nodes, and the USB-debugging
// solution catalogue over the store (every brand, the solution for a vendor key, "More"). A store either
// loads as an object or reports why it did not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "basic/ZEVUserDefaults.h"
#include "connect/UsbDebugSolutions.h"

namespace {

// Depth-first over the node, as a reader of the catalogue goes through brands and steps.
int Walk(const rapidjson::Value& node, int depth) {
  if (depth > ZEVUserDefaults::kMaxDepth) std::abort();  // the store promised a bound
  int strings = node.IsString() ? 1 : 0;
  if (node.IsObject()) {
    for (const auto& member : node.GetObject()) strings += Walk(member.value, depth + 1);
  } else if (node.IsArray()) {
    for (const auto& item : node.GetArray()) strings += Walk(item, depth + 1);
  }
  return strings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const ZEVUserDefaults store("fuzz", json, "fuzz.json");
  if (store.IsLoaded() == !store.LoadError().empty()) std::abort();
  (void)store.GetRGB("color:common:button:normal", 0x123456);
  (void)store.GetString("email:support");
  for (const char* key : {"brand", "debug", "image", "vid"}) {
    if (const rapidjson::Value* node = store.GetValueObject(key)) (void)Walk(*node, 2);
  }
  tarvel::UsbDebugSolutions catalogue(&store);
  for (const std::u16string& brand : catalogue.GetBrandNames()) {
    const auto solution = catalogue.GetSolutionByName(brand);
    if (solution == nullptr || solution->name != brand || catalogue.GetSolutionByName(brand) != solution) {
      std::abort();
    }
  }
  if (catalogue.GetSolutionForVendorKey(std::string(json.substr(0, 12))) == nullptr) std::abort();
  return 0;
}
