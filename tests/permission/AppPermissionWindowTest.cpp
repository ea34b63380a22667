// The permission window inside its dialog: the layout of the rows and links, the icons each state
// shows, the retry links, the loading animation, and screenshots of every state at scale 1 and 1.5.

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Text.h"
#include "module/Commands.h"
#include "module/Resources.h"
#include "permission/PermissionLinks.h"
#include "support/PermissionFixture.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "view/Utils.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

using namespace replies;

using ::testing::ElementsAre;

const std::u16string kPhone = u"R58N30ABCDE";
constexpr std::uint32_t kBandArgb = 0xFFF0F3FA;  // 0xFAF3F0 as a GDI value
constexpr std::uint32_t kWhiteArgb = 0xFFFFFFFF;

// Colours within a few steps per channel: a scaled image is interpolated.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
      return false;
  }
  return true;
}

// The states the screenshots show, each reached through the phone app's replies.
enum class Shown { Loading, SomeRefused, AllGranted };

class AppPermissionWindowTest : public PermissionFixture {
 protected:
  explicit AppPermissionWindowTest(float scale = 1.0f) : PermissionFixture(scale) {}

  AppPermissionWindow& Open(Shown state) {
    Connect(kPhone);
    if (state == Shown::AllGranted) {
      Reply(kPhone, kOnlyAccountRefused);
    } else {
      Reply(kPhone, kContactsAndSmsRefused);
    }
    if (state == Shown::SomeRefused) {
      Reply(kPhone, R"({"method":"request","result":{"ReadContact":1,"WriteContact":0}})");
      Reply(kPhone, R"({"method":"request","result":{"ReadMessage":0,"SendMessage":0}})");
    }
    return Permissions(kPhone);
  }

  std::uint32_t Pixel(AppPermissionWindow& w, gfx::Point client) {
    return driver.PixelAt(w.Handle(), client);
  }
  // The point of an icon that tells the state images apart: its top middle, inside the disc and above
  // the mark. For an icon rectangle in row coordinates.
  static gfx::Point MarkPoint(const gfx::Rect& rowRect, gfx::Point origin) {
    return {origin.x + rowRect.x + rowRect.width / 2, origin.y + rowRect.y + rowRect.height * 15 / 100};
  }
  std::string Shot(AppPermissionWindow& w, const std::string& name) {
    const std::string path = (BuildDir() / (name + ".png")).string();
    EXPECT_TRUE(driver.Screenshot(win::GetParent(w.Handle()), path));
    return path;
  }
  // The theme's own pixel at that point of a state image.
  static std::uint32_t ThemeMark(const char* path) {
    const auto image = LoadBuiltThemeImage(path);
    return image != nullptr ? image->PixelAt(image->Width() / 2, image->Height() * 15 / 100) : 0;
  }
  // Status icons are repainted by the animation's next tick.
  void NextTick() { driver.Advance(600); }
};

