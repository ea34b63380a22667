// libFuzzer target: the phone app's reply texts through the bounded JSON parse that reads them, then the
// reading of a reply: "method", and the members of "result" with their integer states. The parse must
// refuse what is nested too deep, and a document it accepts must be safe to walk recursively.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "basic/JsonParse.h"

namespace {

int Depth(const rapidjson::Value& node) {
  int deepest = 0;
  if (node.IsObject()) {
    for (const auto& member : node.GetObject()) deepest = std::max(deepest, Depth(member.value));
  } else if (node.IsArray()) {
    for (const auto& item : node.GetArray()) deepest = std::max(deepest, Depth(item));
  } else {
    return 0;
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rapidjson::Document reply;
  const JsonParseLimits limits{16, true};
  if (ParseJson(reply, text, limits)) {
    if (!reply.IsNull()) std::abort();
    return 0;
  }
  if (Depth(reply) > limits.maxDepth) std::abort();
  if (!reply.IsObject()) return 0;
  const auto method = reply.FindMember("method");
  if (method != reply.MemberEnd() && method->value.IsString()) (void)method->value.GetStringLength();
  const auto result = reply.FindMember("result");
  if (result == reply.MemberEnd() || !result->value.IsObject()) return 0;
  for (const auto& member : result->value.GetObject()) {
    if (member.value.IsInt()) (void)member.value.GetInt();
  }
  return 0;
}
