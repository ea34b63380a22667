#pragma once

// The JSON texts exchanged with the phone app: the request and count-query texts the module builds,
// and the replies it reads. Pure functions: no window, no host.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "permission/PermissionTypes.h"

namespace tarvel {

// {"method":<method>,"permissionTypes":[the names of each group in list order]}; values outside
// 0 to 3 add no names, a group listed twice is listed twice.
std::string BuildPermissionRequestText(std::string_view method, const std::vector<PermissionType>& groups);
// A bare array of the codes, e.g. [5,6,7,4,1].
std::string BuildCountQueryText(const std::vector<std::int32_t>& codes);

// A group's two states in "result": the first name sets Read, the second Write (Send for Sms). The
// group is present only when its first name is a member; a missing second name reads as 0 (Refused).
struct GroupStates {
  PermissionState first;
  PermissionState second;
};

// A reply of the phone app, parsed: only what applying it reads, so that a reply waiting for the
// window thread keeps no parsed document (a reply is copied into the task that applies it).
struct PermissionReply {
  bool isCheck = false;             // "method" is exactly "check"
  std::int32_t resultMembers = 0;   // members of "result", 0 without one
  std::int32_t grantedMembers = 0;  // members of "result" whose value is the integer 1
  // Each group present in "result", by group: see ReadGroup.
  std::array<std::optional<GroupStates>, kPermissionTypeCount> groups{};

  // The states of `group` (any value), or nullopt when "result" does not have it.
  std::optional<GroupStates> Group(PermissionType group) const;
};

// Parses `text` up to its first zero byte within the first `length` bytes, never reading past either
// (the text need not be terminated within the length; a length that counts the terminator, or any
// larger one, reads the same text). A reply is taken only in the shape the phone app sends: an object
// whose "method" is a string and whose "result", when present, is an object of integer values (of any
// size: one beyond the 64-bit range reads as Pending). Anything else, a null text or a length of 0 or
// less gives nullopt.
std::optional<PermissionReply> ParsePermissionReply(const char* text, std::int64_t length);

// The states of `group` in a parsed "result" (see GroupStates); nullopt for a group outside 0 to 3.
std::optional<GroupStates> ReadGroup(const rapidjson::Value& result, PermissionType group);

// The members of "result" whose value is the integer 1, whatever their names.
std::int32_t CountGrantedMembers(const rapidjson::Value& result);

}  // namespace tarvel