TEST_F(AppPermissionWindowTest, TheLayoutFollowsTheHeaderTheDescriptionAndTheRows) {
  AppPermissionWindow& w = Open(Shown::Loading);
  // Content 900 x 540 in the dialog: 898 x 514.
  EXPECT_EQ(w.GetClientRect().GetSize(), (gfx::Size{898, 514}));
  EXPECT_EQ(w.HeaderRect(), (gfx::Rect{30, 40, 200, 150}));
  EXPECT_EQ(w.TipRect().y, 40 + 150 + 20);
  EXPECT_EQ(w.DescriptionRect().x, 270);
  EXPECT_EQ(w.DescriptionRect().w, 898 - 30 - 270);
  const gfx::Rect band = w.BandRect();
  EXPECT_EQ(band.x, 270);
  EXPECT_EQ(band.Right(), 868);
  EXPECT_EQ(band.y, static_cast<int>(w.DescriptionRect().y + w.DescriptionRect().h) + 20);
  EXPECT_EQ(w.RowsOrigin(), (gfx::Point{270, band.y + 20}));

  // Rows in group order, 20 apart; the accesses start at the access column, one after the other.
  const auto& rows = w.Rows();
  ASSERT_EQ(rows.size(), 4u);
  int y = 0;
  for (const auto& [type, row] : rows) {
    EXPECT_EQ(row.statusIcon, (gfx::Rect{10, y, 20, 20})) << type;
    EXPECT_EQ(row.titleRect.x, 34);
    EXPECT_EQ(row.titleRect.w, 260 - 34);
    ASSERT_EQ(row.accesses.size(), 2u);
    EXPECT_EQ(row.accesses[0].label.x, w.AccessColumn());
    EXPECT_EQ(row.accesses[0].label.y, y);
    EXPECT_EQ(row.accesses[1].label.x, row.accesses[0].stateIcon.Right() + 10);
    EXPECT_EQ(row.accesses[0].stateIcon.x,
              static_cast<int>(row.accesses[0].label.x + row.accesses[0].label.w) + 4);
    y += std::max(static_cast<int>(row.titleRect.h), 20) + 20;
  }
  EXPECT_EQ(band.height, 2 * 20 + y - 20);
  EXPECT_EQ(w.AnimatedArea(), gfx::Rect::FromLTRB(10, 0, 30, y - 20));

  // The settings link 30 under the band, the logo 20 under it, the privacy link beside the logo.
  const gfx::Rect settings = win::GetWindowRelativeRect(w.SettingsLink());
  EXPECT_EQ(settings.x, 270);
  EXPECT_EQ(settings.y, band.Bottom() + 30);
  EXPECT_EQ(settings.width, 598);
  EXPECT_EQ(w.AppLogoRect(),
            (gfx::Rect{84, std::max(settings.Bottom(), static_cast<int>(w.TipRect().y + w.TipRect().h)) + 20,
                       54, 54}));
  const gfx::Rect privacy = win::GetWindowRelativeRect(w.PrivacyLink());
  EXPECT_EQ(privacy.x, 84 + 54 + 30);
  EXPECT_EQ(privacy.width, 898 - 54 - 30 - 30 - 84);
  EXPECT_EQ(privacy.y, w.AppLogoRect().y + (54 - privacy.height) / 2);
  // "ok": its bottom-right corner 44 from the right and 28 from the bottom.
  const gfx::Rect ok = win::GetWindowRelativeRect(w.OkButton());
  EXPECT_EQ(ok.Right(), 898 - 44);
  EXPECT_EQ(ok.Bottom(), 514 - 28);
  EXPECT_EQ(win::GetWindowText(w.PrivacyLink()).find(u"Tarvel Suite"), 0u);
}

TEST_F(AppPermissionWindowTest, EachStateShowsItsImage) {
  AppPermissionWindow& w = Open(Shown::SomeRefused);
  NextTick();
  const gfx::Point origin = w.RowsOrigin();
  const auto& rows = w.Rows();
  EXPECT_EQ(rows.at(Photo).status, Granted);
  EXPECT_EQ(rows.at(Contact).status, Partial);
  EXPECT_EQ(rows.at(Sms).status, Refused);
  const std::uint32_t success = ThemeMark("connect\\permission\\successs.png");
  const std::uint32_t warning = ThemeMark("connect\\permission\\warning.png");
  const std::uint32_t fail = ThemeMark("connect\\permission\\fail.png");
  ASSERT_NE(success, warning);
  ASSERT_NE(warning, fail);
  EXPECT_EQ(Pixel(w, MarkPoint(rows.at(Photo).statusIcon, origin)), success);
  EXPECT_EQ(Pixel(w, MarkPoint(rows.at(Contact).statusIcon, origin)), warning);
  EXPECT_EQ(Pixel(w, MarkPoint(rows.at(Sms).statusIcon, origin)), fail);
  EXPECT_EQ(Pixel(w, MarkPoint(rows.at(Contact).accesses[0].stateIcon, origin)), success);
  EXPECT_EQ(Pixel(w, MarkPoint(rows.at(Contact).accesses[1].stateIcon, origin)), fail);

  // The band behind the rows, white around it.
  const gfx::Rect band = w.BandRect();
  EXPECT_EQ(Pixel(w, {band.x + 2, band.y + 2}), kBandArgb);
  EXPECT_EQ(Pixel(w, {band.Right() - 3, band.Bottom() - 3}), kBandArgb);
  EXPECT_EQ(Pixel(w, {band.x - 3, band.y + 2}), kWhiteArgb);
  EXPECT_EQ(Pixel(w, {band.x + 2, band.Bottom() + 2}), kWhiteArgb);

  // The retry links sit right of the titles, on the band.
  for (PermissionType type : {Contact, Sms}) {
    const PermissionRow& row = rows.at(type);
    const gfx::Rect link = win::GetWindowRelativeRect(w.RetryLink(type));
    EXPECT_EQ(link.x, static_cast<int>(row.titleRect.x + row.titleRect.w) + origin.x);
    EXPECT_EQ(link.y, static_cast<int>(row.titleRect.y) + origin.y);
    EXPECT_EQ(win::GetWindowText(w.RetryLink(type)), u"<A HREF=\"" + RetryLinkTarget(type) + u"\">Retry</A>");
  }
  Shot(w, "permission-some-refused");
}

