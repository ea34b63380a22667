// Keys in the window system's own codes, focus messages, and the keyboard interface of dialogs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestWindow.h"

using namespace wintest;
namespace Msg = win::Msg;
using win::Key;

namespace {

win::Screen& S() { return win::Screen::Get(); }

void Press(Key key, unsigned modifiers = 0, std::u32string text = {}) {
  S().Key(win::KeyEvent{key, modifiers, true, text});
  S().Key(win::KeyEvent{key, modifiers, false, {}});
}

TEST(Keyboard, KeysCarryTheirCodeModifiersAndTypedCharacters) {
  UseVirtualTime();
  TestWindow window;
  CreateTopLevel(window, R(0, 0, 100, 100));
  win::SetFocus(window);
  Press(win::LetterKey('e'), win::Modifier::Shift, U"\u00c9");
  Press(Key::Down);
  const auto downs = window.Received(Msg::KeyDown);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].KeyCode(), win::LetterKey('E'));
  EXPECT_EQ(downs[0].KeyModifiers(), win::Modifier::Shift);
  EXPECT_EQ(downs[1].KeyCode(), Key::Down);
  ASSERT_EQ(window.Count(Msg::Char), 1);
  EXPECT_EQ(window.Received(Msg::Char)[0].wParam, 0xC9u);
  EXPECT_EQ(window.Count(Msg::KeyUp), 2);
}

TEST(Focus, TheWindowLosingItHearsKillFocusAndTheOneTakingItSetFocus) {
  UseVirtualTime();
  TestWindow top, a, b;
  CreateTopLevel(top, R(0, 0, 100, 100));
  CreateChild(a, top, R(0, 0, 10, 10), 1);
  CreateChild(b, top, R(20, 0, 10, 10), 2);
  EXPECT_EQ(win::SetFocus(a), nullptr);
  EXPECT_EQ(win::SetFocus(b), a.Handle());
  ASSERT_EQ(a.Count(Msg::KillFocus), 1);
  EXPECT_EQ(a.Received(Msg::KillFocus)[0].wParam, reinterpret_cast<win::WParam>(b.Handle()));
  ASSERT_EQ(b.Count(Msg::SetFocus), 1);
  EXPECT_EQ(b.Received(Msg::SetFocus)[0].wParam, reinterpret_cast<win::WParam>(a.Handle()));
  b.ShowWindow(false);  // a hidden window loses the focus
  EXPECT_EQ(win::GetFocus(), nullptr);
  EXPECT_EQ(b.Count(Msg::KillFocus), 1);
}

// A modal dialog with three tab stops (one disabled, the last its default button), and a control
// without a tab stop: it starts on the default button, Tab and Shift+Tab move among the enabled tab
// stops, Enter presses the default button, Esc closes the dialog as its close button would, and the
// focus goes back where it was.
TEST(DialogKeys, TabEnterAndEscInAModalDialogAndTheFocusComesBack) {
  UseVirtualTime();
  TestWindow owner, ownerChild;
  CreateTopLevel(owner, R(0, 0, 800, 600));
  CreateChild(ownerChild, owner, R(0, 0, 10, 10), 1);
  win::SetFocus(ownerChild);

  TestDialog dialog;
  TestWindow first, disabled, plain, last;
  std::vector<int> commands;
  dialog.onMessage = [&](TestDialog& d, const win::Message& m, win::Result& r) {
    if (m.id == Msg::InitDialog) {
      const std::uint32_t stop = win::Style::StandardChild | win::Style::Visible | win::Style::TabStop;
      first.Create(d, R(10, 10, 50, 20), u"", stop, 0, 11);
      disabled.Create(d, R(10, 40, 50, 20), u"", stop | win::Style::Disabled, 0, 12);
      CreateChild(plain, d, R(10, 70, 50, 20), 13);
      last.Create(d, R(10, 100, 50, 20), u"", stop, 0, 14);
      d.SetDefaultButton(14);
      return win::Handled(r, 1);
    }
    if (m.id == Msg::Command) commands.push_back(m.CommandId());
    return false;
  };
  win::RunLoop::Get().PostIdleTask([&] {
    EXPECT_EQ(win::GetFocus(), last.Handle()) << "a shown dialog focuses its default button, a tab stop";
    Press(Key::Tab);
    EXPECT_EQ(win::GetFocus(), first.Handle()) << "Tab wraps around";
    Press(Key::Tab);
    EXPECT_EQ(win::GetFocus(), last.Handle());
    Press(Key::Tab, win::Modifier::Shift);
    EXPECT_EQ(win::GetFocus(), first.Handle());
    Press(Key::Return, 0, U"\r");
    EXPECT_EQ(commands, std::vector<int>{14}) << "the default button (the focus is no push button)";
    EXPECT_EQ(first.Count(Msg::Char), 0) << "the dialog took the key";
    Press(Key::Escape);
  });
  EXPECT_EQ(dialog.RunModal(owner), 2);
  EXPECT_EQ(win::GetFocus(), ownerChild.Handle());
}

