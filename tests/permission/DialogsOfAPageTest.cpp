// The dialogs of a phone's page (its permission dialog with the guide, its Notice dialog) are on
// screen only while that page is: they hide with it and come back with it when the user picks another
// phone or the host hides the page, and they close when the phone is removed.

#include <gmock/gmock.h>

#include "connect/ConnectWindow.h"
#include "controls/GuideDialog.h"
#include "support/PermissionFixture.h"
#include "view/SwitchImageButton.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

using namespace replies;

const std::u16string kPhoneA = u"PHONE-A";
const std::u16string kPhoneB = u"PHONE-B";

class DialogsOfAPageTest : public PermissionFixture {
 protected:
  void Status(ConnectWindow& window, std::int32_t code) {
    host.SwitchConnect(1, [&](CommandRequest& r) {
      r.statusCode = code;
      r.window = window.DeviceKey();
    });
    Pump();
  }
  bool OnScreen(win::WindowHandle dialog) const { return win::IsWindowVisible(dialog); }
  win::WindowHandle PermissionDialogOf(const std::u16string& phone) const {
    return Window(phone).Permission().Dialog().Handle();
  }
  void Pick(const std::u16string& phone) { driver.Click(Window(phone).DeviceKey()); }
};

TEST_F(DialogsOfAPageTest, TheyFollowThePageTheUserPicks) {
  ConnectWindow& a = Connect(kPhoneA);
  Reply(kPhoneA, kContactsAndSmsRefused);
  ClickLink(Permissions(kPhoneA).SettingsLink());
  const win::WindowHandle guideA = Permissions(kPhoneA).Guide().Dialog().Handle();
  ASSERT_TRUE(OnScreen(PermissionDialogOf(kPhoneA)));
  ASSERT_TRUE(OnScreen(guideA));

  // The second phone's MtpNotice while the first phone's page is shown: its Notice waits for its page.
  ConnectWindow& b = Connect(kPhoneB);
  ASSERT_TRUE(win::IsWindowVisible(a.Handle()));
  Status(b, 4);
  EXPECT_TRUE(b.Notice().IsShown());
  EXPECT_FALSE(OnScreen(b.Notice().Dialog().Handle()));

  Pick(kPhoneB);
  EXPECT_TRUE(OnScreen(b.Notice().Dialog().Handle()));
  EXPECT_FALSE(OnScreen(PermissionDialogOf(kPhoneA)));
  EXPECT_FALSE(OnScreen(guideA));
  EXPECT_TRUE(DialogShown(kPhoneA));  // still open, on its own page

  Pick(kPhoneA);
  EXPECT_TRUE(OnScreen(PermissionDialogOf(kPhoneA)));
  EXPECT_TRUE(OnScreen(guideA));
  EXPECT_FALSE(OnScreen(b.Notice().Dialog().Handle()));
  // The top-most is still the guide, over the permission dialog.
  EXPECT_EQ(driver.TopWindow(), guideA);
}

TEST_F(DialogsOfAPageTest, TheyHideWithThePageTheHostHides) {
  Connect(kPhoneA);
  Reply(kPhoneA, kContactsAndSmsRefused);
  host.ShowWindow(0);
  Pump();
  EXPECT_FALSE(OnScreen(PermissionDialogOf(kPhoneA)));
  EXPECT_TRUE(DialogShown(kPhoneA));
  host.ShowWindow(5);
  Pump();
  EXPECT_TRUE(OnScreen(PermissionDialogOf(kPhoneA)));
}

// The last phone removed: its entry returns to "No Device" and its window to Home, and what was open
// for the phone closes (the request in flight forgotten, the window enabled).
TEST_F(DialogsOfAPageTest, TheyCloseWhenTheirPhoneIsRemoved) {
  ConnectWindow& a = Connect(kPhoneA);
  Reply(kPhoneA, kContactsAndSmsRefused);
  ClickLink(Permissions(kPhoneA).SettingsLink());
  PermissionDialog& permission = a.Permission();
  GuideDialog& guide = permission.Window().Guide();
  ASSERT_TRUE(guide.IsShown());

  auto* entry = static_cast<view::SwitchImageButton*>(win::FromHandle(a.DeviceKey()));
  ASSERT_NE(entry, nullptr);
  const win::Rect mark = entry->DeleteMarkRect();
  driver.Click(entry->Handle(), gfx::Point{mark.x + mark.width / 2, mark.y + mark.height / 2});
  ASSERT_EQ(a.Section(), Home);
  EXPECT_FALSE(permission.Dialog().IsShown());
  EXPECT_FALSE(guide.IsShown());
  EXPECT_FALSE(OnScreen(permission.Dialog().Handle()));
  EXPECT_FALSE(OnScreen(guide.Dialog().Handle()));
  EXPECT_TRUE(win::IsWindowEnabled(a.Handle()));
  EXPECT_EQ(a.RequestingType(), -1);
}

TEST_F(DialogsOfAPageTest, TheNoticeClosesWhenItsWindowReturnsHome) {
  ConnectWindow& a = Connect(kPhoneA);
  Status(a, 4);
  ASSERT_TRUE(OnScreen(a.Notice().Dialog().Handle()));
  auto* entry = static_cast<view::SwitchImageButton*>(win::FromHandle(a.DeviceKey()));
  const win::Rect mark = entry->DeleteMarkRect();
  driver.Click(entry->Handle(), gfx::Point{mark.x + mark.width / 2, mark.y + mark.height / 2});
  EXPECT_EQ(a.Section(), Home);
  EXPECT_FALSE(a.Notice().IsShown());
  EXPECT_FALSE(OnScreen(a.Notice().Dialog().Handle()));
}

}  // namespace
}  // namespace tarvel::test
