#include "permission/PermissionFlow.h"

#include <memory>
#include <utility>

#include "module/Commands.h"
#include "module/Module.h"
#include "module/ModuleTasks.h"
#include "permission/AppPermissionWindow.h"
#include "permission/PermissionDialog.h"

namespace tarvel {
namespace {

constexpr const char* kCheck = "check";
constexpr const char* kRequest = "request";
constexpr PermissionType kGroupOrder[] = {Photo, Contact, CallLog, Sms};

void Post(std::function<void()> task) { PostModuleTask(std::move(task)); }

std::u16string DeviceIdOf(const CommandRequest& record) {
  return record.wideText != nullptr ? std::u16string(record.wideText) : std::u16string();
}

// Parses the reply of a record on the delivering thread; nullopt when there is nothing to apply.
std::optional<ReplyTask> ReadReply(PermissionLookup lookup, const CommandRequest& record) {
  std::optional<PermissionReply> reply =
      ParsePermissionReply(static_cast<const char*>(record.data), record.replyLength);
  if (!reply) return std::nullopt;
  ReplyTask task;
  task.resultMembers = reply->resultMembers;
  task.reply = std::move(*reply);
  task.deviceId = DeviceIdOf(record);
  task.lookup = std::move(lookup);
  return task;
}

// The phone's dialog, looked up when a posted task runs: the phone may be gone since (removed, or the
// host's window teardown ended the panel), and then there is none.
PermissionDialog* DialogNow(const PermissionLookup& lookup, const std::u16string& deviceId) {
  return lookup ? lookup(deviceId) : nullptr;
}

void PostReply(ReplyTask task, void (*apply)(const ReplyTask&)) {
  auto owned = std::make_shared<const ReplyTask>(std::move(task));
  Post([owned, apply] { apply(*owned); });
}

// Every group present in the reply, in group order, with its two states.
template <typename Visit>
void ForEachGroup(const PermissionReply& reply, Visit&& visit) {
  for (PermissionType group : kGroupOrder) {
    if (const std::optional<GroupStates> states = reply.Group(group)) visit(group, *states);
  }
}

void SetGroupStates(AppPermissionWindow& window, PermissionType group, const GroupStates& states,
                    bool redraw) {
  window.SetAccessState(group, Read, states.first, redraw);
  window.SetAccessState(group, kPermissionGroups[group].secondAccess, states.second, redraw);
}

void RequestGroup(const std::u16string& deviceId, PermissionType group) {
  SendPermissionRequest(deviceId, kRequest, {group}, command::kRequestAppPermissionAccess);
}

// The callbacks of a check reply that found something missing.
void InstallMissingCallbacks(AppPermissionWindow& window, const std::u16string& deviceId) {
  window.requestTypeCallback = [deviceId](PermissionType group) { RequestGroup(deviceId, group); };
  window.openSettingsCallback = [deviceId] {
    CommandRequest request = NewRequest(command::kJumpToAppPermissionSetting);
    request.wideText = deviceId.c_str();
    SendCommand(request);
  };
  window.recheckCallback = [&window, deviceId] {
    std::vector<PermissionType> notGranted;
    for (const auto& [type, row] : window.Rows()) {
      if (row.status != Granted) notGranted.push_back(type);
    }
    if (notGranted.empty()) return;
    SendPermissionRequest(deviceId, kCheck, notGranted, command::kUpdateAppPermissionAccessStatus);
  };
}

}  // namespace

// --- Sending ---

void SendPermissionRequest(const std::u16string& deviceId, const char* method,
                           const std::vector<PermissionType>& groups, const char* command) {
  const std::string text = BuildPermissionRequestText(method, groups);
  CommandRequest request = NewRequest(command);
  request.text = text.c_str();
  request.wideText = deviceId.c_str();
  SendCommand(request);
}

void SendTypeCountQuery(const std::u16string& deviceId, const std::vector<std::int32_t>& codes) {
  const std::string text = BuildCountQueryText(codes);
  CommandRequest request = NewRequest(command::kDoQueryTypeCountAndSize);
  request.text = text.c_str();
  request.wideText = deviceId.c_str();
  SendCommand(request);
}

// --- Entry points ---

void OnPermissionReply(PermissionLookup lookup, const CommandRequest& record) {
  std::optional<ReplyTask> task = ReadReply(std::move(lookup), record);
  if (!task) return;
  const bool isCheck = task->reply.isCheck;
  PostReply(std::move(*task), isCheck ? ApplyCheckReply : ApplyRequestReply);
}

void OnPermissionStatusReply(PermissionLookup lookup, const CommandRequest& record) {
  std::optional<ReplyTask> task = ReadReply(std::move(lookup), record);
  if (task) PostReply(std::move(*task), ApplyStatusReply);
}

void CheckTypePermissionForLoad(PermissionLookup lookup, const CommandRequest& record) {
  // The record is the host's only for the call: what the window thread needs is copied here.
  std::u16string deviceId = DeviceIdOf(record);
  std::string replyName = record.text != nullptr ? record.text : "";
  const auto loadCode = static_cast<std::int32_t>(record.integer);
  Post([lookup = std::move(lookup), deviceId = std::move(deviceId), replyName = std::move(replyName),
        loadCode] {
    PermissionDialog* dialog = DialogNow(lookup, deviceId);
    if (dialog == nullptr) return;
    const PermissionType group = GroupOfLoadCode(loadCode);
    AppPermissionWindow& permissions = dialog->Window();
    const win::WindowHandle windowHandle = dialog->Owner();
    permissions.SetProceedCallback([&permissions, deviceId, windowHandle, replyName, loadCode](std::int32_t) {
      // Any group with Read granted lets the load go on, not only the group asked for.
      if (permissions.GetReadGrantedTypes().empty()) return;
      CommandRequest request = NewRequest(replyName.c_str());
      request.wideText = deviceId.c_str();
      request.integer = static_cast<std::int64_t>(loadCode);
      request.window = windowHandle;
      SendCommand(request);
    });
    SendPermissionRequest(deviceId, kCheck, {group}, command::kRequestAppPermissionAccess);
  });
}

void StartPermissionCheck(PermissionDialog& dialog, const std::u16string& deviceId) {
  AppPermissionWindow& permissions = dialog.Window();
  permissions.SetProceedCallback([&permissions, deviceId](std::int32_t) {
    const std::vector<PermissionType> readable = permissions.GetReadGrantedTypes();
    if (!readable.empty()) SendTypeCountQuery(deviceId, ToCountQueryCodes(readable));
  });
  SendPermissionRequest(deviceId, kCheck, {Photo, Contact, CallLog, Sms},
                        command::kRequestAppPermissionAccess);
  SendTypeCountQuery(deviceId, {0});
}

// --- Tasks ---

void ApplyCheckReply(const ReplyTask& task) {
  PermissionDialog* const found = DialogNow(task.lookup, task.deviceId);
  if (found == nullptr) return;
  PermissionDialog& dialog = *found;
  AppPermissionWindow& w = dialog.Window();

  std::vector<PermissionType> missing;
  ForEachGroup(task.reply, [&](PermissionType group, const GroupStates& states) {
    w.AddPermissionRow(group);
    SetGroupStates(w, group, states, false);
    if (states.first != Granted || states.second != Granted) missing.push_back(group);
  });

  if (task.reply.grantedMembers == task.resultMembers) {
    w.FireAllGranted();
    // Nothing is left to grant. A dialog open from an earlier reply closes as the request reply that
    // completes everything closes it (which resets the window too), so that it never shows rows, a
    // queue and an animation the flow has dropped.
    if (dialog.Dialog().Owner() != nullptr) {
      dialog.Close();
    } else {
      w.OnHide();
    }
    return;
  }

  InstallMissingCallbacks(w, task.deviceId);
  dialog.Show();
  if (missing.empty()) return;  // only members that are not shown (such as "GetAccount") are missing

  for (auto& [type, row] : w.Rows()) {
    if (row.status != Granted) row.status = Requesting;
    for (AccessEntry& access : row.accesses) {
      if (access.state != Granted) access.state = Pending;
    }
  }
  for (PermissionType group : missing) w.PushPendingType(group);
  if (dialog.RequestingType() != kNoPermissionType) return;  // they wait behind the request in flight
  const PermissionType next = w.PopPendingType();
  RequestGroup(task.deviceId, next);
  dialog.SetRequestingType(next);
}

void ApplyRequestReply(const ReplyTask& task) {
  PermissionDialog* const found = DialogNow(task.lookup, task.deviceId);
  if (found == nullptr) return;
  PermissionDialog& dialog = *found;
  AppPermissionWindow& w = dialog.Window();

  bool refuses = false;
  ForEachGroup(task.reply, [&](PermissionType group, const GroupStates& states) {
    SetGroupStates(w, group, states, true);
    w.UpdateRetryLink(group);
    refuses = refuses || states.first != Granted || states.second != Granted;
  });
  const PermissionType next = w.PopPendingType();
  dialog.SetRequestingType(next);
  if (next != kNoPermissionType) {
    RequestGroup(task.deviceId, next);
    return;
  }
  // The dialog stays, with the retry links of the rows left. A reply that refuses something completes
  // nothing, also when its group has no row (the window was reset meanwhile): a refusal is never
  // reported as a grant.
  if (refuses || !w.AllAccessesGranted()) return;
  w.FireAllGranted();
  dialog.Close();
}

void ApplyStatusReply(const ReplyTask& task) {
  PermissionDialog* const dialog = DialogNow(task.lookup, task.deviceId);
  if (dialog == nullptr || !dialog->Dialog().IsShown()) return;
  AppPermissionWindow& w = dialog->Window();
  ForEachGroup(task.reply, [&](PermissionType group, const GroupStates& states) {
    SetGroupStates(w, group, states, true);
  });
}

}  // namespace tarvel
