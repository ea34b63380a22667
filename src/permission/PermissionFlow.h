#pragma once

// The permission protocol with the phone app: checks and requests sent through the host, the replies
// moved to the window thread and applied to the device's permission window, the queue of groups still
// to request, and the count query of the readable data.
//
// The host may deliver the reply commands and the load check on any thread. The entry points only
// read the record there (and parse the reply); everything that touches windows, rows, queues or
// callbacks runs in a task posted to the main dispatch queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module/HostAbi.h"
#include "permission/PermissionMessages.h"
#include "permission/PermissionTypes.h"

namespace tarvel {

class PermissionDialog;

// Where the flow finds a phone's permission dialog (with its window, its owner and the request in
// flight) when a task runs on the window thread: null when the phone has no connection window, or no
// longer. The device panel hands one with each command; the flow knows nothing else of the panel.
using PermissionLookup = std::function<PermissionDialog*(const std::u16string& deviceId)>;

// --- Sending ---
void SendPermissionRequest(const std::u16string& deviceId, const char* method,
                           const std::vector<PermissionType>& groups, const char* command);
void SendTypeCountQuery(const std::u16string& deviceId, const std::vector<std::int32_t>& codes);

// --- Entry points ---
// "LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS" and "..._UPDATE_APP_PERMISSION_ACCESS_STATUS" from
// the host: 24 device identifier, 56 the reply text, 64 its length in bytes (the text is read no
// further). Any thread.
void OnPermissionReply(PermissionLookup lookup, const CommandRequest& record);
void OnPermissionStatusReply(PermissionLookup lookup, const CommandRequest& record);
// "LIBTARVEL_COMMAND_DO_CHECK_TYPE_PERMISSION_FOR_LOAD": 20 the command to send back, 24 device
// identifier, 32 load code. Any thread: the record is copied there, the rest runs on the window thread.
void CheckTypePermissionForLoad(PermissionLookup lookup, const CommandRequest& record);
// The device of the connection window that owns `dialog` is connected: check all four groups and ask
// for the count query code 0. Window thread.
void StartPermissionCheck(PermissionDialog& dialog, const std::u16string& deviceId);

// --- The tasks, on the window thread ---
// What a posted reply task owns: the parsed reply (what applying it reads), its own
// copy of the device identifier, the member count of "result" and the look-up of the phone's dialog.
struct ReplyTask {
  PermissionReply reply;
  std::u16string deviceId;
  std::int32_t resultMembers = 0;
  PermissionLookup lookup;
};
void ApplyCheckReply(const ReplyTask& task);
void ApplyRequestReply(const ReplyTask& task);
void ApplyStatusReply(const ReplyTask& task);

}  // namespace tarvel
