// The commands the host sends to the module, each written to the transcript with its fields before it
// is delivered.
#include <cstdlib>
#include <cstring>

#include <tarvel/Commands.h>
#include <tarvel/HostString.h>
#include "HostBus.h"

namespace tarvel::host {

namespace {

// Writes the phone as a nested "device" object. Id, vendor and name are written for every phone.
// The other names appear only when they are not empty, so a missing key means an empty field. End
// closes the object, so fields added afterwards, such as the device key, land on the outer line.
void AddDevice(TranscriptLine& line, const DeviceDescription& d) {
  line.BeginObject("device").Add("id", std::u16string_view(d.id)).Add("vendor", std::string_view(d.vendor));
  if (!d.secondNarrow.empty()) line.Add("secondNarrow", std::string_view(d.secondNarrow));
  line.Add("name", std::u16string_view(d.name));
  if (!d.secondName.empty()) line.Add("secondName", std::u16string_view(d.secondName));
  if (!d.thirdName.empty()) line.Add("thirdName", std::u16string_view(d.thirdName));
  if (!d.renameName.empty()) line.Add("renameName", std::u16string_view(d.renameName));
  line.End();
}

}  // namespace

void HostBus::UpdateDeviceInfo(int code, DeviceInfoBlock& device, win::WindowHandle deviceKey) {
  CommandRequest r{};
  r.name = command::kUpdateDeviceInfo;
  r.integer = code;
  r.data = device.Get();
  r.window = deviceKey;
  TranscriptLine line;
  Stamp(line, "host", r.name);
  // Code 2 is recorded as "bind" and every other code as "rename"; the raw code stands beside it.
  line.Add("code", code).Add("event", code == 2 ? "bind" : "rename");
  AddDevice(line, device.Description());
  line.AddWindow("deviceKey", deviceKey);
  Deliver(r, line);
}

void HostBus::SwitchConnect(const StatusStep& s, DeviceInfoBlock& device, win::WindowHandle deviceKey) {
  CommandRequest r{};
  r.name = command::kSwitchConnect;
  r.integer = s.phase;
  r.statusCode = s.code;
  r.data = device.Get();
  r.window = deviceKey;
  // Borrowed from the step, so it must not be freed like the two heap copies below. Without a text
  // the field keeps the null from the zero initialisation.
  if (s.text) r.wideText = s.text->c_str();
  r.totalBytes = s.totalBytes;
  r.doneBytes = s.doneBytes;
  // Allocated with the C heap: the module releases these two after reading them.
  if (s.narrowText) r.text = MallocCopy(*s.narrowText);
  if (s.copyText) r.pointer = MallocCopy(*s.copyText);
  TranscriptLine line;
  Stamp(line, "host", r.name);
  line.Add("phase", s.phase).Add("status", s.code);
  if (s.text) line.Add("text", std::u16string_view(*s.text));
  // The request carries both byte counts for every status, but the transcript shows them only for
  // status 9.
  if (s.code == 9) line.Add("totalBytes", s.totalBytes).Add("doneBytes", s.doneBytes);
  if (s.narrowText) line.Add("narrowText", std::string_view(*s.narrowText));
  if (s.copyText) line.Add("copyText", std::u16string_view(*s.copyText));
  line.Add("deviceId", std::u16string_view(device.Description().id)).AddWindow("deviceKey", deviceKey);
  Deliver(r, line);
}

void HostBus::PressWifiButton(const std::u16string& address, std::int32_t number) {
  CommandRequest r{};
  r.name = command::kPressWifiButton;
  // Allocated as the host does (new, and a malloc'd string when long); the module releases it.
  auto* update = new WifiCodeUpdate{MakeHostString<char16_t>(address), number};
  r.data = update;
  TranscriptLine line;
  Stamp(line, "host", r.name);
  line.Add("address", std::u16string_view(address)).Add("number", number);
  Deliver(r, line);
  // Without a callback nobody has taken the update over, so it is released here. With one, the
  // module has already released it, and a second release would be a double free.
  if (!ModuleListens()) ReleaseWifiCodeUpdate(update);
}

// Every field but the name stays zero. The name is kept as a pointer, so it must stay valid until
// Deliver returns.
void HostBus::SendPlain(const char* name) {
  CommandRequest r{};
  r.name = name;
  TranscriptLine line;
  Stamp(line, "host", name);
  Deliver(r, line);
}

void HostBus::PermissionReply(bool statusReply, const std::u16string& deviceId, const std::string& json,
                              std::optional<std::int64_t> length) {
  CommandRequest r{};
  r.name = statusReply ? command::kUpdateAppPermissionAccessStatus : command::kRequestAppPermissionAccess;
  r.wideText = deviceId.c_str();
  // The cast only fits the field's non-const type; the text still belongs to the caller's string.
  r.data = const_cast<char*>(json.c_str());
  // A given length is sent as it is, even 0 or one that differs from the text: a 20-byte reply
  // goes out as 20 by default, but as 5 if the caller says 5. The "reply" field added below holds
  // the whole text either way.
  r.replyLength = length.value_or(static_cast<std::int64_t>(json.size()));
  TranscriptLine line;
  Stamp(line, "host", r.name);
  line.Add("deviceId", std::u16string_view(deviceId)).Add("reply", std::string_view(json));
  Deliver(r, line);
}

// Nothing is sent to the module here: the line is stamped as coming from "desktop" and goes
// straight to the transcript, without Deliver.
void HostBus::OpenedUrl(const std::string& url) {
  TranscriptLine line;
  Stamp(line, "desktop", "OPEN_URL");
  line.Add("url", std::string_view(url));
  transcript_.Write(line);
}

void HostBus::LoadCheck(const std::u16string& deviceId, int code, const std::string& replyName) {
  CommandRequest r{};
  r.name = command::kDoCheckTypePermissionForLoad;
  // Borrowed from the caller for the length of the call, whereas SwitchConnect puts a heap copy in
  // this same field. Who owns the text therefore depends on the command.
  r.text = replyName.c_str();
  r.wideText = deviceId.c_str();
  r.integer = code;
  TranscriptLine line;
  Stamp(line, "host", r.name);
  line.Add("reply", std::string_view(replyName))
      .Add("deviceId", std::u16string_view(deviceId))
      .Add("code", code);
  Deliver(r, line);
}

}  // namespace tarvel::host
