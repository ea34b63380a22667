// The message dialog around a content window: sizes, placement over its owner, the hide sequence, the
// observer events and the close button's flag.

#include <gmock/gmock.h>

#include <memory>

#include "basic/ZEVUserDefaults.h"
#include "controls/MessageDialog.h"
#include "controls/PanelWindow.h"
#include "gfx/Bitmap.h"
#include "module/Module.h"
#include "support/FakeHost.h"
#include "support/TestPaths.h"
#include "win/RunLoop.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

// A content window that counts the dialog's calls and can send event 8 like the permission windows.
class Content : public win::Window, public PanelWindow, public ZEVSubject {
 public:
  win::WindowHandle Create(win::WindowHandle parent, const gfx::Rect& rect, std::u16string_view name,
                           std::uint32_t style, std::uint32_t exStyle, int id, void* createParam) override {
    createdRect = rect;
    createdStyle = style;
    return win::Window::Create(parent, rect, name, style, exStyle, id, createParam);
  }
  void OnShow() override { ++shows; }
  void OnHide() override { ++hides; }

  gfx::Rect createdRect;
  std::uint32_t createdStyle = 0;
  int shows = 0;
  int hides = 0;
};

// An observer of the dialog's close button that may keep it open.
class KeepOpen : public ZEVObserver {
 public:
  void Update(void* data, std::int32_t event) override {
    ++calls;
    lastEvent = event;
    if (keep && event == MessageDialog::kEventClose) *static_cast<bool*>(data) = false;
  }
  bool keep = true;
  int calls = 0;
  std::int32_t lastEvent = -1;
};

// A plain top-level window standing in for the dialog's owner.
class Owner : public win::Window {};

class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::RunLoop::Get().UseVirtualClock();
    ZEVUserDefaults::SetSettingsFolder((SourceDir() / "assets/settings").string());
    host.Register();
    owner.Create(nullptr, win::Rect{0, 0, 1280, 800}, u"", win::Style::Popup | win::Style::Visible);
    content.width = 900;
    content.height = 540;
  }
  void TearDown() override {
    dialog.reset();
    owner.DestroyWindow();
  }

  void CreateDialog(bool showOnCreate = false) {
    dialog = std::make_unique<MessageDialog>();
    dialog->SetTitle(u"grant-permissions");
    dialog->SetContent(&content);
    dialog->SetCloseImages(&closeNormal, &closePressed);
    dialog->SetShowOnCreate(showOnCreate);
    content.Attach(dialog.get());
    ASSERT_NE(dialog->Create(owner.Handle()), nullptr);
  }
  void Pump() { win::RunLoop::Get().RunUntilIdle(); }

  FakeHost host;
  Owner owner;
  Content content;
  gfx::Bitmap closeNormal{16, 16};
  gfx::Bitmap closePressed{16, 16};
  std::unique_ptr<MessageDialog> dialog;
};

TEST_F(MessageDialogTest, TheContentSitsBelowTheBandAndSizesTheDialog) {
  CreateDialog();
  EXPECT_EQ(content.createdRect, (gfx::Rect{1, 25, 898, 514}));
  EXPECT_EQ(win::GetWindowRelativeRect(content.Handle()), (gfx::Rect{1, 25, 898, 514}));
  EXPECT_TRUE(content.createdStyle & win::Style::Visible);
  EXPECT_EQ(win::GetParent(content.Handle()), dialog->Handle());

  // Centred over the owner that created it, hidden until shown.
  EXPECT_EQ(win::GetWindowRect(dialog->Handle()), (gfx::Rect{(1280 - 898) / 2, (800 - 538) / 2, 898, 538}));
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_EQ(dialog->BandHeight(), 24);
  EXPECT_EQ(win::GetWindowText(dialog->Handle()), u"grant-permissions");

  const auto region = win::GetWindowRegion(dialog->Handle());
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->bounds, (gfx::Rect{0, 0, 898, 538}));
  EXPECT_EQ(region->ellipseWidth, 6);
  EXPECT_EQ(region->ellipseHeight, 6);
  ASSERT_NE(dialog->Shadow(), nullptr);
  EXPECT_EQ(dialog->Shadow()->ShadowSize(), 12);
  EXPECT_EQ(dialog->Shadow()->Target(), dialog->Handle());

  // The close button: 6 from the right and the top of the band; the title 8 from the left.
  const gfx::Rect close = win::GetWindowRelativeRect(dialog->CloseButton().Handle());
  EXPECT_EQ(close, (gfx::Rect{898 - 6 - 16, 6, 16, 16}));
  EXPECT_EQ(dialog->TitleRect().x, 8);
  EXPECT_EQ(dialog->TitleRect().y, (24 - dialog->TitleRect().height) / 2);
}

