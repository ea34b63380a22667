/*
 * Plays the host towards the module: SetUp opens the frame, Connect binds a phone, Reply and
 * LoadCheck deliver commands, and Transcript renders what came back. Each of these deliveries ends
 * in Pump, so queued work has run before a test looks at the result. The lookups by device go
 * through the live device panel, so they need a phone that Connect has already bound.
 */
#include "support/PermissionFixture.h"

#include "module/Commands.h"
#include "module/Module.h"
#include "panel/DevicePanel.h"
#include "support/TestAssets.h"
#include "win/Screen.h"

namespace tarvel::test {

void PermissionFixture::SetUp() {
  UseRepositorySettings(language);
  UseBuiltTheme();
  const win::Rect frameRect = FrameRect();
  // The margin is not scaled: a 1680 x 1080 frame (scale 1.5) gets a screen of 1840 x 1160.
  win::Screen::Get().SetSize(gfx::Size{frameRect.width + 160, frameRect.height + 80});
  HostFixture::SetUp();
  host.AcceptName("LOAD_REPLY");  // the reply command the load checks name
  host.SetDpiScale(scale_);
  host.ShowWindow(5, frame.Handle(), HostRect{0, 0, frameRect.width, frameRect.height});
  host.ChangeSize(frameRect.width, frameRect.height);
  Pump();
}

ConnectWindow& PermissionFixture::Connect(const std::u16string& deviceId) {
  // Held through a pointer, so the record keeps its address when a later phone makes the vector
  // grow.
  devices_.push_back(std::make_unique<HostDeviceInfo>());
  HostDeviceInfo& info = *devices_.back();
  info.SetDeviceId(deviceId).SetVendorKey("04e8").SetNarrow(DeviceInfo::kSecondNarrow, "");
  info.SetFirstName(u"Phone").SetSecondName(u"").SetThirdName(u"").SetRenameName(u"");
  host.UpdateDeviceInfo(2, info, nullptr);
  Pump();
  ConnectWindow& window = Window(deviceId);
  host.ClearSent();
  host.SwitchConnect(1, [&](CommandRequest& r) {
    r.statusCode = 23;
    r.data = info.Get();
    r.window = window.DeviceKey();
  });
  Pump();
  return window;
}

void PermissionFixture::Reply(const std::u16string& deviceId, const std::string& json, bool statusReply,
                              std::optional<std::int64_t> length) {
  CommandRequest r = FakeHost::NewRequest(statusReply ? command::kUpdateAppPermissionAccessStatus
                                                      : command::kRequestAppPermissionAccess);
  r.wideText = deviceId.c_str();
  r.data = const_cast<char*>(json.data());
  // Only the stated size changes, never the text: with 10 bytes of JSON and a length of 4, `data`
  // still points at all 10.
  r.replyLength = length.value_or(static_cast<std::int64_t>(json.size()));
  host.Deliver(r);
  Pump();
}

void PermissionFixture::LoadCheck(const std::u16string& deviceId, std::int64_t code, const char* replyName) {
  CommandRequest r = FakeHost::NewRequest(command::kDoCheckTypePermissionForLoad);
  host.AcceptName(replyName);  // the module answers with the name the host gives
  r.text = replyName;
  r.wideText = deviceId.c_str();
  r.integer = code;
  host.Deliver(r);
  Pump();
}

std::vector<std::string> PermissionFixture::Transcript() const {
  const std::pair<std::string, const char*> kinds[] = {
      {command::kRequestAppPermissionAccess, "REQUEST"},
      {command::kUpdateAppPermissionAccessStatus, "STATUS"},
      {command::kDoQueryTypeCountAndSize, "COUNT"},
      {command::kJumpToAppPermissionSetting, "JUMP"},
      {"LOAD_REPLY", "LOAD_REPLY"},
  };
  std::vector<std::string> lines;
  for (const SentCommand& sent : host.Sent()) {
    // Commands outside the table are dropped, so a load check answered under another reply name
    // leaves no line. The rest keep the order of sending; a load reply without text and with code
    // 5 reads "LOAD_REPLY 5".
    for (const auto& [name, shortName] : kinds) {
      if (sent.name != name) continue;
      std::string line = shortName;
      if (sent.text) line += " " + *sent.text;
      if (sent.name == "LOAD_REPLY") line += " " + std::to_string(sent.integer);
      lines.push_back(line);
    }
  }
  return lines;
}

ConnectWindow& PermissionFixture::Window(const std::u16string& deviceId) const {
  ConnectWindow* window = g_devicePanel.load()->ConnectionWindowOf(deviceId);
  EXPECT_NE(window, nullptr);
  return *window;
}

AppPermissionWindow& PermissionFixture::Permissions(const std::u16string& deviceId) const {
  return Window(deviceId).Permission().Window();
}

void PermissionFixture::ClickLink(win::WindowHandle link) {
  // The cast is unchecked, so the handle must belong to a link control. A failed ASSERT leaves
  // only this method; the calling test goes on with the failure recorded.
  auto* control = static_cast<view::LinkControl*>(win::FromHandle(link));
  ASSERT_NE(control, nullptr);
  const win::Rect anchor = control->LinkBounds(0);
  ASSERT_FALSE(anchor.IsEmpty());
  driver.Click(link, gfx::Point{anchor.x + anchor.width / 2, anchor.y + anchor.height / 2});
}

bool PermissionFixture::DialogShown(const std::u16string& deviceId) const {
  return Window(deviceId).Permission().Dialog().IsShown();
}

}  // namespace tarvel::test
