// The device bar with more phones than it holds: names shorten only down to their readable width, then
// the bar overflows as a tab strip does (two arrows left of the Wi-Fi button scroll it by one entry),
// the selected entry is scrolled into view, every entry has its whole name as a tooltip, and the bar
// is plain again once everything fits.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "gfx/Text.h"
#include "module/Commands.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

// Names of phones on a test bench; short ones, ones of exactly ten characters and long ones.
const std::u16string kNames[] = {u"Galaxy S23 Ultra", u"Pixel 8 Pro",       u"OnePlus 11",
                                 u"Moto G84",         u"Xperia 1 V",        u"Redmi Note 12 Pro+",
                                 u"Nokia G42",        u"Nothing Phone (2)", u"Galaxy A54 5G",
                                 u"Honor Magic5 Pro", u"Find X6",           u"Zenfone 10"};

std::u16string Digits(std::size_t n) {
  const std::string text = std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

class DeviceBarFixture : public PanelFixture {
 protected:
  static constexpr int kGap = 4;
  static constexpr int kArrowGap = 4;

  int S(int n) const { return static_cast<int>(static_cast<float>(n) * g_dpiScale); }
  const DevicePanel& P() const { return Panel(); }
  std::size_t Count() const { return P().Entries().size(); }
  bool Shown(const win::Window& w) const { return (win::GetStyle(w.Handle()) & win::Style::Visible) != 0; }
  bool Shown(std::size_t i) const { return Shown(Entry(i)); }
  win::Rect Place(const win::Window& w) const { return win::GetWindowRelativeRect(w.Handle()); }
  win::Rect Place(std::size_t i) const { return Place(Entry(i)); }

  // Phones first..last-1 bound, named from the bench list (each name unique by its number).
  void BindPhones(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      const std::u16string name =
          kNames[i % std::size(kNames)] + (i < std::size(kNames) ? u"" : u" #" + Digits(i));
      host.UpdateDeviceInfo(2, Device(u"serial-" + Digits(i), name), nullptr);
    }
    Pump();
  }

  // The least width an entry may have: its whole name, or its first ten characters and "…" (margins
  // 20, the 20-pixel phone, the 12-pixel mark and gaps of 6, all scaled).
  int ReadableWidth(const std::u16string& name) const {
    const gfx::Font& font = *const_cast<FakeHost&>(host).FontFor("font:gdiplus:16:bold");
    const std::u16string shown = name.size() <= 10 ? name : name.substr(0, 10) + u"\u2026";
    // "…" may be wider than what it stands for: then the whole name is no wider.
    return std::min(NaturalWidth(name),
                    2 * S(20) + S(20) + S(6) + gfx::MeasureText(shown, font).Ceil().width + S(6) + S(12));
  }
  int NaturalWidth(const std::u16string& name) const {
    const gfx::Font& font = *const_cast<FakeHost&>(host).FontFor("font:gdiplus:16:bold");
    return 2 * S(20) + S(20) + S(6) + gfx::MeasureText(name, font).Ceil().width + S(6) + S(12);
  }
  int WifiLeft() const { return Place(P().WifiButton()).x; }

  // What must hold after every change of the bar; `selectionInView` unless the arrows moved it away.
  // Returns the indices of the entries in view.
  std::vector<std::size_t> CheckBar(bool selectionInView = true) const {
    std::vector<std::size_t> inView;
    for (std::size_t i = 0; i < Count(); ++i)
      if (Shown(i)) inView.push_back(i);
    EXPECT_FALSE(inView.empty());
    if (inView.empty()) return inView;
    const bool overflow = P().BarOverflows();
    EXPECT_EQ(Shown(P().ScrollBackButton()), overflow);
    EXPECT_EQ(Shown(P().ScrollForwardButton()), overflow);
    // The entries end left of the arrows, which end left of the Wi-Fi button.
    const win::Rect back = Place(P().ScrollBackButton());
    const win::Rect forward = Place(P().ScrollForwardButton());
    const int limit = (overflow ? back.x : WifiLeft()) - S(kGap);
    if (overflow) {
      EXPECT_EQ(forward.x, back.Right() + S(kArrowGap));
      EXPECT_LE(forward.Right(), WifiLeft() - S(10));
      EXPECT_EQ(forward.height, Place(P().WifiButton()).height);
    }
    // One run of neighbours, the first at the bar's start, none shorter than its readable width.
    EXPECT_EQ(inView.front(), P().FirstEntryInView());
    EXPECT_EQ(inView.back() - inView.front() + 1, inView.size()) << "the entries in view are neighbours";
    EXPECT_EQ(Place(inView.front()).x, S(2));
    for (std::size_t k = 0; k < inView.size(); ++k) {
      const std::size_t i = inView[k];
      const win::Rect r = Place(i);
      EXPECT_LE(r.Right(), limit) << i;
      // Shortened only down to readable; while overflowing, every entry is just that wide.
      if (overflow) {
        EXPECT_EQ(r.width, ReadableWidth(Entry(i).Text())) << i;
      } else {
        EXPECT_GE(r.width, ReadableWidth(Entry(i).Text())) << i;
        EXPECT_LE(r.width, NaturalWidth(Entry(i).Text())) << i;
      }
      EXPECT_EQ(r.y, S(3)) << i;
      if (k > 0) {
        EXPECT_EQ(r.x, Place(inView[k - 1]).Right() + S(kGap)) << i;
      }
    }
    if (!overflow) {
      EXPECT_EQ(inView.size(), Count()) << "a plain bar shows every entry";
    } else {
      EXPECT_GE(Count(), 2u);
      // Overflowing only when the entries at their readable widths do not fit beside the Wi-Fi button.
      long long readable = -S(kGap);
      for (std::size_t i = 0; i < Count(); ++i) readable += ReadableWidth(Entry(i).Text()) + S(kGap);
      EXPECT_GT(readable, WifiLeft() - S(kGap) - S(2));
      // No room left after the last entry for the next one.
      if (inView.back() + 1 < Count()) {
        EXPECT_GT(Place(inView.back()).Right() + S(kGap) + ReadableWidth(Entry(inView.back() + 1).Text()),
                  limit);
      }
      EXPECT_EQ(win::IsWindowEnabled(P().ScrollBackButton().Handle()), inView.front() > 0);
      EXPECT_EQ(win::IsWindowEnabled(P().ScrollForwardButton().Handle()), inView.back() + 1 < Count());
    }
    if (selectionInView) {
      const auto& order = P().Entries();
      const std::size_t selected =
          static_cast<std::size_t>(std::find(order.begin(), order.end(), P().CurrentEntry()) - order.begin());
      EXPECT_TRUE(selected < Count() && Shown(selected))
          << "the selected entry " << selected << " is in view";
    }
    return inView;
  }

  // Presses the forward arrow until it is disabled, then the back arrow: each press moves the view by
  // one entry, and together the views show every entry.
  void WalkWithTheArrows() {
    std::set<std::size_t> seen;
    auto note = [&] {
      for (std::size_t i : CheckBar(false)) seen.insert(i);
    };
    note();
    if (!P().BarOverflows()) {
      EXPECT_EQ(seen.size(), Count());
      return;
    }
    const std::size_t start = P().FirstEntryInView();
    std::size_t presses = 0;
    while (win::IsWindowEnabled(P().ScrollForwardButton().Handle()) && presses <= Count()) {
      const std::size_t before = P().FirstEntryInView();
      Click(P().ScrollForwardButton().Handle());
      ++presses;
      EXPECT_EQ(P().FirstEntryInView(), before + 1);
      note();
    }
    EXPECT_TRUE(Shown(Count() - 1));
    while (win::IsWindowEnabled(P().ScrollBackButton().Handle()) && presses <= 2 * Count()) {
      const std::size_t before = P().FirstEntryInView();
      Click(P().ScrollBackButton().Handle());
      ++presses;
      EXPECT_EQ(P().FirstEntryInView(), before - 1);
      note();
    }
    EXPECT_EQ(P().FirstEntryInView(), 0u);
    EXPECT_EQ(seen.size(), Count()) << "every entry came into view (from " << start << ")";
  }

  // Scrolls forward until entry `i` is in view, then clicks it.
  void ScrollToAndClick(std::size_t i) {
    for (std::size_t n = 0;
         n < Count() && !Shown(i) && win::IsWindowEnabled(P().ScrollForwardButton().Handle()); ++n)
      Click(P().ScrollForwardButton().Handle());
    for (std::size_t n = 0; n < Count() && !Shown(i) && win::IsWindowEnabled(P().ScrollBackButton().Handle());
         ++n)
      Click(P().ScrollBackButton().Handle());
    ASSERT_TRUE(Shown(i));
    Click(Entry(i).Handle());
    ASSERT_EQ(P().CurrentEntry(), &Entry(i));
  }

  void ScrollToStart() {
    for (std::size_t n = 0; n < Count() && win::IsWindowEnabled(P().ScrollBackButton().Handle()); ++n)
      Click(P().ScrollBackButton().Handle());
  }

  void RemoveEntry(std::size_t i) {
    win::SendMessage(panelWindow, WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(Entry(i).Handle()), 0);
    Pump();
  }
};

