/*
 * Drives the clipboard through its sequence of open, empty, set text and close, and checks what
 * happens when a step is out of order, refused or made to fail. Reading with GetClipboardText
 * stands outside that sequence and needs no open. The clipboard, the last error, the planned
 * failure and the screen's back end are shared by the process, so a test puts in the text it
 * relies on and undoes the back end it installs.
 */
#include "win/Clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "TestWindow.h"

using namespace wintest;

namespace {

// Once opened, the clipboard is closed whether or not the other steps worked, so a failed copy
// does not lock out the next one. The && skips the text when emptying failed.
bool Copy(win::WindowHandle owner, std::u16string_view text) {
  if (!win::OpenClipboard(owner)) return false;
  const bool set = win::EmptyClipboard() && win::SetClipboardText(text);
  win::CloseClipboard();
  return set;
}

TEST(Clipboard, HoldsUnicodeTextForTheProcessAndEveryThread) {
  ASSERT_TRUE(Copy(nullptr, u"Fehler 0x1F \u00e4\u4e2d\U0001F600"));
  std::u16string fromOtherThread;
  // The join makes the read finish before the comparison, and keeps the string captured by
  // reference alive for the thread.
  std::thread([&] { fromOtherThread = win::GetClipboardText(); }).join();
  EXPECT_EQ(fromOtherThread, u"Fehler 0x1F \u00e4\u4e2d\U0001F600");
  ASSERT_TRUE(win::OpenClipboard(nullptr));
  EXPECT_TRUE(win::EmptyClipboard());
  EXPECT_TRUE(win::CloseClipboard());
  EXPECT_TRUE(win::GetClipboardText().empty());
}

TEST(Clipboard, CallsNeedItOpenAndOneWindowHoldsItAtATime) {
  UseVirtualTime();
  TestWindow holder, other;
  CreateTopLevel(holder, R(0, 0, 10, 10));
  CreateTopLevel(other, R(20, 0, 10, 10));
  ASSERT_TRUE(Copy(nullptr, u"kept"));

  EXPECT_FALSE(win::SetClipboardText(u"not open"));
  EXPECT_EQ(win::GetLastError(), win::ClipboardError::NotOpen);
  EXPECT_FALSE(win::EmptyClipboard());
  EXPECT_FALSE(win::CloseClipboard());

  ASSERT_TRUE(win::OpenClipboard(holder));
  EXPECT_TRUE(win::OpenClipboard(holder));  // the holder may open it again
  EXPECT_FALSE(win::OpenClipboard(other));
  EXPECT_EQ(win::GetLastError(), win::ClipboardError::AccessDenied);
  // Copy fails at its own open and returns before its CloseClipboard, so the holder's open
  // survives the attempt.
  EXPECT_FALSE(Copy(other, u"refused"));
  // Opens are not counted: this one close ends both of the holder's opens, or the copy by the
  // other window below would be refused.
  EXPECT_TRUE(win::CloseClipboard());
  EXPECT_EQ(win::GetClipboardText(), u"kept");
  EXPECT_TRUE(Copy(other, u"taken"));
  EXPECT_EQ(win::GetClipboardText(), u"taken");
}

// The failure path a Copy button's error rule is tested with: each step can fail once, with its code,
// and a failed step changes nothing.
// A window that goes between its Open and Close (destroyed by what it called meanwhile, or with its
// parent) locks nobody out: its destruction closes the clipboard.
TEST(Clipboard, DestroyingTheWindowThatHoldsItOpenClosesIt) {
  UseVirtualTime();
  TestWindow top, holder, other;
  CreateTopLevel(top, R(0, 0, 100, 100));
  CreateChild(holder, top, R(0, 0, 10, 10), 1);
  CreateTopLevel(other, R(200, 0, 10, 10));
  ASSERT_TRUE(win::OpenClipboard(holder));
  top.DestroyWindow();  // the holder goes with its parent
  EXPECT_TRUE(Copy(other, u"after"));
  EXPECT_EQ(win::GetClipboardText(), u"after");
  EXPECT_FALSE(win::CloseClipboard()) << "Copy closed it";

  ASSERT_TRUE(win::OpenClipboard(other));
  TestWindow bystander;
  CreateTopLevel(bystander, R(300, 0, 10, 10));
  bystander.DestroyWindow();  // another window's destruction leaves it open
  EXPECT_FALSE(win::OpenClipboard(bystander.Handle()));
  EXPECT_TRUE(win::CloseClipboard());
}

TEST(Clipboard, EachStepCanBeMadeToFailOnce) {
  struct Case {
    win::ClipboardStep step;
    std::uint32_t error;
  };
  const Case kCases[] = {{win::ClipboardStep::Open, win::ClipboardError::AccessDenied},
                         {win::ClipboardStep::Empty, win::ClipboardError::OutOfMemory},
                         {win::ClipboardStep::SetText, win::ClipboardError::OutOfMemory}};
  for (const Case& c : kCases) {
    ASSERT_TRUE(Copy(nullptr, u"before"));
    // Planned after the setup copy, which would otherwise use the failure up.
    win::FailNextClipboardCall(c.step, c.error);
    EXPECT_FALSE(Copy(nullptr, u"after"));
    EXPECT_EQ(win::GetLastError(), c.error);
    // Only a SetText failure loses the old text, because Copy has already emptied the clipboard by
    // then. A failure at Open or Empty stops earlier and leaves "before".
    EXPECT_EQ(win::GetClipboardText(), c.step == win::ClipboardStep::SetText ? u"" : u"before");
    EXPECT_TRUE(Copy(nullptr, u"again")) << "a planned failure happens once";
    EXPECT_EQ(win::GetClipboardText(), u"again");
  }
}

class RefusingDesktop : public win::Backend {
 public:
  void Present(const gfx::Surface&, const std::vector<gfx::Rect>&) override {}
  // Records the text before answering, so offered is filled on a refusal too.
  bool OfferClipboardText(std::u16string_view text) override {
    offered = std::u16string(text);
    return accept;
  }
  std::u16string offered;
  bool accept = false;
};

TEST(Clipboard, TheTextGoesToTheBackEndAndItsRefusalIsAFailure) {
#ifdef _WIN32
  GTEST_SKIP() << "on Win32 the clipboard is the system's; no back end takes the text";
#endif
  auto desktop = std::make_unique<RefusingDesktop>();
  // Taken before the move so the test can still change the answer; it is used only until the back
  // end is replaced at the end.
  RefusingDesktop* raw = desktop.get();
  win::Screen::Get().SetBackend(std::move(desktop));
  ASSERT_TRUE(win::OpenClipboard(nullptr));
  EXPECT_FALSE(win::SetClipboardText(u"model"));
  EXPECT_EQ(win::GetLastError(), win::ClipboardError::NotAvailable);
  EXPECT_EQ(win::GetClipboardText(), u"");
  // A refused text leaves the clipboard open, so the second try needs no new OpenClipboard.
  raw->accept = true;
  EXPECT_TRUE(win::SetClipboardText(u"model"));
  EXPECT_EQ(raw->offered, u"model");
  win::CloseClipboard();
  win::Screen::Get().SetBackend(nullptr);
}

}  // namespace