TEST_F(AppPermissionWindowTest, TheLoadingImageAnimatesWhileTheDialogIsShown) {
  AppPermissionWindow& w = Open(Shown::Loading);
  EXPECT_EQ(w.Rows().at(Contact).status, Requesting);
  const int first = w.LoadingFrame();
  driver.Advance(500);  // the first tick comes after 500 ms, then every frame's own delay
  EXPECT_NE(w.LoadingFrame(), first);
  const int second = w.LoadingFrame();
  driver.Advance(90);
  EXPECT_NE(w.LoadingFrame(), second);
  Shot(w, "permission-loading");

  ClickChild(w.OkButton());
  const int stopped = w.LoadingFrame();
  driver.Advance(1000);
  EXPECT_EQ(w.LoadingFrame(), stopped);
}

TEST_F(AppPermissionWindowTest, AllGrantedShowsEveryRowGrantedWithoutRetryLinks) {
  AppPermissionWindow& w = Open(Shown::AllGranted);
  const std::uint32_t success = ThemeMark("connect\\permission\\successs.png");
  for (const auto& [type, row] : w.Rows()) {
    EXPECT_EQ(row.status, Granted);
    EXPECT_EQ(Pixel(w, MarkPoint(row.statusIcon, w.RowsOrigin())), success) << type;
    EXPECT_EQ(w.RetryLink(type), nullptr);
  }
  Shot(w, "permission-all-granted");
}

// The Messages row's second access says "permission_send" (its label's box is that text's width, with
// ink in it), and a retry link paints its background in the band's colour, not white.
TEST_F(AppPermissionWindowTest, TheMessagesRowSaysSendAndRetryLinksSitOnTheBandsColour) {
  AppPermissionWindow& w = Open(Shown::SomeRefused);
  const PermissionRow& messages = w.Rows().at(Sms);
  ASSERT_EQ(messages.accesses.size(), 2u);
  EXPECT_EQ(messages.accesses[1].kind, Send);
  const gfx::Font bold(17, gfx::FontWeight::Bold);
  const float send = gfx::MeasureText(Translate("permission_send"), bold).width;
  ASSERT_NE(send, gfx::MeasureText(Translate("permission_write"), bold).width);
  EXPECT_NEAR(messages.accesses[1].label.w, send, 1.0f);
  const gfx::Point origin = w.RowsOrigin();
  const RectF& label = messages.accesses[1].label;
  int ink = 0;
  for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.h); ++y) {
    for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.w); ++x)
      ink += Pixel(w, {origin.x + x, origin.y + y}) != kBandArgb;
  }
  EXPECT_GT(ink, 10);

  const win::WindowHandle retry = w.RetryLink(Sms);
  ASSERT_NE(retry, nullptr);
  const gfx::Rect link = win::GetWindowRelativeRect(retry);
  ASSERT_FALSE(link.IsEmpty());
  EXPECT_EQ(Pixel(w, {link.x, link.y}), kBandArgb);
  EXPECT_EQ(Pixel(w, {link.Right() - 1, link.Bottom() - 1}), kBandArgb);
}

TEST_F(AppPermissionWindowTest, RetryLinksAreReusedAndNewOnesCountFromTheFirstIdAgain) {
  AppPermissionWindow& w = Open(Shown::SomeRefused);
  const win::WindowHandle contactLink = w.RetryLink(Contact);
  EXPECT_EQ(win::GetDlgCtrlID(contactLink), 5053);
  EXPECT_EQ(win::GetDlgCtrlID(w.RetryLink(Sms)), 5054);
  ClickChild(w.OkButton());
  EXPECT_FALSE(win::IsWindowVisible(contactLink));

  // Opened again with photos refused this time: contacts reuse their link, photos get 5053 again.
  Reply(kPhone, R"({"method":"check","result":{"ReadExternalStorage":0,"ReadContact":0}})");
  Reply(kPhone, R"({"method":"request","result":{"ReadExternalStorage":0}})");
  Reply(kPhone, R"({"method":"request","result":{"ReadContact":0}})");
  EXPECT_EQ(w.RetryLink(Contact), contactLink);
  EXPECT_TRUE(win::IsWindowVisible(contactLink));
  EXPECT_EQ(win::GetDlgCtrlID(w.RetryLink(Photo)), 5053);

  // Both links with id 5053 still request their own group.
  host.ClearSent();
  ClickLink(w.RetryLink(Photo));
  ClickLink(contactLink);
  EXPECT_THAT(
      Transcript(),
      ElementsAre(
          R"(REQUEST {"method":"request","permissionTypes":["ReadExternalStorage","WriteExternalStorage"]})",
          R"(REQUEST {"method":"request","permissionTypes":["ReadContact","WriteContact","GetAccount"]})"));
}