// A control that wants every key (a dropped list) gets Esc itself; a modeless dialog takes the focus
// when shown and gives it back when hidden.
TEST(DialogKeys, AControlWantingAllKeysKeepsEscAndModelessDialogsHandTheFocusBack) {
  UseVirtualTime();
  TestWindow owner;
  CreateTopLevel(owner, R(0, 0, 800, 600));
  win::SetFocus(owner);
  TestDialog dialog;
  TestWindow list;
  list.onMessage = [](TestWindow&, const win::Message& m, win::Result& r) {
    return m.id == Msg::GetDlgCode && win::Handled(r, win::DlgCode::WantAllKeys);
  };
  dialog.CreateModeless(owner);
  list.Create(dialog, R(0, 0, 50, 50), u"",
              win::Style::StandardChild | win::Style::Visible | win::Style::TabStop);
  dialog.ShowWindow(true);
  EXPECT_EQ(win::GetFocus(), list.Handle());
  Press(Key::Escape);
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_EQ(list.Received(Msg::KeyDown).at(0).KeyCode(), Key::Escape);
  win::SetFocus(dialog);
  Press(Key::Escape);  // Close: a modeless dialog hides with 2
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.DialogResult(), 2);
  EXPECT_EQ(win::GetFocus(), owner.Handle());
}

// The ways a focused control goes while its dialog stays: each leaves no focused window.
struct FocusLoss {
  const char* name;
  std::function<void(TestWindow&)> take;
};
const FocusLoss kFocusLosses[] = {
    {"destroyed", [](TestWindow& w) { w.DestroyWindow(); }},
    {"disabled", [](TestWindow& w) { w.EnableWindow(false); }},
    {"hidden", [](TestWindow& w) { w.ShowWindow(false); }},
};

// With no focused window, keys go to the top-most enabled dialog: Enter presses its default button,
// Tab focuses its first tab stop, Esc closes it (once every key was dropped and the modal dialog could
// no longer be closed from the keyboard).
TEST(DialogKeys, AfterItsFocusedControlGoesADialogStillAnswersEnterTabAndEsc) {
  for (const FocusLoss& loss : kFocusLosses) {
    SCOPED_TRACE(loss.name);
    UseVirtualTime();
    TestWindow owner;
    CreateTopLevel(owner, R(0, 0, 800, 600));
    TestDialog dialog;
    TestWindow first, second, ok;
    std::vector<int> commands;
    dialog.onMessage = [&](TestDialog& d, const win::Message& m, win::Result& r) {
      if (m.id == Msg::InitDialog) {
        const std::uint32_t stop = win::Style::StandardChild | win::Style::Visible | win::Style::TabStop;
        first.Create(d, R(10, 10, 50, 20), u"", stop, 0, 11);
        second.Create(d, R(10, 40, 50, 20), u"", stop, 0, 12);
        CreateChild(ok, d, R(10, 70, 50, 20), 14);
        d.SetDefaultButton(14);
        return win::Handled(r, 1);
      }
      if (m.id == Msg::Command) commands.push_back(m.CommandId());
      return false;
    };
    win::RunLoop::Get().PostIdleTask([&] {
      ASSERT_EQ(win::GetFocus(), first.Handle());
      loss.take(first);
      EXPECT_EQ(win::GetFocus(), nullptr);
      Press(Key::Return, 0, U"\r");
      EXPECT_EQ(commands, std::vector<int>{14});
      Press(Key::Tab);
      EXPECT_EQ(win::GetFocus(), second.Handle()) << "the first tab stop that is left";
      loss.take(second);
      Press(Key::Tab, win::Modifier::Shift);
      EXPECT_EQ(win::GetFocus(), nullptr) << "no tab stop left";
      Press(Key::Escape);
      if (dialog.IsRunningModal()) dialog.EndDialog(-9);  // Esc was dropped: end it, and fail below
    });
    EXPECT_EQ(dialog.RunModal(owner), 2);
  }
}

