// Screenshots of the connection window with the generated theme and the default colours, written
// into the build folder (screens/) to be looked at.

#include <gtest/gtest.h>

#include <filesystem>

#include "ConnectFixture.h"
#include "gfx/Bitmap.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"

namespace tarvel::test {
namespace {

class ConnectScreenshotTest : public ConnectFixture {
 protected:
  void SetUp() override {
    UseRepositorySettings();
    ConnectFixture::SetUp();
    // The generated theme replaces the fixture's plain images where it has them.
    for (auto& [key, image] : host.Images()) {
      if (auto loaded = LoadBuiltThemeImage(key)) {
        image = loaded.get();
        themeImages_.push_back(std::move(loaded));
      }
    }
  }

  void Shoot(const std::string& name) {
    Pump();
    const std::filesystem::path folder = BuildDir() / "screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.Screenshot(window->Handle(), (folder / ("connect-" + name + ".png")).string()));
  }

 private:
  std::vector<std::unique_ptr<gfx::Bitmap>> themeImages_;
};

TEST_F(ConnectScreenshotTest, HomeConnectingAndDeviceManager) {
  CreateWindow();
  Shoot("home");

  Status(19, [](CommandRequest& r) { r.wideText = u"Connecting to the phone app..."; });
  Advance(300);
  Shoot("connecting");

  Status(9, [](CommandRequest& r) {
    r.totalBytes = 18 * 1024 * 1024;
    r.doneBytes = 7 * 1024 * 1024;
    r.wideText = u"Downloading the driver";
  });
  Shoot("downloading");

  Status(23);
  Shoot("device-manager");
}

}  // namespace
}  // namespace tarvel::test
