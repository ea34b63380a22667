// libFuzzer target: the phone app's reply texts through ParsePermissionReply and the reading of a
// reply (each group's states, the granted members). The parse must take only the shape the phone app
// sends, never read past the length, and never recurse without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "permission/PermissionMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  const std::optional<tarvel::PermissionReply> reply =
      tarvel::ParsePermissionReply(text, static_cast<std::int64_t>(size));
  if (!reply) return 0;
  if (reply->grantedMembers < 0 || reply->grantedMembers > reply->resultMembers) std::abort();
  std::int32_t present = 0;
  for (tarvel::PermissionType group = tarvel::kNoPermissionType; group <= tarvel::kPermissionTypeCount;
       ++group) {
    if (reply->Group(group).has_value()) ++present;
  }
  if (present > reply->resultMembers) std::abort();
  return 0;
}