// At scale 1 and 1.5, in the default 1120-wide frame and a narrower one: 1 to 20 phones bound one by
// one; after each, the bar holds its rules, and at 1, 6, 10 and 20 phones the arrows reach every entry.
struct BarCase {
  float scale;
  int width;
};

class DeviceBarTableTest : public DeviceBarFixture, public testing::WithParamInterface<BarCase> {};

TEST_P(DeviceBarTableTest, EveryPhoneIsReachableAndNoNameIsShorterThanReadable) {
  host.SetDpiScale(GetParam().scale);
  // The frame as wide as the panel, so that the arrows can be clicked at their place.
  win::Screen::Get().SetSize(gfx::Size{1800, 900});
  frame.MoveWindow(win::Rect{0, 0, GetParam().width, 700});
  OpenPanel();
  host.ChangeSize(GetParam().width, 700);
  Pump();
  bool overflowed = false;
  for (std::size_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(testing::Message() << n << " phones");
    BindPhones(n - 1, n);
    ASSERT_EQ(Count(), n);
    CheckBar();
    overflowed = overflowed || P().BarOverflows();
    if (n == 1 || n == 6 || n == 10 || n == 20) WalkWithTheArrows();
  }
  EXPECT_TRUE(overflowed);

  // The last phone, selected after scrolling to it, stays in view; removing phones brings the bar
  // back to plain once everything fits, with the selection still in view.
  ScrollToAndClick(19);
  CheckBar();
  while (Count() > 2) {
    SCOPED_TRACE(testing::Message() << Count() << " phones left");
    RemoveEntry(Count() > 12 ? 0 : Count() - 1);
    CheckBar();
  }
  EXPECT_FALSE(P().BarOverflows());
}

