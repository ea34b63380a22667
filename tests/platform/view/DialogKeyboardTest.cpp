// The view library's controls in a dialog's keyboard interface: buttons and links are tab stops, Enter
// presses the focused one, Space a focused button, and the dialog starts on its default button.

#include "ViewFixture.h"
#include "view/LinkControl.h"
#include "view/SwitchButton.h"
#include "win/Dialog.h"
#include "win/Screen.h"

namespace view::test {
namespace {

// A dialog that records the commands and link clicks its controls send.
class KeyDialog : public win::Dialog {
 public:
  std::vector<int> commands;
  std::vector<std::u16string> links;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::Command) commands.push_back(m.CommandId());
    if (m.id == win::Msg::Notify && m.Notification()->code == win::Notification::Click)
      links.push_back(m.Link()->url);
    return m.id == win::Msg::Command && win::Handled(result, 0);
  }
};

void Press(win::Key key, std::u32string text = {}) {
  win::Screen::Get().Key(win::KeyEvent{key, 0, true, text});
  win::Screen::Get().Key(win::KeyEvent{key, 0, false, {}});
}

class DialogKeyboardTest : public ViewTest {
 protected:
  void AddButton(SwitchButton& button, int id, int y) {
    ASSERT_NE(button.CreateButton(dialog, &font, id), nullptr);
    button.Init(10, y, u"Button", gfx::Colour::FromGdi(0), gfx::Colour::FromGdi(0xFFFFFF),
                gfx::Colour::FromGdi(0x808080), gfx::Colour::FromGdi(0xFFFFFF));
  }

  KeyDialog dialog;
  gfx::Font font{16, gfx::FontWeight::Normal};
};

TEST_F(DialogKeyboardTest, ButtonsAndLinksAreTabStopsThatTheKeyboardPresses) {
  ASSERT_NE(dialog.CreateModeless(host), nullptr);
  SwitchButton cancel, ok;
  AddButton(cancel, 5001, 10);
  AddButton(ok, 5002, 50);
  LinkControl link;
  ASSERT_NE(link.Create(dialog, win::Rect{10, 90, 200, 20}, u"See <a href=\"https://help.example\">help</a>",
                        win::Style::Child | win::Style::Visible, 0, 5003),
            nullptr);
  LinkControl plain;  // no anchor: nothing to press, no tab stop
  ASSERT_NE(plain.Create(dialog, win::Rect{10, 120, 200, 20}, u"Plain text",
                         win::Style::Child | win::Style::Visible, 0, 5004),
            nullptr);
  dialog.SetDefaultButton(5002);
  dialog.ShowWindow(true);
  EXPECT_EQ(win::GetFocus(), ok.Handle()) << "the default button, when it is a tab stop";

  Press(win::Key::Tab);
  EXPECT_EQ(win::GetFocus(), link.Handle());
  Press(win::Key::Return, U"\r");
  EXPECT_EQ(dialog.links, std::vector<std::u16string>{u"https://help.example"});
  Press(win::Key::Space, U" ");
  EXPECT_EQ(dialog.links.size(), 2u);

  Press(win::Key::Tab);
  EXPECT_EQ(win::GetFocus(), cancel.Handle()) << "around, past the plain text";
  Press(win::Key::Return, U"\r");
  EXPECT_EQ(dialog.commands, std::vector<int>{5001}) << "the focused button, not the default one";
  Press(win::Key::Space, U" ");
  EXPECT_EQ(dialog.commands, (std::vector<int>{5001, 5001}));
  Press(win::Key::Tab);
  Press(win::Key::Return, U"\r");
  EXPECT_EQ(dialog.commands, (std::vector<int>{5001, 5001, 5002}));
}

}  // namespace
}  // namespace view::test
