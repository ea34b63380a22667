// Screenshots of the connection window with the generated theme and the default colours, written
// into the build folder (screens/) to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ConnectFixture.h"
#include "basic/ZEVUserDefaults.h"
#include "gfx/Bitmap.h"
#include "i18n/Translations.h"

namespace tarvel::test {
namespace {

// The source and build folders: from the environment when CTest sets it, else from where this file
// and the test program are.
std::string SourceDir() {
  if (const char* value = std::getenv("TARVEL_SOURCE_DIR")) return value;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string BuildDir() {
  if (const char* value = std::getenv("TARVEL_BUILD_DIR")) return value;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

class ConnectScreenshotTest : public ConnectFixture {
 protected:
  void SetUp() override {
    ZEVUserDefaults::SetSettingsFolder(SourceDir() + "/assets/settings");
    Translations::SetCatalogueFolder(BuildDir() + "/assets/locale");
    Translations::SetLanguage("en");
    ConnectFixture::SetUp();
    // The generated theme replaces the fixture's plain images where it has them.
    const std::filesystem::path theme = std::filesystem::path(BuildDir()) / "assets/theme";
    for (auto& [key, image] : host.Images()) {
      std::string relative = key;
      for (char& c : relative) c = c == '\\' ? '/' : c;
      if (auto loaded = gfx::Bitmap::FromFile((theme / relative).string())) {
        image = loaded.get();
        themeImages_.push_back(std::move(loaded));
      }
    }
  }

  void Shoot(const std::string& name) {
    Pump();
    const std::filesystem::path folder = std::filesystem::path(BuildDir()) / "screens";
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