TEST_F(MessageDialogTest, AtOneAndAHalfTheBandAndTheBorderScale) {
  host.SetDpiScale(1.5f);
  host.ShowWindow(5, owner.Handle(), HostRect{0, 0, 1280, 800});  // the module reads the scale
  ASSERT_FLOAT_EQ(g_dpiScale, 1.5f);
  CreateDialog();
  EXPECT_EQ(dialog->BandHeight(), 36);
  EXPECT_EQ(content.createdRect, gfx::Rect::FromLTRB(1, 37, 899, 539));
  EXPECT_EQ(win::GetWindowRect(dialog->Handle()).GetSize(), (gfx::Size{898, 36 + 502}));
  EXPECT_EQ(dialog->TitleRect().x, 12);
  EXPECT_EQ(dialog->Shadow()->ShadowSize(), 18);
  const gfx::Rect close = win::GetWindowRelativeRect(dialog->CloseButton().Handle());
  EXPECT_EQ(898 - close.Right(), 9);  // Scaled(6) from the right and top edges
  EXPECT_EQ(close.y, 9);

  owner.MoveWindow(gfx::Rect{0, 0, 930, 700}, false);  // 16 to the right edge: dropped, still within it
  dialog->Show(owner.Handle(), false);
  EXPECT_EQ(win::GetWindowRect(dialog->Handle()).y, (700 - 538) / 2 + 60);
}

TEST_F(MessageDialogTest, AZeroContentSizeCountsAsOne) {
  content.width = 0;
  content.height = 0;
  CreateDialog();
  const gfx::Rect rect = win::GetWindowRect(dialog->Handle());
  EXPECT_GE(rect.width, 0);
  EXPECT_EQ(rect.height, 24 + std::max(0, content.createdRect.height));
  EXPECT_EQ(content.createdRect, gfx::Rect::FromLTRB(1, 25, 0, 0));
}

TEST_F(MessageDialogTest, ShowCentresOverTheOwnerAndDropsNearItsEdges) {
  CreateDialog();
  struct Case {
    gfx::Rect owner;
    bool centreOnly;
    int drop;
  };
  const Case cases[] = {
      {{0, 0, 1280, 800}, false, 0},   // room on every side
      {{0, 0, 930, 600}, false, 40},   // 16 to the right edge
      {{0, 0, 1280, 570}, false, 40},  // 16 to the bottom edge
      {{0, 0, 930, 600}, true, 0},     // centre only
  };
  for (const Case& c : cases) {
    owner.MoveWindow(c.owner, false);
    dialog->Show(owner.Handle(), c.centreOnly);
    const gfx::Rect placed = win::GetWindowRect(dialog->Handle());
    EXPECT_EQ(placed.x, c.owner.x + (c.owner.width - 898) / 2);
    // The owner is the top-level window here: a dropped dialog stays within it.
    EXPECT_EQ(placed.y, std::min(c.owner.y + (c.owner.height - 538) / 2 + c.drop, c.owner.Bottom() - 538))
        << c.owner.width << "x" << c.owner.height;
    dialog->Close();
  }
}

// A dialog is kept within its owner's top-level window (the host's frame), moved as little as it takes:
// a connection window low in the frame, or a drop near its bottom, never puts the dialog's bottom (and
// its buttons) off the frame; a dialog larger than the frame is centred on it.
TEST_F(MessageDialogTest, ShowKeepsTheDialogWithinTheOwnersTopLevelWindow) {
  CreateDialog();
  Owner child;
  ASSERT_NE(child.Create(owner.Handle(), win::Rect{0, 100, 1000, 560}, u"",
                         win::Style::Child | win::Style::Visible),
            nullptr);
  owner.MoveWindow(gfx::Rect{0, 0, 1000, 660}, false);
  dialog->Show(child.Handle(), false);
  gfx::Rect placed = win::GetWindowRect(dialog->Handle());
  EXPECT_EQ(placed.x, (1000 - 898) / 2);
  EXPECT_EQ(placed.Bottom(), 660);  // centred over the child and dropped, it would end at 100 + 11 + 538 + 40
  dialog->Close();

  owner.MoveWindow(gfx::Rect{0, 0, 800, 500}, false);
  dialog->Show(child.Handle(), true);
  placed = win::GetWindowRect(dialog->Handle());
  EXPECT_EQ(placed.x, (800 - 898) / 2);
  EXPECT_EQ(placed.y, (500 - 538) / 2);
  dialog->Close();
  child.DestroyWindow();
}