INSTANTIATE_TEST_SUITE_P(ScalesAndWidths, DeviceBarTableTest,
                         testing::Values(BarCase{1.0f, 1120}, BarCase{1.0f, 800}, BarCase{1.5f, 1120 * 3 / 2},
                                         BarCase{1.5f, 800 * 3 / 2}),
                         [](const testing::TestParamInfo<BarCase>& bar) {
                           return "Scale" + std::to_string(static_cast<int>(bar.param.scale * 10)) + "Width" +
                                  std::to_string(bar.param.width);
                         });

class DeviceBarTest : public DeviceBarFixture {};

// The selected entry comes into view on a click, a program's selection after a removal, a bind, a
// rename and a resize; only the arrows move the view away from it.
TEST_F(DeviceBarTest, TheSelectedEntryIsScrolledIntoView) {
  OpenPanel();
  BindPhones(0, 12);
  ASSERT_TRUE(P().BarOverflows());
  ScrollToAndClick(11);
  EXPECT_EQ(host.Sent().back().name, command::kSwitchDevice);
  CheckBar();

  // Scrolled away by the arrows: a bind of a new phone brings the selection back.
  ScrollToStart();
  EXPECT_FALSE(Shown(11));
  BindPhones(12, 13);
  CheckBar();
  EXPECT_TRUE(Shown(11));

  // A rename that widens an entry before it, and a narrower frame, keep it in view.
  ScrollToStart();
  Rename(Device(u"serial-10", u"").SetRenameName(u"A much longer name than the others"), Entry(10).Handle());
  CheckBar();
  host.ChangeSize(700, 700);
  Pump();
  CheckBar();
  host.ChangeSize(1000, 700);
  Pump();

  // Removing the selected entry selects the first, which scrolls into view; "SWITCH_DEVICE" names the
  // first entry's connection window.
  RemoveEntry(11);
  EXPECT_EQ(P().CurrentEntry(), &Entry(0));
  EXPECT_EQ(P().FirstEntryInView(), 0u);
  EXPECT_EQ(host.Sent().back().name, command::kSwitchDevice);
  EXPECT_EQ(host.Sent().back().pointer, static_cast<void*>(WindowOf(Entry(0))));
  CheckBar();

  // A removal while scrolled to the end keeps the bar full up to its right end.
  ScrollToAndClick(Count() - 1);
  RemoveEntry(Count() - 2);
  CheckBar();
  EXPECT_FALSE(win::IsWindowEnabled(P().ScrollForwardButton().Handle()));

  // A frame with room for less than one readable entry beside the arrows: the selected entry alone
  // stays in view, as wide as the room, still left of the arrows.
  host.ChangeSize(420, 700);
  Pump();
  const std::size_t last = Count() - 1;
  ASSERT_TRUE(Shown(last));
  EXPECT_EQ(P().FirstEntryInView(), last);
  EXPECT_EQ(Place(last).x, S(2));
  EXPECT_EQ(Place(last).Right(), Place(P().ScrollBackButton()).x - S(kGap));
  EXPECT_LT(Place(last).width, ReadableWidth(Entry(last).Text()));
  EXPECT_TRUE(win::IsWindowEnabled(P().ScrollBackButton().Handle()));
  EXPECT_FALSE(win::IsWindowEnabled(P().ScrollForwardButton().Handle()));
}

