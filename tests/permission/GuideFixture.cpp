/*
 * Gives each guide test its own theme folder on disk and builds the two guides in their dialogs.
 * SetUp fills the folder with one-colour pictures before the app is pointed at it, and TearDown
 * deletes it after the guides and the host are gone. Tests call MakeGuide once SetUp has run,
 * because the dialogs are created with the frame's handle as parent.
 */
#include "GuideFixture.h"

#include <unistd.h>

#include "basic/ZEVUtilityApp.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "i18n/Translations.h"
#include "module/Module.h"
#include "permission/AppPermissionGuideWindow.h"
#include "permission/MobileMtpGuideWindow.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"

namespace tarvel::test {
namespace {

std::filesystem::path OnDisk(const std::filesystem::path& folder, const char* themePath) {
  std::string relative(themePath);
  // A backslash is an ordinary file name character on POSIX, so without this "connect\mtp\x.png"
  // would name one file instead of x.png in connect/mtp.
  for (char& c : relative) c = c == '\\' ? '/' : c;
  return folder / relative;
}

}  // namespace

std::vector<const char*> PicturePaths(GuideKind kind) {
  if (kind == GuideKind::Permission) {
    return {"connect\\permission\\prompt-picture-1.png", "connect\\permission\\prompt-picture-2.png",
            "connect\\permission\\prompt-picture-3.png"};
  }
  return {"connect\\mtp\\usb-prompt-picture-1.png", "connect\\mtp\\usb-prompt-picture-2.png",
          "connect\\mtp\\usb-prompt-picture-3.png"};
}

void GuideFixture::SetUp() {
  UseRepositorySettings();
  HostFixture::SetUp();
  // The process id keeps test processes running at the same time out of each other's folder;
  // remove_all clears leftovers under a reused id and accepts a missing folder.
  theme = std::filesystem::temp_directory_path() / ("tarvel-guides-" + std::to_string(::getpid()));
  std::filesystem::remove_all(theme);
  for (GuideKind kind : {GuideKind::Permission, GuideKind::Mtp}) {
    for (const char* path : PicturePaths(kind)) WritePicture(path, kGuidePicture);
  }
  ZEVUtilityApp::SetProductThemesDir(theme.string());
}

void GuideFixture::TearDown() {
  guides.clear();
  HostFixture::TearDown();
  std::filesystem::remove_all(theme);
}

void GuideFixture::WritePicture(const char* themePath, gfx::Size size, std::uint32_t argb) {
  const std::filesystem::path file = OnDisk(theme, themePath);
  std::filesystem::create_directories(file.parent_path());
  gfx::Surface picture(size);
  gfx::Canvas(picture).Clear(gfx::Colour::FromArgb(argb));
  // A failed ASSERT leaves only this function, so SetUp still goes on to the next picture.
  ASSERT_TRUE(picture.WritePng(file.string()));
}

void GuideFixture::RemovePicture(const char* themePath) { std::filesystem::remove(OnDisk(theme, themePath)); }

// The dialog is built on a reference to the heap-allocated window, so moving the HostedGuide moves
// only pointers and the window keeps its address.
HostedGuide GuideFixture::MakeGuide(GuideKind kind) {
  HostedGuide guide;
  if (kind == GuideKind::Permission) {
    guide.window = std::make_unique<AppPermissionGuideWindow>();
    guide.dialog = std::make_unique<GuideDialog>(*guide.window, "guide");
  } else {
    guide.window = std::make_unique<MobileMtpGuideWindow>();
    guide.dialog = std::make_unique<GuideDialog>(*guide.window, "Notice");
  }
  EXPECT_NE(guide.dialog->Create(frame.Handle()), nullptr);
  return guide;
}

void GuideFixture::UsePlaceholderCatalogue() {
  Translations::SetCatalogueFolder((BuildDir() / "tests/permission/locale").string());
  Translations::SetLanguage("xx");
}

void GuideFixture::UseScale(float scale) {
  host.SetDpiScale(scale);
  // The host's new scale is expected in g_dpiScale only after this show, hence the check below.
  host.ShowWindow(5, frame.Handle(), HostRect{0, 0, 1280, 800});
  ASSERT_FLOAT_EQ(g_dpiScale, scale);
}

}  // namespace tarvel::test