TEST_F(MessageDialogTest, ShowDisablesTheOwnerAndTheHideSequenceEnablesIt) {
  CreateDialog();
  dialog->Show(owner.Handle(), true);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_FALSE(win::IsWindowEnabled(owner.Handle()));
  EXPECT_EQ(content.shows, 1);

  dialog->Show(owner.Handle(), true);  // again while shown
  EXPECT_EQ(content.shows, 2);

  for (std::int32_t event : {6, 7, 8}) {
    dialog->Update(nullptr, event);
    EXPECT_FALSE(dialog->IsShown()) << event;
    EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
    EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
    EXPECT_EQ(dialog->Owner(), owner.Handle());  // unlike Close, the owner stays recorded
    dialog->Show(owner.Handle(), true);
  }
  EXPECT_EQ(content.hides, 3);

  // Event 8 from the content while hidden and owned runs the sequence again.
  dialog->Update(nullptr, 8);
  content.Notify(nullptr, 8);
  EXPECT_EQ(content.hides, 5);
  dialog->Update(nullptr, 3);  // not a dialog event
  EXPECT_EQ(content.hides, 5);
}

TEST_F(MessageDialogTest, EscClosesTheShownDialogAsItsCloseButtonDoes) {
  CreateDialog();
  dialog->Show(owner.Handle(), true);
  ASSERT_TRUE(dialog->IsShown());
  win::Screen::Get().Key(win::KeyEvent{win::Key::Escape, 0, true, {}});
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
}

TEST_F(MessageDialogTest, EventsToADialogNeverShownEndItWithTheirResult) {
  struct Case {
    std::int32_t event;
    bool visible;
    std::optional<int> result;
  };
  const Case cases[] = {{6, false, 2}, {7, false, 1}, {8, true, 8}, {8, false, std::nullopt}};
  for (const Case& c : cases) {
    CreateDialog(c.visible);
    dialog->Update(nullptr, c.event);
    EXPECT_EQ(dialog->DialogResult(), c.result) << c.event;
    EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
    EXPECT_EQ(content.hides, 0);
    content.Detach(dialog.get());
  }
}

TEST_F(MessageDialogTest, CloseForgetsTheOwnerAndDoesNothingWithoutOne) {
  CreateDialog();
  dialog->Close();
  EXPECT_EQ(content.hides, 0);

  dialog->Show(owner.Handle(), true);
  dialog->Close();
  EXPECT_EQ(content.hides, 1);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->Owner(), nullptr);
  EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
  dialog->Close();
  EXPECT_EQ(content.hides, 1);
}

TEST_F(MessageDialogTest, TheCloseButtonAsksItsObserversFirst) {
  CreateDialog();
  KeepOpen observer;
  dialog->Attach(&observer);
  dialog->Show(owner.Handle(), true);
  Pump();
  const gfx::Rect close = win::GetWindowRect(dialog->CloseButton().Handle());
  const gfx::Point centre{close.x + close.width / 2, close.y + close.height / 2};
  auto click = [&] {
    win::Screen::Get().MouseMove(centre);
    win::Screen::Get().MouseDown(centre);
    win::Screen::Get().MouseUp(centre);
    Pump();
  };

  click();
  EXPECT_EQ(observer.calls, 1);
  EXPECT_EQ(observer.lastEvent, 8);
  EXPECT_TRUE(dialog->IsShown());  // the observer cleared the flag
  EXPECT_EQ(content.hides, 0);

  observer.keep = false;
  click();
  EXPECT_EQ(observer.calls, 2);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(content.hides, 1);
  EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
  dialog->Detach(&observer);
}

TEST_F(MessageDialogTest, AnyPointOfTheSurfaceDragsTheDialog) {
  CreateDialog();
  dialog->Show(owner.Handle(), true);
  Pump();
  const gfx::Rect before = win::GetWindowRect(dialog->Handle());
  const gfx::Point onBand{before.x + 300, before.y + 10};
  win::Screen::Get().MouseMove(onBand);
  win::Screen::Get().MouseDown(onBand);
  Pump();
  win::Screen::Get().MouseMove(onBand.Offset(-50, 30));
  win::Screen::Get().MouseUp(onBand.Offset(-50, 30));
  Pump();
  EXPECT_EQ(win::GetWindowRect(dialog->Handle()), before.Offset(-50, 30));
}