// The arrows are tab stops; the focused one answers Enter and Space, and at its end it hands the focus
// to the other arrow.
TEST_F(DeviceBarTest, TheArrowsAnswerEnterAndSpace) {
  OpenPanel();
  BindPhones(0, 10);
  ASSERT_TRUE(P().BarOverflows());
  const win::WindowHandle back = P().ScrollBackButton().Handle();
  const win::WindowHandle forward = P().ScrollForwardButton().Handle();
  EXPECT_NE(win::GetStyle(back) & win::Style::TabStop, 0u);
  EXPECT_NE(win::GetStyle(forward) & win::Style::TabStop, 0u);
  EXPECT_EQ(win::GetDlgCtrlID(back), DevicePanel::kScrollBackId);
  EXPECT_EQ(win::GetDlgCtrlID(forward), DevicePanel::kScrollForwardId);

  auto press = [&](win::Key key) {
    win::Screen::Get().Key(win::KeyEvent{key, 0, true, {}});
    win::Screen::Get().Key(win::KeyEvent{key, 0, false, {}});
    Pump();
  };
  win::SetFocus(forward);
  press(win::Key::Return);
  EXPECT_EQ(P().FirstEntryInView(), 1u);
  press(win::Key::Space);
  EXPECT_EQ(P().FirstEntryInView(), 2u);
  for (std::size_t n = 0; n < Count() && win::GetFocus() == forward; ++n) press(win::Key::Space);
  EXPECT_FALSE(win::IsWindowEnabled(forward));
  EXPECT_EQ(win::GetFocus(), back);
  EXPECT_TRUE(Shown(Count() - 1));
  const std::size_t end = P().FirstEntryInView();
  press(win::Key::Return);
  EXPECT_EQ(P().FirstEntryInView(), end - 1);
  CheckBar(false);

  // A click on an arrow gives it the focus.
  win::SetFocus(panelWindow);
  Click(back);
  EXPECT_EQ(win::GetFocus(), back);
  EXPECT_EQ(P().FirstEntryInView(), end - 2);

  // Back to a plain bar: the arrows hide and the focus leaves them.
  while (Count() > 3) RemoveEntry(Count() - 1);
  EXPECT_FALSE(P().BarOverflows());
  EXPECT_NE(win::GetFocus(), forward);
  EXPECT_NE(win::GetFocus(), back);
}

