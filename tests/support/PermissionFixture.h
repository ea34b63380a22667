#pragma once

// Phones connected to the device panel as the host connects them, with the replies of their phone
// app delivered through the module's callback, and the permission commands the module sent as a
// transcript of short lines ("REQUEST {json}").

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connect/ConnectWindow.h"
#include "permission/AppPermissionWindow.h"
#include "permission/PermissionDialog.h"
#include "support/FakeHost.h"
#include "support/HostFixture.h"

namespace tarvel::test {

// Replies of the phone app the tests share.
namespace replies {
inline constexpr const char* kAllGranted =
    R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":1,)"
    R"("WriteContact":1,"GetAccount":1,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":1,"SendMessage":1}})";
inline constexpr const char* kAllRefused =
    R"({"method":"check","result":{"ReadExternalStorage":0,"WriteExternalStorage":0,"ReadContact":0,)"
    R"("WriteContact":0,"GetAccount":0,"ReadCallLog":0,"WriteCallLog":0,"ReadMessage":0,"SendMessage":0}})";
// Photos and call logs granted; contacts and messages refused.
inline constexpr const char* kContactsAndSmsRefused =
    R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":0,)"
    R"("WriteContact":0,"GetAccount":0,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":0,"SendMessage":0}})";
// Every shown access granted, only "GetAccount" refused.
inline constexpr const char* kOnlyAccountRefused =
    R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":1,)"
    R"("WriteContact":1,"GetAccount":0,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":1,"SendMessage":1}})";
inline constexpr const char* kContactsGranted =
    R"({"method":"request","result":{"ReadContact":1,"WriteContact":1,"GetAccount":1}})";
inline constexpr const char* kSmsGranted =
    R"({"method":"request","result":{"ReadMessage":1,"SendMessage":1}})";
}  // namespace replies

class PermissionFixture : public HostFixture {
 protected:
  // The host's frame at the DPI factor the host answers; the screen is made large enough for it.
  explicit PermissionFixture(float scale = 1.0f)
      : HostFixture(win::Rect{0, 0, static_cast<int>(1120 * scale), static_cast<int>(720 * scale)}),
        scale_(scale) {}
  void SetUp() override;

  // The catalogue the module translates with; set before SetUp.
  const char* language = "en";

  // Binds a phone with this identifier and reports it connected (status 23); the sent records are
  // cleared before the status, so the transcript starts with the first check.
  ConnectWindow& Connect(const std::u16string& deviceId);
  // A reply of the phone app: 56 the text (zero-terminated), 64 its length (the text's own size unless
  // given).
  void Reply(const std::u16string& deviceId, const std::string& json, bool statusReply = false,
             std::optional<std::int64_t> length = std::nullopt);
  void LoadCheck(const std::u16string& deviceId, std::int64_t code, const char* replyName = "LOAD_REPLY");

  // The permission commands sent since the last ClearSent, one line each: REQUEST, STATUS and COUNT
  // with their text, JUMP, and the reply command of a load check with its code.
  std::vector<std::string> Transcript() const;

  ConnectWindow& Window(const std::u16string& deviceId) const;
  AppPermissionWindow& Permissions(const std::u16string& deviceId) const;
  bool DialogShown(const std::u16string& deviceId) const;
  void ClickChild(win::WindowHandle child) { driver.Click(child); }
  // A click on the first anchor of a link control.
  void ClickLink(win::WindowHandle link);

 private:
  float scale_;
  std::vector<std::unique_ptr<HostDeviceInfo>> devices_;
  int nextKeyIndex_ = 0;
};

}  // namespace tarvel::test
