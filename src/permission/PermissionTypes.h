#pragma once

// The permission vocabulary shared by the protocol with the phone app and the permission window: the
// groups with the member names the phone app uses for them, the access kinds and the states.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvel {

// Permission groups. Values outside 0 to 3 name no group (the protocol uses -1 for "none").
using PermissionType = std::int32_t;
inline constexpr PermissionType kNoPermissionType = -1;
inline constexpr PermissionType Photo = 0;
inline constexpr PermissionType Contact = 1;
inline constexpr PermissionType CallLog = 2;
inline constexpr PermissionType Sms = 3;
inline constexpr int kPermissionTypeCount = 4;

enum AccessKind : std::int32_t { Read = 0, Write = 1, Send = 2 };

enum PermissionState : std::int32_t {
  Pending = -1,  // not granted, waiting for the user
  Refused = 0,
  Granted = 1,
  Requesting = 2,  // rows only: the group is being requested
  Partial = 3,     // rows only: some but not all accesses granted
};

// One group: the names sent in "permissionTypes" (in order), the two names read from "result" with
// the accesses they set, and the title key of its row.
struct PermissionGroup {
  std::array<std::string_view, 3> requestNames;  // unused slots are empty
  std::string_view firstName;
  std::string_view secondName;
  AccessKind secondAccess;
  const char* titleKey;
};

inline constexpr std::array<PermissionGroup, kPermissionTypeCount> kPermissionGroups = {{
    {{"ReadExternalStorage", "WriteExternalStorage", ""},
     "ReadExternalStorage",
     "WriteExternalStorage",
     Write,
     "permission_type_title_photo"},
    {{"ReadContact", "WriteContact", "GetAccount"},
     "ReadContact",
     "WriteContact",
     Write,
     "permission_type_title_contact"},
    {{"ReadCallLog", "WriteCallLog", ""},
     "ReadCallLog",
     "WriteCallLog",
     Write,
     "permission_type_title_call_log"},
    {{"ReadMessage", "SendMessage", ""}, "ReadMessage", "SendMessage", Send, "permission_type_title_sms"},
}};

inline bool IsPermissionType(PermissionType type) { return type >= 0 && type < kPermissionTypeCount; }

// The group of a host load code: 5 contacts, 6 call logs, 7 messages, 8 and 10 to 13 storage; every
// other code names no group.
PermissionType GroupOfLoadCode(std::int32_t loadCode);

// The host's count-query codes of the groups, in the order given: Photo 5, 6, 7, 4; Contact 1;
// CallLog 2; Sms 3; anything else nothing.
std::vector<std::int32_t> ToCountQueryCodes(const std::vector<PermissionType>& groups);

// A permission value of a reply: 1 granted, 0 refused, any other integer pending.
PermissionState MapResultValue(std::int64_t value);

}  // namespace tarvel
