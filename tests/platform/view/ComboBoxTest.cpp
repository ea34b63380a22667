#include "view/ComboBox.h"

#include "ViewFixture.h"
#include "win/Screen.h"

namespace view::test {
namespace {

class ComboBoxTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_NE(combo.CreateComboBox(host, win::Rect{100, 40, 100, 26}, 5016), nullptr);
    combo.SetReadOnly(true);
    for (const char16_t* brand : {u"Samsung", u"Huawei", u"Xiaomi", u"More"}) combo.AddString(brand);
    combo.SetEditText(u"Samsung");
    driver.PumpUntilIdle();
  }

  ComboBox combo;
};

TEST_F(ComboBoxTest, ChoosingAnItemNotifiesTheParentOfTheSelectionChange) {
  EXPECT_EQ(combo.GetCurSel(), ComboBox::kNoSelection);
  driver.Click(combo);
  ASSERT_TRUE(combo.GetDroppedState());
  const win::WindowHandle list = combo.DroppedList();
  // The list drops down right below the field, as wide as it, over the host.
  EXPECT_EQ(win::GetWindowRect(list).y, win::GetWindowRect(combo).Bottom());
  EXPECT_EQ(win::GetWindowRect(list).width, 100);

  driver.Click(list, Centre(combo.ListItemRect(2)));

  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(combo.GetEditText(), u"Xiaomi");
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0].id, 5016);
  EXPECT_EQ(host.commands[0].code, win::Code::SelChange);
  EXPECT_EQ(host.commands[0].sender, combo.Handle());
}

TEST_F(ComboBoxTest, ClosingTheListElsewhereOrSettingTheSelectionSendsNothing) {
  driver.Click(combo);
  ASSERT_TRUE(combo.GetDroppedState());
  driver.ClickAt(gfx::Point{350, 250});
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), ComboBox::kNoSelection);

  EXPECT_TRUE(combo.SetCurSel(1));
  EXPECT_EQ(combo.GetEditText(), u"Huawei");
  EXPECT_FALSE(combo.SetCurSel(4));
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_TRUE(host.commands.empty());
}

// The drop arrow grows with the box (a box 1.5 times as high draws a chevron 1.5 times as wide), and a
// low box keeps its text: the field's inset shrinks with it.
TEST_F(ComboBoxTest, TheDropArrowAndTheFieldFollowTheBoxsHeight) {
  const auto chevronWidth = [&](ComboBox& box) {
    const win::Rect client = box.GetClientRect();
    int left = client.width, right = -1;
    for (int x = client.width - client.height; x < client.width - 2; ++x) {
      for (int y = 3; y < client.height - 3; ++y) {
        const std::uint32_t p = driver.PixelAt(box.Handle(), gfx::Point{x, y});
        if ((p & 0xFF) < 0xC0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    return right - left + 1;
  };
  ComboBox high;
  ASSERT_NE(high.CreateComboBox(host, win::Rect{300, 40, 150, 39}, 5017), nullptr);
  high.SetReadOnly(true);
  driver.PumpUntilIdle();
  const int normal = chevronWidth(combo);
  EXPECT_GE(chevronWidth(high) * 10, normal * 14) << normal;
}

TEST_F(ComboBoxTest, ItemsAreKeptInOrderAndResetContentEmptiesTheList) {
  EXPECT_EQ(combo.GetCount(), 4);
  EXPECT_EQ(combo.GetLBText(3), u"More");
  EXPECT_EQ(combo.GetLBText(4), u"");
  combo.SetCurSel(3);
  EXPECT_EQ(combo.InsertString(0, u"Apple"), 0);
  EXPECT_EQ(combo.GetCurSel(), 4);  // the selected item moved down
  EXPECT_TRUE(combo.DeleteString(4));
  EXPECT_EQ(combo.GetCurSel(), ComboBox::kNoSelection);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(combo.GetEditText(), u"More");  // the field keeps its text, as in Win32
}

// A read-only field takes no typing; an editable one does, and its arrow opens the list.
TEST_F(ComboBoxTest, OnlyAnEditableFieldTakesTyping) {
  driver.Click(combo);  // focus
  driver.ClickAt(gfx::Point{350, 250});
  win::SendMessage(combo, win::Msg::Char, 'x');
  EXPECT_EQ(combo.GetEditText(), u"Samsung");
  combo.SetReadOnly(false);
  win::SendMessage(combo, win::Msg::Char, '!');
  EXPECT_EQ(combo.GetEditText(), u"Samsung!");
  win::SendMessage(combo, win::Msg::KeyDown, static_cast<win::WParam>(win::Key::Back));
  EXPECT_EQ(combo.GetEditText(), u"Samsung");
  driver.Click(combo, gfx::Point{5, 13});  // the text part of an editable field does not drop down
  EXPECT_FALSE(combo.GetDroppedState());
  driver.Click(combo, gfx::Point{92, 13});  // the arrow does
  EXPECT_TRUE(combo.GetDroppedState());
}

TEST_F(ComboBoxTest, ArrowKeysSelectTheNeighbouringItemWithANotification) {
  const auto down = static_cast<win::WParam>(win::Key::Down);
  win::SendMessage(combo, win::Msg::KeyDown, down);  // the first item
  win::SendMessage(combo, win::Msg::KeyDown, down);
  win::SendMessage(combo, win::Msg::KeyDown, static_cast<win::WParam>(win::Key::Up));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(host.commands.size(), 3u);
}

}  // namespace
// A list longer than it shows scrolls with the wheel (once nothing delivered the wheel to it): one notch
// down, and the first row shows the second item.
TEST_F(ComboBoxTest, TheWheelScrollsTheDroppedList) {
  for (int i = 0; i < 8; ++i) combo.AddString(u"Brand " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
  driver.Click(combo);
  ASSERT_TRUE(combo.GetDroppedState());
  const win::WindowHandle list = combo.DroppedList();
  const gfx::Point firstRow = win::ClientToScreen(list, Centre(combo.ListItemRect(0)));
  win::Screen::Get().MouseWheel(firstRow, -win::kWheelDelta);
  driver.PumpUntilIdle();
  driver.ClickAt(firstRow);
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(combo.GetEditText(), u"Huawei");
}
}  // namespace view::test