// The dialog shown again for a new reply repaints everything its new layout moved or changed: what is
// on screen then is what a full repaint draws. The first reply (a load check of the contacts) shows
// one granted row; the second (all refused) four rows, the contacts now pending, the band, the links
// and the logo moved.
TEST_F(AppPermissionWindowTest, ShownAgainForANewReplyEverythingThatChangedIsRepainted) {
  Connect(kPhone);
  LoadCheck(kPhone, 5);
  Reply(kPhone, R"({"method":"check","result":{"ReadContact":1,"WriteContact":1,"GetAccount":0}})");
  AppPermissionWindow& w = Permissions(kPhone);
  ASSERT_TRUE(DialogShown(kPhone));
  ASSERT_EQ(w.Rows().size(), 1u);
  const gfx::Rect firstLogo = w.AppLogoRect();

  Reply(kPhone, kAllRefused);
  ASSERT_EQ(w.Rows().size(), 4u);
  ASSERT_NE(w.AppLogoRect(), firstLogo);
  const auto shown = gfx::Bitmap::FromFile(Shot(w, "permission-second-check"));
  w.Redraw();
  Pump();
  const auto repainted = gfx::Bitmap::FromFile(Shot(w, "permission-second-check-repainted"));
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(repainted, nullptr);
  ASSERT_EQ(shown->GetSize(), repainted->GetSize());
  int differing = 0;
  for (int y = 0; y < shown->Height(); ++y) {
    for (int x = 0; x < shown->Width(); ++x) differing += shown->PixelAt(x, y) != repainted->PixelAt(x, y);
  }
  EXPECT_EQ(differing, 0);
  // The contacts' accesses show pending, not the ticks of the first reply.
  const std::uint32_t warning = ThemeMark("connect\\permission\\warning.png");
  EXPECT_EQ(Pixel(w, MarkPoint(w.Rows().at(Contact).accesses[0].stateIcon, w.RowsOrigin())), warning);
}

// A reply repaints only the icons it changed, over the still layer of ground, pictures and texts drawn
// at the last layout: the window then shows what a layout and paint afresh show.
TEST_F(AppPermissionWindowTest, IconsRepaintedOverTheStillLayerShowWhatAFreshPaintShows) {
  AppPermissionWindow& w = Open(Shown::Loading);
  NextTick();
  Reply(kPhone, R"({"method":"request","result":{"ReadContact":1,"WriteContact":0}})");
  NextTick();
  const auto shown = gfx::Bitmap::FromFile(Shot(w, "permission-icons-repainted"));
  w.OnShow();  // a new layout: the still layer is drawn again
  Pump();
  const auto fresh = gfx::Bitmap::FromFile(Shot(w, "permission-icons-fresh"));
  ASSERT_TRUE(shown && fresh);
  ASSERT_EQ(shown->GetSize(), fresh->GetSize());
  int differing = 0;
  for (int y = 0; y < shown->Height(); ++y) {
    for (int x = 0; x < shown->Width(); ++x) differing += shown->PixelAt(x, y) != fresh->PixelAt(x, y);
  }
  EXPECT_EQ(differing, 0);
}

// The privacy address comes from the host: whatever it holds stays inside the one anchor's target.
class HostileAddressTest : public AppPermissionWindowTest {
 protected:
  void SetUp() override {
    host.SetUrl("url:privacy-policy", R"(https://example.com/p"><a href="https://evil.example/)");
    AppPermissionWindowTest::SetUp();
  }
};

TEST_F(HostileAddressTest, APrivacyAddressCannotChangeTheLinkMarkup) {
  AppPermissionWindow& w = Open(Shown::Loading);
  const auto* link = static_cast<const view::LinkControl*>(win::FromHandle(w.PrivacyLink()));
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(link->Parsed().links.size(), 1u);
  EXPECT_EQ(link->Parsed().links[0].url, u"https://example.com/p%22%3E%3Ca href=%22https://evil.example/");
  EXPECT_EQ(link->Text().find(u"evil"), std::u16string::npos);
}