// Keys no dialog takes are dropped while nothing has the focus; a plain window is never "the dialog".
TEST(DialogKeys, WithoutAFocusOrADialogKeysAreDropped) {
  UseVirtualTime();
  TestWindow window;
  CreateTopLevel(window, R(0, 0, 100, 100));
  Press(Key::Escape);
  Press(win::LetterKey('a'), 0, U"a");
  EXPECT_TRUE(window.IsWindow());
  EXPECT_EQ(window.Count(Msg::KeyDown) + window.Count(Msg::Char) + window.Count(Msg::Close), 0);
}

// The orders a caller may use around a modeless dialog (MessageDialog::Show disables the owner before
// it shows the dialog); in each the focus comes back to the owner's control that had it, and keys
// reach it again.
struct ModelessOrder {
  const char* name;
  bool disableOwnerFirst;
  bool focusInInitDialog;
  bool destroy;  // instead of hiding
};
const ModelessOrder kModelessOrders[] = {
    {"shown, hidden", false, false, false},
    {"owner disabled, shown, hidden, owner enabled", true, false, false},
    {"shown, destroyed", false, false, true},
    {"owner disabled, shown, destroyed, owner enabled", true, false, true},
    {"focus set in InitDialog, shown, hidden", false, true, false},
    {"owner disabled, focus set in InitDialog, shown, destroyed", true, true, true},
};

TEST(Focus, ComesBackAfterAModelessDialogInEveryOrder) {
  for (const ModelessOrder& order : kModelessOrders) {
    SCOPED_TRACE(order.name);
    UseVirtualTime();
    TestWindow owner, field;
    CreateTopLevel(owner, R(0, 0, 800, 600));
    CreateChild(field, owner, R(0, 0, 50, 20), 1);
    win::SetFocus(field);
    TestDialog dialog;
    TestWindow control;
    dialog.onMessage = [&](TestDialog& d, const win::Message& m, win::Result& r) {
      if (m.id != Msg::InitDialog) return false;
      control.Create(d, R(10, 10, 50, 20), u"",
                     win::Style::StandardChild | win::Style::Visible | win::Style::TabStop, 0, 11);
      if (order.focusInInitDialog) win::SetFocus(control);
      return win::Handled(r, 1);
    };
    if (order.disableOwnerFirst) owner.EnableWindow(false);
    dialog.CreateModeless(owner);
    dialog.ShowWindow(true);
    EXPECT_EQ(win::GetFocus(), control.Handle());
    if (order.destroy) {
      dialog.DestroyWindow();
    } else {
      dialog.ShowWindow(false);
    }
    if (order.disableOwnerFirst) owner.EnableWindow(true);
    EXPECT_EQ(win::GetFocus(), field.Handle());
    Press(win::LetterKey('a'), 0, U"a");
    EXPECT_EQ(field.Count(Msg::Char), 1);
  }
}

// Where the focus would go back to is gone: it stays nothing rather than going to a stale window.
TEST(Focus, DoesNotGoBackToAWindowThatWentMeanwhile) {
  UseVirtualTime();
  TestWindow owner;
  CreateTopLevel(owner, R(0, 0, 800, 600));
  auto field = std::make_unique<TestWindow>();
  CreateChild(*field, owner, R(0, 0, 50, 20), 1);
  win::SetFocus(*field);
  TestDialog dialog;
  dialog.CreateModeless(owner);
  dialog.ShowWindow(true);
  EXPECT_EQ(win::GetFocus(), dialog.Handle());
  field.reset();
  dialog.ShowWindow(false);
  EXPECT_EQ(win::GetFocus(), nullptr);
}

}  // namespace
