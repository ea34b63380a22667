// The permission guide and the MTP guide in their dialogs: texts as translated, the three columns of
// the panel, pictures and steps loaded once, "ok" running its callable once, and the lengths each
// class keeps from its first layout.

#include <gtest/gtest.h>

#include <string>

#include "GuideFixture.h"
#include "gfx/Text.h"
#include "module/Module.h"
#include "module/ZEVObserver.h"
#include "support/FakeHost.h"

namespace tarvel::test {
namespace {

// Counts what a guide notifies.
class EventCounter : public ZEVObserver {
 public:
  void Update(void* data, std::int32_t event) override {
    if (event == GuideWindow::kEventClose && data == nullptr) ++closes;
  }
  int closes = 0;
};

struct ExpectedTexts {
  GuideKind kind;
  const char16_t* title;
  const char16_t* description;
  const char16_t* captions[3];
  std::size_t appNameRequests;
};

const ExpectedTexts kEnglish[] = {
    {GuideKind::Permission,
     u"Guide",
     u"Follow these steps on your phone to give Tarvel Suite the permissions it needs, then click \"OK\" to "
     u"check again.",
     {u"1. Open Settings > Apps and choose Tarvel Suite", u"2. Tap \"Permissions\"",
      u"3. Allow every permission in the list"},
     1},
    {GuideKind::Mtp,
     u"Notice",
     u"The phone is connected, but the computer cannot reach its files yet. Switch the phone's USB mode to "
     u"file "
     u"transfer:",
     {u"1. Swipe down from the top of the screen", u"2. Tap the \"USB\" notification",
      u"3. Choose \"File transfer\""},
     0},
};

const ExpectedTexts kPlaceholders[] = {
    {GuideKind::Permission,
     u"Guide [1]",
     u"Give Tarvel Suite what it needs.",
     {u"Open Tarvel Suite", u"Step two keeps [1] as it is",
      u"Allow everything in the long list of permissions"},
     1},
    {GuideKind::Mtp,
     u"Notice [1]",
     u"The description keeps [1] as it is.",
     {u"Swipe [1]", u"Tap the [1] notification", u"[1]"},
     0},
};

class GuideWindowTest : public GuideFixture {
 protected:
  HostedGuide& Shown(GuideKind kind) {
    guides.push_back(MakeGuide(kind));
    guides.back().dialog->Show(frame.Handle());
    Pump();
    return guides.back();
  }