// German labels in a slightly larger host font: the second access of each row no longer fits the band.
class WrappedAccessesTest : public AppPermissionWindowTest {
 protected:
  void SetUp() override {
    language = "de";
    host.SetFont("font:gdiplus:17:bold", gfx::Font("Liberation Sans", 20, gfx::FontWeight::Bold));
    AppPermissionWindowTest::SetUp();
  }
};

TEST_F(WrappedAccessesTest, AnEntryPastTheBandMovesToASecondLineAndTheRowKeepsItsHeight) {
  AppPermissionWindow& w = Open(Shown::Loading);
  const PermissionRow& photo = w.Rows().at(Photo);
  const PermissionRow& contact = w.Rows().at(Contact);
  const AccessEntry& read = photo.accesses[0];
  const AccessEntry& write = photo.accesses[1];
  EXPECT_EQ(read.label.y, 0);
  EXPECT_LE(read.stateIcon.Right(), w.BandRect().width);
  EXPECT_EQ(write.label.x, w.AccessColumn());
  EXPECT_EQ(write.label.y, read.label.h + 2);
  EXPECT_EQ(write.stateIcon.x, static_cast<int>(write.label.x + write.label.w) + 4);
  // The next row starts below the title and the icon only.
  EXPECT_EQ(contact.statusIcon.y, std::max(static_cast<int>(photo.titleRect.h), 20) + 20);
  Shot(w, "permission-wrapped");
}

// At 1.5 every length and image scales.
class AppPermissionWindowScaledTest : public AppPermissionWindowTest {
 protected:
  AppPermissionWindowScaledTest() : AppPermissionWindowTest(1.5f) {}
  // The host's fonts scale with the page, as the reference host's do.
  void SetUp() override {
    const std::pair<const char*, int> keys[] = {{"font:gdiplus:17:normal", 17}, {"font:gdiplus:17:bold", 17},
                                                {"font:gdiplus:18:normal", 18}, {"font:17:normal", 17},
                                                {"font:17:bold", 17},           {"font:15:bold", 15}};
    for (const auto& [key, size] : keys) {
      const bool bold = std::string(key).ends_with("bold");
      host.SetFont(key, gfx::Font(static_cast<int>(size * 1.5f),
                                  bold ? gfx::FontWeight::Bold : gfx::FontWeight::Normal));
    }
    AppPermissionWindowTest::SetUp();
  }
};

TEST_F(AppPermissionWindowScaledTest, EveryStateAtOneAndAHalf) {
  AppPermissionWindow& w = Open(Shown::Loading);
  EXPECT_EQ(w.HeaderRect(), (gfx::Rect{45, 60, 300, 225}));
  EXPECT_EQ(w.BandRect().x, 45 + 300 + 60);
  EXPECT_EQ(w.Rows().at(Photo).statusIcon, (gfx::Rect{15, 0, 30, 30}));
  EXPECT_EQ(w.AppLogoRect().width, 81);
  const gfx::Rect ok = win::GetWindowRelativeRect(w.OkButton());
  EXPECT_EQ(ok.Right(), w.GetClientRect().width - 66);
  EXPECT_EQ(ok.Bottom(), w.GetClientRect().height - 42);
  EXPECT_EQ(Pixel(w, {w.BandRect().x + 3, w.BandRect().y + 3}), kBandArgb);
  Shot(w, "permission-loading-1.5");

  Reply(kPhone, R"({"method":"request","result":{"ReadContact":1,"WriteContact":0}})");
  Reply(kPhone, R"({"method":"request","result":{"ReadMessage":0,"SendMessage":0}})");
  NextTick();
  const std::uint32_t fail = ThemeMark("connect\\permission\\fail.png");
  EXPECT_TRUE(Near(Pixel(w, MarkPoint(w.Rows().at(Sms).statusIcon, w.RowsOrigin())), fail));
  Shot(w, "permission-some-refused-1.5");

  Reply(kPhone, kOnlyAccountRefused);
  NextTick();
  const std::uint32_t success = ThemeMark("connect\\permission\\successs.png");
  EXPECT_TRUE(Near(Pixel(w, MarkPoint(w.Rows().at(Sms).statusIcon, w.RowsOrigin())), success));
  Shot(w, "permission-all-granted-1.5");
}

}  // namespace
}  // namespace tarvel::test
