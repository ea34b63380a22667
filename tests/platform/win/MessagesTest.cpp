/*
 * Checks how messages reach windows and what becomes of them when a handler declines, throws, or
 * its window is gone. A sent message runs the handler at once and hands back its result, while a
 * posted one waits until the run loop is run. In a test window, onMessage returns true to answer a
 * message itself and false to leave it to default processing; the window logs what it receives
 * either way, which Count and Received then read. Handles may outlive their windows, so several
 * tests keep one past the destruction and use it again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "win/ContainedFailure.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

// Program ids are offsets from Msg::User, which is 0x400: 0x400 + 100 is 1024 + 100 = 1124, or
// 0x464. Moving User would change the meaning of ids written as plain numbers.
constexpr win::MessageId kDeviceEvent = 0x464;
constexpr win::MessageId kRemoveEntry = 6000;

TEST(Messages, ProgramIdsKeepTheirValues) {
  EXPECT_EQ(Msg::User + 100, kDeviceEvent);
  EXPECT_GT(kRemoveEntry, Msg::User);
  EXPECT_LT(kRemoveEntry, Msg::Reflect);  // program ids never collide with reflected notifications
}

// A parent that leaves notifications to default processing: they come back to the control that sent
// them, which can then handle its own click or link.
TEST(Messages, UnhandledNotificationsAreReflectedToTheSendingChild) {
  UseVirtualTime();
  TestWindow parent, child, other;
  CreateTopLevel(parent, R(0, 0, 200, 100));
  CreateChild(child, parent, R(10, 10, 50, 20), 5012);
  CreateChild(other, parent, R(70, 10, 50, 20), 5013);

  // The parent has no onMessage, so the command falls to default processing, which sends it back
  // to the child with id, code and sender intact.
  win::NotifyParentCommand(child, win::Code::SelChange);
  ASSERT_EQ(child.Count(Msg::ReflectedCommand), 1);
  const win::Message reflected = child.Received(Msg::ReflectedCommand)[0];
  EXPECT_EQ(reflected.CommandId(), 5012);
  EXPECT_EQ(reflected.CommandCode(), win::Code::SelChange);
  EXPECT_EQ(reflected.Sender(), child.Handle());

  win::LinkNotify link;
  link.header.code = win::Notification::Click;
  link.url = u"https://example.com/b";
  link.linkIndex = 1;
  // Only the header is passed, yet Link() below gives back the url, so the header must be the one
  // inside a LinkNotify. The test sets just its code; the id 5012 and the sending window are
  // filled in on the way.
  win::SendNotify(child, link.header);
  ASSERT_EQ(child.Count(Msg::ReflectedNotify), 1);
  const win::LinkNotify* got = child.Received(Msg::ReflectedNotify)[0].Link();
  EXPECT_EQ(got->header.id, 5012);
  EXPECT_EQ(got->header.from, child.Handle());
  EXPECT_EQ(got->url, u"https://example.com/b");
  EXPECT_EQ(other.Count(Msg::ReflectedCommand) + other.Count(Msg::ReflectedNotify), 0);
  EXPECT_EQ(parent.Count(Msg::Command), 1);  // the parent saw it first
}

TEST(Messages, AHandledNotificationIsNotReflected) {
  UseVirtualTime();
  TestWindow parent, child;
  parent.onMessage = [](TestWindow&, const win::Message& m, win::Result& r) {
    // Handled is reached only when both tests hold; for other messages the expression is false and
    // default processing goes on.
    return m.id == Msg::Command && m.CommandId() == 6001 && win::Handled(r, 0);
  };
  CreateTopLevel(parent, R(0, 0, 200, 100));
  CreateChild(child, parent, R(10, 10, 50, 20), 6001);
  win::NotifyParentCommand(child, win::Code::Clicked);
  EXPECT_EQ(child.Count(Msg::ReflectedCommand), 0);
}

TEST(Messages, ControlColourRequestsGoToTheParentAndComeBackAdjusted) {
  UseVirtualTime();
  TestWindow parent, child;
  parent.onMessage = [](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id != Msg::CtlColorStatic) return false;
    // Colours() leads to the caller's own structure, so what the parent writes here is what the
    // child finds in its colours afterwards. The brush travels separately, as the message's
    // result.
    m.Colours()->mode = win::BackgroundMode::Transparent;
    // GDI colour values are 0x00BBGGRR, so 0x0000FF is pure red, not blue.
    m.Colours()->text = gfx::Colour::FromGdi(0x0000FF);
    return win::Handled(r, win::Brush::Hollow());
  };
  CreateTopLevel(parent, R(0, 0, 200, 100));
  CreateChild(child, parent, R(10, 10, 50, 20), 5009);
  win::ControlColours colours;
  const win::Brush* brush = win::RequestControlColours(child, Msg::CtlColorStatic, colours);
  ASSERT_NE(brush, nullptr);
  EXPECT_TRUE(brush->IsHollow());
  EXPECT_EQ(colours.mode, win::BackgroundMode::Transparent);
  EXPECT_EQ(colours.text, gfx::Colour::FromGdi(0x0000FF));
  EXPECT_EQ(parent.Received(Msg::CtlColorStatic)[0].AsWindow(), child.Handle());
}

TEST(Messages, AThrowingHandlerOrTaskEndsOnlyItselfAndTheLoopGoesOn) {
  TestWindow window;
  int served = 0;
  window.onMessage = [&](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id == Msg::User + 1) throw std::runtime_error("handler failed");
    if (m.id != Msg::User + 2) return false;
    ++served;
    return win::Handled(r, 7);
  };
  win::WindowHandle handle = CreateTopLevel(window, R(0, 0, 10, 10));
  // The exception does not reach the sender, who sees 0, the same answer a handler could give; a
  // caller that must tell them apart needs the failure listener.
  EXPECT_EQ(win::SendMessage(handle, Msg::User + 1), 0);
  EXPECT_EQ(win::SendMessage(handle, Msg::User + 2), 7);

  // The good message is queued behind a throwing message and a throwing task, so it is served only
  // if the loop survives both. Together with the earlier send that makes served 2.
  win::PostMessage(handle, Msg::User + 1);
  win::RunLoop::Get().PostTask([] { throw std::runtime_error("task failed"); });
  win::PostMessage(handle, Msg::User + 2);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(served, 2);
}

// Each contained failure is told to the program, which may not count a half-done message a success.
TEST(Messages, ContainedFailuresAreToldToTheListener) {
  std::vector<std::string> told;
  win::SetContainedFailureListener([&told](const std::string& what) { told.push_back(what); });
  TestWindow window;
  window.onMessage = [](TestWindow&, const win::Message& m, win::Result&) -> bool {
    if (m.id == Msg::User + 1) throw std::runtime_error("handler failed");
    // An int has no what(), so the report for this message, 0x400 + 2 = 0x402, ends after "failed"
    // with no reason added.
    if (m.id == Msg::User + 2) throw 42;
    return false;
  };
  win::WindowHandle handle = CreateTopLevel(window, R(0, 0, 10, 10));
  win::SendMessage(handle, Msg::User + 1);
  win::SendMessage(handle, Msg::User + 2);
  win::RunLoop::Get().PostTask([] { throw std::runtime_error("task failed"); });
  win::RunLoop::Get().RunUntilIdle();
  // The listener holds a reference to told and is shared by the process; left in place, it would
  // write to a dead vector on a later failure.
  win::SetContainedFailureListener({});
  EXPECT_EQ(told, (std::vector<std::string>{"window message 0x401 failed: handler failed",
                                            "window message 0x402 failed",
                                            "run loop: a task failed: task failed"}));
}

TEST(Messages, StaleHandlesResolveToNoWindow) {
  UseVirtualTime();
  // Declared outside the block so that the handle outlives the window, whose destructor ends it at
  // the closing brace.
  win::WindowHandle stale;
  {
    TestWindow window, child;
    stale = CreateTopLevel(window, R(0, 0, 100, 100));
    CreateChild(child, stale, R(0, 0, 10, 10), 7);
    ASSERT_TRUE(win::IsWindow(stale));
    win::PostMessage(stale, Msg::User, 0, 0);  // still queued when the window goes
  }
  EXPECT_FALSE(win::IsWindow(stale));
  EXPECT_EQ(win::FromHandle(stale), nullptr);
  EXPECT_EQ(win::SendMessage(stale, Msg::User, 0, 0), 0);
  EXPECT_TRUE(win::GetClientRect(stale).IsEmpty());
  EXPECT_FALSE(win::ShowWindow(stale, true));
  EXPECT_FALSE(win::MoveWindow(stale, R(0, 0, 5, 5)));
  EXPECT_FALSE(win::SetTimer(stale, 1, 100));
  EXPECT_FALSE(win::PostMessage(stale, Msg::User, 0, 0)) << "the caller keeps its payload";
  EXPECT_FALSE(win::PostMessage(nullptr, Msg::User, 0, 0));
  EXPECT_EQ(win::GetDlgItem(stale, 7), nullptr);
  EXPECT_EQ(win::GetBackingSurface(stale), nullptr);
  win::RunLoop::Get().RunUntilIdle();  // the queued message finds no window

  // A new window never gets the old handle back, even for the same object.
  TestWindow again;
  // A reused handle would let messages and calls meant for the old window reach the new one.
  for (int i = 0; i < 3; ++i) {
    win::WindowHandle fresh = CreateTopLevel(again, R(0, 0, 10, 10));
    EXPECT_NE(fresh, stale);
    again.DestroyWindow();
    EXPECT_FALSE(win::IsWindow(fresh));
  }
}

// The payload rule: a posted message that is delivered belongs to its handler; one dropped because its
// window went before delivery is released by the handler its poster registered, exactly once.
TEST(Messages, APostedPayloadIsReleasedWhenItsWindowGoesBeforeDelivery) {
  UseVirtualTime();
  TestWindow kept, going;
  CreateTopLevel(kept, R(0, 0, 10, 10));
  // Kept apart from the object, whose Handle() is null once destroyed; the post made after that
  // must name the dead window, not null.
  const win::WindowHandle goingHandle = CreateTopLevel(going, R(0, 0, 10, 10));
  std::vector<win::LParam> released;
  auto release = [&](const win::Message& m) { released.push_back(m.lParam); };
  ASSERT_TRUE(win::PostMessage(kept, Msg::User, 0, 1, release));
  ASSERT_TRUE(win::PostMessage(going, Msg::User, 0, 2, release));
  // Destroyed during the loop, before its message comes up: posts to it are refused from then on.
  kept.onMessage = [&](TestWindow&, const win::Message& m, win::Result&) {
    // Payload 1 is being delivered here and so belongs to this handler. Destroying the other
    // window drops 2, which is released. The post of 3 is refused, so it stays with its caller and
    // release is not called. That leaves exactly {2}.
    if (m.id == Msg::User) {
      going.DestroyWindow();
      EXPECT_FALSE(win::PostMessage(goingHandle, Msg::User, 0, 3, release));
    }
    return false;
  };
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(kept.Count(Msg::User), 1);
  EXPECT_EQ(released, std::vector<win::LParam>{2});
}

TEST(Messages, APostToAWindowBeingDestroyedIsRefused) {
  UseVirtualTime();
  TestWindow window;
  // Starts true so that the test also fails if Destroy never arrives.
  bool accepted = true;
  window.onMessage = [&](TestWindow& w, const win::Message& m, win::Result&) {
    if (m.id == Msg::Destroy) accepted = win::PostMessage(w.Handle(), Msg::User);
    return false;
  };
  CreateTopLevel(window, R(0, 0, 10, 10));
  window.DestroyWindow();
  EXPECT_FALSE(accepted);
}

TEST(Messages, DestroyGoesToOwnedWindowsAndChildrenAndTheObjectCanCreateAgain) {
  UseVirtualTime();
  TestWindow owner, child, popup;
  CreateTopLevel(owner, R(0, 0, 100, 100));
  CreateChild(child, owner, R(0, 0, 10, 10), 1);
  popup.Create(child, R(20, 20, 30, 30), u"", win::Style::Popup | win::Style::Visible);
  // As Win32: a child given as owner stands for its top-level window, and GetParent of an owned popup
  // answers its owner.
  EXPECT_EQ(win::GetOwner(popup), owner.Handle());
  EXPECT_EQ(win::GetParent(popup), owner.Handle());
  EXPECT_EQ(win::GetParent(child), owner.Handle());
  EXPECT_EQ(win::GetParent(owner), nullptr);
  EXPECT_TRUE(win::IsChild(owner, child));
  EXPECT_FALSE(win::IsChild(owner, popup));
  EXPECT_FALSE(win::IsChild(owner, owner));
  // The popup is owned by the top-level window and not a child of it, so this covers both ways a
  // window goes with another. The counts of 1 show that neither is told twice.
  owner.DestroyWindow();
  EXPECT_FALSE(child.IsWindow());
  EXPECT_FALSE(popup.IsWindow());
  EXPECT_EQ(child.Count(Msg::Destroy), 1);
  EXPECT_EQ(popup.Count(Msg::Destroy), 1);
  EXPECT_EQ(child.Handle(), nullptr);
  EXPECT_NE(CreateTopLevel(owner, R(0, 0, 10, 10)), nullptr);
}

TEST(Messages, SetWindowTextSendsSetTextWhoseDefaultKeepsTheTextAndRepaints) {
  UseVirtualTime();
  TestWindow window, refusing;
  std::vector<std::u16string> sent;  // the message's text lives only while it is handled
  window.onMessage = [&](TestWindow&, const win::Message& m, win::Result&) {
    if (m.id == Msg::SetText) sent.push_back(*m.PointerAs<const std::u16string>());
    return false;
  };
  CreateTopLevel(window, R(0, 0, 50, 50));
  // Lets the repaint due from creation finish, so that the update rectangle found later can come
  // only from the new text.
  win::RunLoop::Get().RunUntilIdle();
  ASSERT_FALSE(win::GetUpdateRect(window).has_value());
  EXPECT_TRUE(win::SetWindowText(window, u"new text"));
  EXPECT_EQ(sent, std::vector<std::u16string>{u"new text"});
  EXPECT_EQ(win::GetWindowText(window), u"new text");
  EXPECT_EQ(win::GetUpdateRect(window), R(0, 0, 50, 50));

  // A window that answers SetText itself with 0 keeps its text.
  refusing.onMessage = [](TestWindow&, const win::Message& m, win::Result& r) {
    return m.id == Msg::SetText && win::Handled(r, 0);
  };
  CreateTopLevel(refusing, R(0, 0, 50, 50));
  // The handler's 0 becomes the false returned here, and default processing, which would store the
  // text, is not reached. "top" is the text the window was created with.
  EXPECT_FALSE(win::SetWindowText(refusing, u"refused"));
  EXPECT_EQ(win::GetWindowText(refusing), u"top");
}

TEST(Messages, CreateCanBeRefusedAndSizeFollowsCreate) {
  UseVirtualTime();
  TestWindow refused, accepted;
  refused.onMessage = [](TestWindow&, const win::Message& m, win::Result& r) {
    // A result of -1 to Create refuses the window: the caller gets a null handle, but Destroy
    // still arrives once, so a handler can release there what it set up.
    return m.id == Msg::Create && win::Handled(r, -1);
  };
  EXPECT_EQ(CreateTopLevel(refused, R(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(refused.Count(Msg::Destroy), 1);

  CreateTopLevel(accepted, R(5, 6, 70, 80));
  // Stops the test before the log is indexed if fewer than two messages arrived.
  ASSERT_GE(accepted.log.size(), 2u);
  EXPECT_EQ(accepted.log[0].id, Msg::Create);
  EXPECT_EQ(accepted.log[1].id, Msg::Size);
  EXPECT_EQ(accepted.log[1].NewSize(), (gfx::Size{70, 80}));
}

TEST(Messages, GeometryOfChildrenAndMoveWithSize) {
  UseVirtualTime();
  TestWindow top, child, grandchild;
  CreateTopLevel(top, R(100, 50, 400, 300));
  CreateChild(child, top, R(10, 20, 200, 100), 1);
  CreateChild(grandchild, child, R(5, 5, 20, 10), 2);
  // Child positions are relative to the parent, so the offsets add up: 100 + 10 + 5 = 115 across
  // and 50 + 20 + 5 = 75 down. The point (1, 1) in the child becomes (111, 71) the same way.
  EXPECT_EQ(win::GetWindowRect(grandchild), R(115, 75, 20, 10));
  EXPECT_EQ(win::GetWindowRelativeRect(grandchild), R(5, 5, 20, 10));
  EXPECT_EQ(win::GetClientRect(child), R(0, 0, 200, 100));
  EXPECT_EQ(win::ClientToScreen(child, {1, 1}), (gfx::Point{111, 71}));
  EXPECT_EQ(win::FindDescendant(top, 2), grandchild.Handle());
  EXPECT_EQ(win::GetDlgItem(top, 2), nullptr);  // only direct children

  // Drops the messages of creation, which include a Size, so that the counts below cover the moves
  // alone.
  child.log.clear();
  // Changes position and width at once, from (10, 20) and 200 to (0, 0) and 150, and so sends one
  // Move and one Size.
  child.MoveWindow(R(0, 0, 150, 100));
  EXPECT_EQ(child.Count(Msg::Size), 1);
  EXPECT_EQ(child.Received(Msg::Size)[0].NewSize(), (gfx::Size{150, 100}));
  child.MoveWindow(R(3, 0, 150, 100));  // a move alone sends no size
  EXPECT_EQ(child.Count(Msg::Size), 1);
  EXPECT_EQ(child.Count(Msg::Move), 2);
}

TEST(Messages, CentringOnTheOwner) {
  UseVirtualTime();
  TestWindow owner, popup;
  CreateTopLevel(owner, R(100, 100, 801, 600));
  popup.Create(owner, R(0, 0, 300, 201), u"", win::Style::Popup);
  ASSERT_TRUE(win::CenterWindow(popup, owner));
  // The odd differences pin the rounding: 501 / 2 gives 250 and 399 / 2 gives 199, so the popup
  // lands at (350, 299) and keeps its size. It is also never shown, so centring does not depend on
  // being visible.
  EXPECT_EQ(win::GetWindowRect(popup), R(100 + (801 - 300) / 2, 100 + (600 - 201) / 2, 300, 201));
}

}  // namespace