  void ExpectTexts(const ExpectedTexts& expected) {
    host.ClearSent();
    const HostedGuide& guide = Shown(expected.kind);
    EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_GET_APP_NAME"), expected.appNameRequests);
    EXPECT_EQ(win::GetWindowText(guide.dialog->Dialog().Handle()), expected.title);
    EXPECT_EQ(guide.window->Description(), expected.description);
    ASSERT_EQ(guide.window->Steps().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(guide.window->Steps()[i].text, expected.captions[i]) << i;
  }
};

TEST_F(GuideWindowTest, TextsAreShownAsTranslated) {
  for (const ExpectedTexts& expected : kEnglish) ExpectTexts(expected);
}

// Only the permission guide's description and first caption name the app; every other "[1]" stays.
TEST_F(GuideWindowTest, PlaceholdersOtherThanTheAppNameStayAsTranslated) {
  UsePlaceholderCatalogue();
  for (const ExpectedTexts& expected : kPlaceholders) ExpectTexts(expected);
}

TEST_F(GuideWindowTest, AnEmptyAppNameLeavesItsPlaceEmpty) {
  host.SetAppName(std::nullopt);
  UsePlaceholderCatalogue();
  const HostedGuide& guide = Shown(GuideKind::Permission);
  EXPECT_EQ(guide.window->Description(), u"Give  what it needs.");
  EXPECT_EQ(guide.window->Steps()[0].text, u"Open ");
}

// At scale 1 the content is 900 x 580, so the guide's client area is 898 x 554: the panel spans x
// from 30 to 868 and each of the three columns is 279 wide.
TEST_F(GuideWindowTest, BothGuidesLayOutThreeColumnsUnderTheDescription) {
  UsePlaceholderCatalogue();  // short and long captions
  for (GuideKind kind : {GuideKind::Permission, GuideKind::Mtp}) {
    const HostedGuide& guide = Shown(kind);
    const GuideWindow& w = *guide.window;
    ASSERT_EQ(w.GetClientRect(), (gfx::Rect{0, 0, 898, 554}));
    EXPECT_EQ(win::GetWindowRect(guide.dialog->Dialog().Handle()).GetSize(), (gfx::Size{898, 578}));

    const TextRect& description = w.DescriptionRect();
    EXPECT_EQ(description.x, 30);
    EXPECT_EQ(description.y, 30);
    EXPECT_EQ(description.width, 838);
    EXPECT_GT(description.height, 0);

    const gfx::Rect panel = w.PanelRect();
    const int panelTop = static_cast<int>(description.height + 60);
    EXPECT_EQ(panel, (gfx::Rect{30, panelTop, 838, 554 - panelTop - 60}));
    const int u = panel.height / 4;

    const gfx::Font& stepFont = *host.FontFor("font:gdiplus:16:normal");
    for (int i = 0; i < 3; ++i) {
      const GuideStep& step = w.Steps()[i];
      const int column = i * 279;
      EXPECT_EQ(step.pictureRect,
                (gfx::Rect{static_cast<int>((279 - 160) * 0.5 + column), (3 * u - 270) / 2 + u, 160, 270}))
          << i;
      EXPECT_EQ(step.textRect.y, 10);
      EXPECT_EQ(step.textRect.height, u - 10);
      const double captionWidth = gfx::MeasureText(step.text, stepFont).width;
      if (captionWidth <= 160) {  // centred over its picture
        EXPECT_FLOAT_EQ(step.textRect.width, static_cast<float>(captionWidth)) << i;
        EXPECT_NEAR(step.textRect.x + step.textRect.width / 2, step.pictureRect.x + 80, 0.01) << i;
      } else {  // wrapped within the column less 20 on each side
        EXPECT_EQ(step.textRect.x, column + 20) << i;
        EXPECT_EQ(step.textRect.width, 279 - 40) << i;
      }
    }
    // One short caption and one long one: both rules are seen.
    EXPECT_LE(gfx::MeasureText(w.Steps()[kind == GuideKind::Mtp ? 2 : 0].text, stepFont).width, 160);
    if (kind == GuideKind::Permission) {
      EXPECT_GT(gfx::MeasureText(w.Steps()[2].text, stepFont).width, 160);
    }

    // "ok": its bottom-right corner 44 from the right edge and 20 from the bottom.
    const gfx::Rect ok = win::GetWindowRelativeRect(w.OkButton().Handle());
    EXPECT_EQ(ok.Right(), 898 - 44);
    EXPECT_EQ(ok.Bottom(), 554 - 20);
    EXPECT_EQ(w.OkButton().Text(), u"Fine");
    guide.dialog->Close();
  }
}

TEST_F(GuideWindowTest, ShowingAgainLoadsNothingAndAddsNoSteps) {
  RemovePicture(PicturePaths(GuideKind::Mtp)[1]);  // a picture that cannot be loaded counts as 0 x 0
  for (GuideKind kind : {GuideKind::Permission, GuideKind::Mtp}) {
    HostedGuide& guide = Shown(kind);
    const std::vector<GuideStep>& steps = guide.window->Steps();
    ASSERT_EQ(steps.size(), 3u);
    const gfx::Bitmap* first = steps[0].picture.get();
    ASSERT_NE(first, nullptr);
    // Pictures that changed on disk are not read again.
    for (const char* path : PicturePaths(kind)) WritePicture(path, gfx::Size{100, 100});

    guide.dialog->Dialog().Update(nullptr, GuideWindow::kEventClose);  // closed by its own event
    guide.dialog->Show(frame.Handle());
    guide.dialog->Close();
    guide.dialog->Show(frame.Handle());
    Pump();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].picture.get(), first);
    EXPECT_EQ(steps[0].pictureRect.GetSize(), kGuidePicture);
    if (kind == GuideKind::Mtp) {
      EXPECT_EQ(steps[1].picture, nullptr);
      EXPECT_EQ(steps[1].pictureRect.GetSize(), (gfx::Size{0, 0}));
      EXPECT_EQ(steps[1].textRect.x, 279 + 20);  // no picture to be centred over: it wraps in its column
      EXPECT_EQ(steps[1].textRect.width, 279 - 40);
    }
  }
}

TEST_F(GuideWindowTest, OkRunsTheCallableOnceThenOnlyCloses) {
  HostedGuide& guide = Shown(GuideKind::Permission);
  EventCounter events;
  guide.window->Attach(&events);
  int rechecks = 0;
  guide.dialog->Show(frame.Handle(), [&] { ++rechecks; });
  Pump();
  ASSERT_FALSE(win::IsWindowEnabled(frame.Handle()));

  driver.Click(guide.window->OkButton().Handle());
  EXPECT_EQ(rechecks, 1);
  EXPECT_EQ(events.closes, 1);
  EXPECT_FALSE(guide.dialog->IsShown());
  EXPECT_FALSE(win::IsWindowVisible(guide.dialog->Dialog().Handle()));
  EXPECT_TRUE(win::IsWindowEnabled(frame.Handle()));

  // A second "ok" of the same showing notifies again but runs nothing.
  win::SendMessage(guide.window->Handle(), win::Msg::Command, win::PackCommand(GuideWindow::kOkButtonId, 0),
                   reinterpret_cast<win::LParam>(guide.window->OkButton().Handle()));
  EXPECT_EQ(rechecks, 1);
  EXPECT_EQ(events.closes, 2);

  // Shown without a callable (as the Notice dialog is), "ok" only closes.
  guide.dialog->Show(frame.Handle());
  Pump();
  driver.Click(guide.window->OkButton().Handle());
  EXPECT_EQ(rechecks, 1);
  EXPECT_EQ(events.closes, 3);
  EXPECT_FALSE(guide.dialog->IsShown());
  EXPECT_TRUE(win::IsWindowEnabled(frame.Handle()));
  guide.window->Detach(&events);
}

TEST_F(GuideWindowTest, ACallableHandedOverWhileOkRunsStaysForTheNextShowing) {
  HostedGuide& guide = Shown(GuideKind::Permission);
  int runs = 0;
  std::function<void()> recheck = [&] {
    ++runs;
    guide.window->okCallback = recheck;  // a re-check that opens the guide again hands it over anew
  };
  guide.dialog->Show(frame.Handle(), recheck);
  Pump();
  driver.Click(guide.window->OkButton().Handle());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(static_cast<bool>(guide.window->okCallback));
}

// The band unit comes from the first layout of each class; the panel follows the window's size.
TEST_F(GuideWindowTest, EachClassKeepsTheBandUnitOfItsFirstLayout) {
  HostedGuide& permission = Shown(GuideKind::Permission);
  const int firstUnit = static_cast<int>(permission.window->Steps()[0].textRect.height) + 10;
  EXPECT_EQ(firstUnit, permission.window->PanelRect().height / 4);

  permission.window->MoveWindow(gfx::Rect{1, 25, 898, 654}, false);
  permission.dialog->Show(frame.Handle());
  EXPECT_EQ(permission.window->PanelRect().height, 554 + 100 - permission.window->PanelRect().y - 60);
  EXPECT_EQ(static_cast<int>(permission.window->Steps()[0].textRect.height) + 10, firstUnit);

  // The MTP guide's first layout is its own, at whatever size it has then.
  guides.push_back(MakeGuide(GuideKind::Mtp));
  HostedGuide& mtp = guides.back();
  mtp.window->MoveWindow(gfx::Rect{1, 25, 898, 454}, false);
  mtp.dialog->Show(frame.Handle());
  const int mtpUnit = mtp.window->PanelRect().height / 4;
  EXPECT_NE(mtpUnit, firstUnit);
  EXPECT_EQ(static_cast<int>(mtp.window->Steps()[0].textRect.height) + 10, mtpUnit);
}

TEST_F(GuideWindowTest, AtOneAndAHalfEveryLengthScales) {
  UseScale(1.5f);
  for (GuideKind kind : {GuideKind::Permission, GuideKind::Mtp}) {
    const HostedGuide& guide = Shown(kind);
    const GuideWindow& w = *guide.window;
    // Content 1350 x 870 below a band of 36.
    ASSERT_EQ(w.GetClientRect(), (gfx::Rect{0, 0, 1348, 832}));
    EXPECT_EQ(w.DescriptionRect().x, 45);
    EXPECT_EQ(w.DescriptionRect().width, 1348 - 90);
    const gfx::Rect panel = w.PanelRect();
    EXPECT_EQ(panel.x, 45);
    EXPECT_EQ(panel.y, static_cast<int>(w.DescriptionRect().height + 90));
    EXPECT_EQ(panel.height, 832 - panel.y - 90);
    const int column = panel.width / 3;
    const int u = panel.height / 4;
    const GuideStep& step = w.Steps()[1];
    EXPECT_EQ(step.pictureRect,
              (gfx::Rect{static_cast<int>((column - 240) * 0.5 + column), (3 * u - 405) / 2 + u, 240, 405}));
    EXPECT_EQ(step.textRect.y, 15);
    const gfx::Rect ok = win::GetWindowRelativeRect(w.OkButton().Handle());
    EXPECT_EQ(ok.Right(), 1348 - 66);
    EXPECT_EQ(ok.Bottom(), 832 - 30);
    guide.dialog->Close();
  }
}

}  // namespace
}  // namespace tarvel::test