// Every entry shows its whole name as a tooltip, shortened or not; a rename changes it.
TEST_F(DeviceBarTest, EveryEntryShowsItsWholeNameAsATooltip) {
  OpenPanel();
  BindPhones(0, 6);
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Shown(i));
    driver.MoveTo(Entry(i).Handle());
    driver.Advance(view::Tooltip::kInitialDelayMs);
    EXPECT_EQ(P().EntryTips().ShownText(), kNames[i]);
    driver.MoveTo(win::Point{500, 500});
    driver.Advance(200);
  }
  Rename(Device(u"serial-2", u"").SetRenameName(u"Anna's OnePlus"), Entry(2).Handle());
  driver.MoveTo(Entry(2).Handle());
  driver.Advance(view::Tooltip::kInitialDelayMs);
  EXPECT_EQ(P().EntryTips().ShownText(), u"Anna's OnePlus");
}

// What a host may name a phone: characters beyond the Basic Multilingual Plane count one each (a
// surrogate pair is never split), a name of ten characters or fewer is never shortened, and the
// "No Device" text stays whole.
TEST_F(DeviceBarTest, ReadableWidthsCountCharactersNotCodeUnits) {
  OpenPanel();
  const std::u16string phone = u"\U0001F4F1";  // one character, two code units
  std::u16string twelve;
  for (int i = 0; i < 12; ++i) twelve += phone;
  Bind(Device(u"serial-emoji", twelve));
  Bind(Device(u"serial-ten", u"Zenfone 10"));
  host.UpdateDeviceInfo(2, Device(u"serial-none"), nullptr);
  BindPhones(3, 12);
  ASSERT_TRUE(P().BarOverflows());
  const gfx::Font& font = *host.FontFor("font:gdiplus:16:bold");
  std::u16string ten;
  for (int i = 0; i < 10; ++i) ten += phone;
  const int shortened =
      2 * S(20) + S(20) + S(6) + gfx::MeasureText(ten + u"\u2026", font).Ceil().width + S(6) + S(12);
  EXPECT_EQ(Place(0).width, std::min(shortened, NaturalWidth(twelve)));
  EXPECT_EQ(Place(1).width, NaturalWidth(u"Zenfone 10"));
  EXPECT_EQ(Place(2).width, NaturalWidth(u"No Device"));
  EXPECT_EQ(P().EntryTips().GetToolText(Entry(0).Handle()), twelve);
}

// 800 phones: the bar shows a handful, and the forward arrow, pressed by key, reaches the last one.
TEST_F(DeviceBarTest, EightHundredPhonesAreAllReachable) {
  OpenPanel();
  BindPhones(0, 800);
  ASSERT_EQ(Count(), 800u);
  const std::size_t shown = CheckBar().size();
  EXPECT_GE(shown, 3u);
  win::SetFocus(P().ScrollForwardButton().Handle());
  std::size_t presses = 0;
  while (win::IsWindowEnabled(P().ScrollForwardButton().Handle()) && presses < 800) {
    win::Screen::Get().Key(win::KeyEvent{win::Key::Return, 0, true, {}});
    ++presses;
  }
  Pump();
  EXPECT_EQ(P().FirstEntryInView(), presses);  // one entry a press
  EXPECT_GE(presses, 800 - shown);
  EXPECT_TRUE(Shown(799));
  Click(Entry(799).Handle());
  EXPECT_EQ(P().CurrentEntry(), &Entry(799));
  CheckBar();
}

}  // namespace
}  // namespace tarvel::test