TEST_F(MessageDialogTest, ThePaintShowsTheBandTheTitleAndTheBorder) {
  CreateDialog();
  dialog->Show(owner.Handle(), true);
  Pump();
  const gfx::Rect at = win::GetWindowRect(dialog->Handle());
  win::Screen& screen = win::Screen::Get();
  EXPECT_EQ(screen.PixelAt({at.x + 400, at.y + 3}), 0xFF2B7DE9u);  // "color:title:background"
  EXPECT_TRUE(screen.WriteScreenshot((BuildDir() / "message-dialog.png").string()));
}

// However a shown dialog goes, its owner is enabled again once no dialog of it is shown.
TEST_F(MessageDialogTest, AnOwnerNeverStaysDisabledWithoutAShownDialog) {
  // A close message (the host ending a session) runs the hide sequence.
  CreateDialog();
  dialog->Show(owner.Handle(), true);
  win::SendMessage(dialog->Handle(), win::Msg::Close);
  EXPECT_TRUE(win::IsWindow(dialog->Handle()));
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_EQ(content.hides, 1);
  EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
  dialog->Show(owner.Handle(), true);  // and it can be shown again
  EXPECT_TRUE(win::IsWindowVisible(dialog->Handle()));

  // Shown over a second owner: the first one is given back.
  Owner second;
  second.Create(nullptr, win::Rect{0, 0, 1000, 700}, u"", win::Style::Popup | win::Style::Visible);
  dialog->Show(second.Handle(), true);
  EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
  EXPECT_FALSE(win::IsWindowEnabled(second.Handle()));

  // Destroyed while shown.
  content.Detach(dialog.get());
  dialog.reset();
  EXPECT_TRUE(win::IsWindowEnabled(second.Handle()));

  // Two dialogs over one owner: it stays disabled until both are hidden.
  Content otherContent;
  otherContent.width = 300;
  otherContent.height = 200;
  MessageDialog other;
  other.SetContent(&otherContent);
  other.SetShowOnCreate(false);
  ASSERT_NE(other.Create(owner.Handle()), nullptr);
  CreateDialog();
  dialog->Show(owner.Handle(), true);
  other.Show(owner.Handle(), true);
  dialog->Close();
  EXPECT_FALSE(win::IsWindowEnabled(owner.Handle()));
  other.Update(nullptr, MessageDialog::kEventOk);
  EXPECT_TRUE(win::IsWindowEnabled(owner.Handle()));
  second.DestroyWindow();
}

// A shown dialog is on screen only while its owner is: owner and every window the owner lies in
// visible. It hides with them and comes back with them; a hidden one stays hidden.
TEST_F(MessageDialogTest, AShownDialogFollowsItsOwnersVisibility) {
  CreateDialog();
  win::Window page;
  ASSERT_NE(page.Create(owner.Handle(), win::Rect{0, 0, 1000, 700}, u"", win::Style::StandardChild), nullptr);
  dialog->Show(page.Handle(), true);  // over a page not shown yet
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_FALSE(win::IsWindowEnabled(page.Handle()));

  page.ShowWindow(true);
  EXPECT_TRUE(win::IsWindowVisible(dialog->Handle()));
  owner.ShowWindow(false);  // the window the page lies in
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
  owner.ShowWindow(true);
  EXPECT_TRUE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_EQ(content.shows, 1);  // hiding with the page is no new showing

  dialog->Update(nullptr, MessageDialog::kEventOk);
  page.ShowWindow(false);
  page.ShowWindow(true);
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
  EXPECT_TRUE(win::IsWindowEnabled(page.Handle()));
}

// A close message to a dialog never shown with Show ends it with cancel, as the dialog manager does.
TEST_F(MessageDialogTest, ACloseMessageToAnUnownedDialogEndsItWithCancel) {
  CreateDialog(true);
  win::SendMessage(dialog->Handle(), win::Msg::Close);
  EXPECT_EQ(dialog->DialogResult(), 2);
  EXPECT_FALSE(win::IsWindowVisible(dialog->Handle()));
}

}  // namespace
}  // namespace tarvel::test
