#pragma once

// The Wi-Fi dialog as the device panel runs it: a FakeHost that registered the module (fonts, web
// addresses, the image table with the firewall picture and the close images), a host frame with a
// panel-like child window to own the dialog, the translation catalogues and the "url" settings; the run
// loop on the virtual clock and a headless screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "module/HostAbi.h"
#include "support/FakeHost.h"
#include "support/HostFixture.h"
#include "wifi/WifiQrDialog.h"

namespace tarvel::test {

inline constexpr gfx::Size kFirewallPicture{300, 180};
inline constexpr char kDownloadUrl[] = "https://example.com/app";
inline constexpr char kInstallUrl[] = "example.com/help/install-app";  // no scheme: opened over https

// A WifiCodeUpdate as the host makes it (the string on the C heap when it is long); released with it.
class HostWifiCode {
 public:
  HostWifiCode(std::u16string_view address, std::int32_t number);
  ~HostWifiCode();
  HostWifiCode(const HostWifiCode&) = delete;
  HostWifiCode& operator=(const HostWifiCode&) = delete;
  WifiCodeUpdate* Get() { return &update_; }

 private:
  WifiCodeUpdate update_;
};

class WifiDialogFixture : public HostFixture {
 protected:
  static constexpr win::Rect kFrameRect{0, 0, 1000, 700};

  WifiDialogFixture() : HostFixture(kFrameRect) {}
  void SetUp() override;
  void TearDown() override;

  // Runs the dialog over the panel window; `steps` run in order inside its modal loop, once it is idle,
  // and must end it. Returns the dialog's result.
  int RunDialog(WifiQrDialog& dialog, std::vector<std::function<void()>> steps);
  // Event 0 with a host record, as the panel forwards "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON".
  void SendCode(WifiQrDialog& dialog, std::u16string_view address, std::int32_t number);

  // The dialog as composed on the screen, and written to the build folder as <name>.png.
  std::unique_ptr<gfx::Surface> Capture(const WifiQrDialog& dialog) const;
  std::string Screenshot(const WifiQrDialog& dialog, const std::string& name) const;

  WhiteFrame panel;  // a white child of the frame
  gfx::Bitmap firewall{kFirewallPicture};
  gfx::Bitmap closeNormal{12, 12};
  gfx::Bitmap closePressed{12, 12};
  std::vector<std::string> openedUrls;
};

}  // namespace tarvel::test
