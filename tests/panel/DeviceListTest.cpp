// The device list as the host drives it: start-up, binding, selection, removal and the entry ids.

#include <gmock/gmock.h>

#include "PanelFixture.h"
#include "connect/ConnectWindow.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "win/RunLoop.h"

namespace tarvel::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kBindingButton = command::kBindingButton;
constexpr const char* kBindingDevice = command::kBindingDevice;
constexpr const char* kSwitchDevice = command::kSwitchDevice;
constexpr const char* kRemoveDevice = command::kRemoveDevice;

class DeviceListTest : public PanelFixture {
 protected:
  // The base fixture is set up before OpenPanel. The start-up commands are still recorded when a
  // test body begins, so a test that counts or lists what the host was sent calls host.ClearSent()
  // first.
  void SetUp() override {
    PanelFixture::SetUp();
    OpenPanel();
  }

  // Binds two devices ("Pixel" takes the "No Device" entry, "Galaxy" gets a second one).
  void BindTwo() {
    Bind(Device(u"serial-1", u"Pixel"));
    Bind(Device(u"serial-2", u"Galaxy"));
    // A failed ASSERT in a helper returns from the helper alone; the calling test still goes on.
    ASSERT_EQ(Panel().Entries().size(), 2u);
  }
};

TEST_F(DeviceListTest, StartUpShowsOneSelectedNoDeviceEntryAndTellsTheHost) {
  // The start-up records were sent during OpenPanel.
  ASSERT_EQ(Panel().Entries().size(), 1u);
  view::SwitchImageButton& entry = Entry(0);
  EXPECT_EQ(entry.Text(), u"No Device");
  // 5000 is the first entry id. Later entries count up from it to 6000, and 6001 belongs to the
  // Wi-Fi button.
  EXPECT_EQ(win::GetDlgCtrlID(entry.Handle()), 5000);
  EXPECT_EQ(Panel().CurrentEntry(), &entry);
  EXPECT_TRUE(entry.IsSelected());
  EXPECT_TRUE(win::IsWindowVisible(WindowOf(entry)));
  EXPECT_FALSE(Panel().BoundIdOf(&entry).has_value());

  // Only these two commands are compared, but their order counts: the host hears of the entry and
  // its window before it is told to switch to that window.
  EXPECT_THAT(SentOf({kBindingButton, kSwitchDevice}), ElementsAre(kBindingButton, kSwitchDevice));
  const SentCommand binding = host.SentNamed(kBindingButton).at(0);
  ASSERT_TRUE(binding.binding.has_value());
  EXPECT_EQ(binding.binding->entryButton, entry.Handle());
  EXPECT_EQ(binding.binding->connectWindow, WindowOf(entry));
  for (std::uint32_t word : binding.binding->reserved) EXPECT_EQ(word, 0u);
  for (std::uint32_t word : binding.binding->zero) EXPECT_EQ(word, 0u);

  const SentCommand switched = host.SentNamed(kSwitchDevice).at(0);
  EXPECT_EQ(switched.pointer, WindowOf(entry));
  // data names the window being switched away from. At start-up nothing was shown before, so it is
  // null; after a click on another entry it is the old entry's window.
  EXPECT_EQ(switched.data, nullptr);
}

TEST_F(DeviceListTest, FirstBindReusesTheNoDeviceEntrySecondAddsOneToTheRight) {
  // The address is kept so that the check after the bind proves the same entry object was
  // relabelled, not replaced by a new one with the same position.
  view::SwitchImageButton* first = &Entry(0);
  host.ClearSent();
  Bind(Device(u"serial-1", u"Pixel"));

  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(&Entry(0), first);
  EXPECT_EQ(first->Text(), u"Pixel");
  // kBindingButton goes with a newly made entry, kBindingDevice with a device being bound. Reusing
  // the waiting entry therefore sends only the second, while the next device, which needs a new
  // entry, causes one kBindingButton.
  EXPECT_EQ(host.CountSent(kBindingButton), 0u);
  ASSERT_EQ(host.CountSent(kBindingDevice), 1u);
  EXPECT_EQ(host.SentNamed(kBindingDevice)[0].window, first->Handle());
  EXPECT_EQ(host.SentNamed(kBindingDevice)[0].wideText, u"serial-1");

  host.ClearSent();
  Bind(Device(u"serial-2", u"Galaxy"));
  ASSERT_EQ(Panel().Entries().size(), 2u);
  view::SwitchImageButton& second = Entry(1);
  EXPECT_EQ(second.Text(), u"Galaxy");
  EXPECT_EQ(host.CountSent(kBindingButton), 1u);
  EXPECT_EQ(Panel().CurrentEntry(), first);  // the selection stays
  EXPECT_EQ(host.CountSent(kSwitchDevice), 0u);
  EXPECT_FALSE(win::IsWindowVisible(WindowOf(second)));

  const win::Rect a = win::GetWindowRelativeRect(first->Handle());
  const win::Rect b = win::GetWindowRelativeRect(second.Handle());
  // The first entry sits at 2, 3 and the next starts 4 past its right edge. At scale 1.5 the same
  // gap is expected as 6.
  EXPECT_EQ(a.x, 2);
  EXPECT_EQ(a.y, 3);
  EXPECT_EQ(b.x, a.Right() + 4);
  EXPECT_EQ(b.y, 3);
}

TEST_F(DeviceListTest, RebindingAKnownDeviceOnlyRenamesAndReportsAgain) {
  BindTwo();
  host.ClearSent();
  // The device id decides which entry is meant, not the name: serial-2 is already bound, so its
  // entry gets the new text and no second one is made.
  Bind(Device(u"serial-2", u"Galaxy S"));
  EXPECT_EQ(Panel().Entries().size(), 2u);
  EXPECT_EQ(Entry(1).Text(), u"Galaxy S");
  EXPECT_EQ(host.CountSent(kBindingButton), 0u);
  ASSERT_EQ(host.CountSent(kBindingDevice), 1u);
  EXPECT_EQ(host.SentNamed(kBindingDevice)[0].window, Entry(1).Handle());

  // Without a name the text stays.
  Bind(Device(u"serial-2"));
  EXPECT_EQ(Entry(1).Text(), u"Galaxy S");
}

TEST_F(DeviceListTest, TheDisplayNameIsTheFirstNonEmptyChoice) {
  struct Case {
    std::u16string first, second, third, shown;
  };
  // The last case has no name at all, so a newly bound entry shows "No Device" although it has a
  // device. An entry that already shows a name keeps it instead when its device comes again
  // without one.
  const Case cases[] = {{u"First", u"Second", u"Third", u"First"},
                        {u"", u"Second", u"Third", u"Second"},
                        {u"", u"", u"Third", u"Third"},
                        {u"", u"", u"", u"No Device"}};
  int serial = 0;
  for (const Case& c : cases) {
    // The ids run from id-a to id-d. They must differ, or a later case would only rename the entry
    // of an earlier one and the fallback for a new entry would go untested.
    HostDeviceInfo& info = Device(u"id-" + std::u16string(1, static_cast<char16_t>(u'a' + serial++)));
    info.SetFirstName(c.first).SetSecondName(c.second).SetThirdName(c.third);
    Bind(info);
    // The first case takes over the start entry and the other three are appended, so the entry
    // just bound is at the back and four remain at the end.
    EXPECT_EQ(Panel().Entries().back()->Text(), c.shown);
  }
  EXPECT_EQ(Panel().Entries().size(), 4u);
}

TEST_F(DeviceListTest, ClickingEntriesSwitchesTheShownConnectionWindow) {
  BindTwo();
  host.ClearSent();
  Click(Entry(0).Handle());  // the selected one
  // A click on the entry that is already selected must send nothing at all, not just no switch.
  EXPECT_TRUE(host.Sent().empty());

  Click(Entry(1).Handle());
  ASSERT_EQ(host.CountSent(kSwitchDevice), 1u);
  const SentCommand switched = host.SentNamed(kSwitchDevice)[0];
  EXPECT_EQ(switched.pointer, WindowOf(Entry(1)));
  EXPECT_EQ(switched.data, WindowOf(Entry(0)));
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(1));
  EXPECT_TRUE(Entry(1).IsSelected());
  EXPECT_FALSE(Entry(0).IsSelected());
  EXPECT_TRUE(win::IsWindowVisible(WindowOf(Entry(1))));
  EXPECT_FALSE(win::IsWindowVisible(WindowOf(Entry(0))));
}

TEST_F(DeviceListTest, RemovingTheSelectedOfTwoEntriesSelectsTheFirst) {
  BindTwo();
  Click(Entry(1).Handle());
  view::SwitchImageButton& removed = Entry(1);
  // The handles are read before the click because the removal destroys both windows. Afterwards
  // the reference to the removed entry must not be used; the saved handles serve to check that the
  // windows are gone.
  const win::WindowHandle removedButton = removed.Handle();
  const win::WindowHandle removedWindow = WindowOf(removed);
  const win::WindowHandle remaining = WindowOf(Entry(0));
  host.ClearSent();

  ClickDeleteMark(removed);

  // The first kRemoveDevice asks the host, with integer 1 and the button; the second reports the
  // removal and carries the connection window as data. Only then is the binding dropped and the
  // remaining entry's window shown.
  EXPECT_THAT(host.SentNames(),
              ElementsAre(kRemoveDevice, kRemoveDevice, command::kRemoveButtonConnectBinding, kSwitchDevice));
  const auto removes = host.SentNamed(kRemoveDevice);
  EXPECT_EQ(removes[0].integer, 1);
  EXPECT_EQ(removes[0].pointer, removedButton);
  EXPECT_EQ(removes[1].pointer, removedButton);
  EXPECT_EQ(removes[1].data, removedWindow);
  const SentCommand switched = host.SentNamed(kSwitchDevice)[0];
  EXPECT_EQ(switched.pointer, remaining);
  // The window shown before has been removed, so the switch has no old window to name.
  EXPECT_EQ(switched.data, nullptr);

  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(0));
  EXPECT_FALSE(win::IsWindow(removedButton));
  EXPECT_FALSE(win::IsWindow(removedWindow));
  EXPECT_EQ(Panel().ConnectionWindowOf(u"serial-2"), nullptr);
  EXPECT_NE(Panel().ConnectionWindowOf(u"serial-1"), nullptr);
}

TEST_F(DeviceListTest, RemovingTheLeftEntryShiftsTheOthersLeft) {
  BindTwo();
  Bind(Device(u"serial-3", u"Moto"));
  const int secondX = win::GetWindowRelativeRect(Entry(1).Handle()).x;
  ClickDeleteMark(Entry(0));
  ASSERT_EQ(Panel().Entries().size(), 2u);
  EXPECT_EQ(Entry(0).Text(), u"Galaxy");
  EXPECT_EQ(win::GetWindowRelativeRect(Entry(0).Handle()).x, 2);
  // secondX was Galaxy's place, but index 1 now holds Moto, so this is only a loose bound. The
  // next check fixes the exact place, 4 after Galaxy, which has itself moved to 2.
  EXPECT_LT(win::GetWindowRelativeRect(Entry(1).Handle()).x, secondX + 200);
  EXPECT_EQ(win::GetWindowRelativeRect(Entry(1).Handle()).x,
            win::GetWindowRelativeRect(Entry(0).Handle()).Right() + 4);
}

TEST_F(DeviceListTest, RemovingTheLastBoundEntryKeepsItAsNoDevice) {
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  Bind(pixel);
  view::SwitchImageButton* entry = &Entry(0);
  ConnectWindow* window = Panel().ConnectionWindowOfEntry(entry);
  // The window is taken off Home so that finding Home after the delete shows the removal reset it.
  // The records are cleared after this step, so nothing it sends is counted below.
  window->SetSection(Connecting);
  host.ClearSent();

  ClickDeleteMark(*entry);

  // The entry and its window stay, so there is neither a kRemoveButtonConnectBinding nor a
  // kSwitchDevice here. The device is disconnected and the window's section changed instead.
  EXPECT_THAT(host.SentNames(), ElementsAre(kRemoveDevice, kRemoveDevice, command::kDeviceDisconnect,
                                            command::kShowSection, command::kShowSection));
  const SentCommand disconnect = host.SentNamed(command::kDeviceDisconnect)[0];
  EXPECT_EQ(disconnect.integer, 1);
  EXPECT_EQ(disconnect.window, window->Handle());
  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(&Entry(0), entry);
  EXPECT_EQ(entry->Text(), u"No Device");
  EXPECT_EQ(window->Section(), Home);
  EXPECT_FALSE(Panel().BoundIdOf(entry).has_value());
  EXPECT_EQ(Panel().CurrentEntry(), entry);

  // A later device takes the entry from the pool again.
  host.ClearSent();
  Bind(Device(u"serial-9", u"Nokia"));
  EXPECT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(entry->Text(), u"Nokia");
  EXPECT_EQ(host.CountSent(kBindingButton), 0u);
}

TEST_F(DeviceListTest, TheHostCanRefuseARemoval) {
  BindTwo();
  // Answer 1 refuses the removal and 0 lets it go on. After a refusal only the question has been
  // sent; the second kRemoveDevice, the report, must not follow.
  host.SetRemoveDeviceAnswer(1);
  host.ClearSent();
  ClickDeleteMark(Entry(1));
  EXPECT_THAT(host.SentNames(), ElementsAre(kRemoveDevice));
  EXPECT_EQ(Panel().Entries().size(), 2u);
}

TEST_F(DeviceListTest, AnEntrySelectedByTheProgramIsNotAskedForAgainAfterARefusedDelete) {
  BindTwo();
  host.SetRemoveDeviceAnswer(1);
  ClickDeleteMark(Entry(1));  // refused; the button's last click stays a delete click
  host.SetRemoveDeviceAnswer(0);
  const win::WindowHandle galaxy = Entry(1).Handle();
  host.ClearSent();
  ClickDeleteMark(Entry(0));  // the selected one goes; the panel then selects Galaxy itself

  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(Entry(0).Handle(), galaxy);
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(0));
  // Both kRemoveDevice commands belong to Pixel. If selecting Galaxy were taken for another click
  // on its button, the delete click left over there would put a further question to the host, and
  // the list would be longer.
  EXPECT_THAT(host.SentNames(),
              ElementsAre(kRemoveDevice, kRemoveDevice, command::kRemoveButtonConnectBinding, kSwitchDevice));
}

TEST_F(DeviceListTest, DeletingTheUnboundEntryIsRejected) {
  host.ClearSent();
  ClickDeleteMark(Entry(0));
  // The host is asked first and does not refuse; the rejection comes after that, because the entry
  // has no device to remove.
  EXPECT_THAT(host.SentNames(), ElementsAre(kRemoveDevice, command::kRemoveButtonReject));
  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(Entry(0).Text(), u"No Device");
}

TEST_F(DeviceListTest, ARemovalForAnEntryAlreadyGoneIsRejected) {
  BindTwo();
  const win::WindowHandle gone = Entry(1).Handle();
  ClickDeleteMark(Entry(1));
  ASSERT_FALSE(win::IsWindow(gone));
  host.ClearSent();
  // Posting the message directly skips the button's question to the host, so only the rejection is
  // expected. The first parameter is the button's handle; the second is 1 if the entry was the
  // last one when the message was posted, otherwise 0.
  win::PostMessage(panelWindow, WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(gone), 0);
  Pump();
  EXPECT_THAT(host.SentNames(), ElementsAre(command::kRemoveButtonReject));
  EXPECT_EQ(Panel().Entries().size(), 1u);
}

TEST_F(DeviceListTest, TwoRemovalsAskedTogetherLeaveTheLastDeviceAsNoDevice) {
  BindTwo();
  // Two delete clicks answered before the loop turns: both removals were posted as "not the last".
  for (win::WindowHandle button : {Entry(0).Handle(), Entry(1).Handle()}) {
    // Both messages say 0, "not the last", but after the first has run only one entry is left. The
    // second must go by the list as it is then and relabel that entry; obeying the 0 would leave
    // the panel with no entry.
    win::PostMessage(panelWindow, WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(button), 0);
  }
  Pump();
  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(Entry(0).Text(), u"No Device");
  EXPECT_EQ(Panel().UnboundPool().size(), 1u);
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(0));
  EXPECT_TRUE(win::IsWindowVisible(WindowOf(Entry(0))));
}

TEST_F(DeviceListTest, AKnownDeviceKeepsItsEntryWhileAnUnboundOneWaits) {
  Bind(Device(u"serial-1", u"Pixel"));
  // The removal of the only device is posted as "the last"; a second device is bound before it runs.
  win::PostMessage(panelWindow, WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(Entry(0).Handle()), 1);
  // The loop has not turned yet, so Galaxy gets its own entry while Pixel's removal still waits.
  // Pump then runs it with the 1 it was posted with: Pixel's entry is kept as "No Device" and put
  // in the pool, although another entry exists.
  host.UpdateDeviceInfo(2, Device(u"serial-2", u"Galaxy"), nullptr);
  Pump();
  ASSERT_EQ(Panel().Entries().size(), 2u);
  ASSERT_EQ(Panel().UnboundPool().size(), 1u);
  EXPECT_EQ(Entry(0).Text(), u"No Device");
  // The relabelled entry is laid out with the one after it: no gap, no overlap.
  EXPECT_EQ(win::GetWindowRelativeRect(Entry(1).Handle()).x,
            win::GetWindowRelativeRect(Entry(0).Handle()).Right() + 4);

  host.ClearSent();
  // The pool holds an entry at this point, but a known id has to be looked up before the pool is
  // used. Otherwise serial-2 would move to the waiting entry and leave its own behind.
  Bind(Device(u"serial-2", u"Galaxy S24"));
  EXPECT_EQ(Entry(1).Text(), u"Galaxy S24");
  EXPECT_EQ(Entry(0).Text(), u"No Device");
  EXPECT_EQ(Panel().UnboundPool().size(), 1u);
  EXPECT_EQ(host.SentNamed(kBindingDevice).at(0).window, Entry(1).Handle());
  EXPECT_EQ(Panel().ConnectionWindowOf(u"serial-2"), Panel().ConnectionWindowOfEntry(&Entry(1)));
}

// Ids grow by one per new entry; a removed entry's id comes back only once 6000 has been given out.
TEST_F(DeviceListTest, EntryIdsGrowAndFreedOnesWaitUntilTheRangeIsUsedUp) {
  BindTwo();
  Bind(Device(u"serial-3", u"Moto"));
  ASSERT_EQ(win::GetDlgCtrlID(Entry(2).Handle()), 5002);
  ClickDeleteMark(Entry(1));  // frees 5001
  Bind(Device(u"serial-4", u"Sony"));
  EXPECT_EQ(win::GetDlgCtrlID(Panel().Entries().back()->Handle()), 5003);
  // 5000 to 5003 have been given out, so 5004 is next; the freed 5001 is passed over for now.
  EXPECT_EQ(nextEntryId, 5004);
}

// Longer names than the bar holds: names are shortened with "…", widest first, but not below their
// first ten characters; more entries than fit so overflow the bar (tests/panel/DeviceBarOverflowTest.cpp),
// and an entry out of view is hidden. The bar never runs under the Wi-Fi button.
TEST_F(DeviceListTest, ACrowdedBarShortensNamesAndNeverCoversTheWifiButton) {
  Bind(Device(u"serial-0", u"A phone with a rather long name 0"));
  // The width of the whole name in an uncrowded bar, the measure for both later checks: narrower
  // with four entries, equal again once the others are gone.
  const int alone = win::GetWindowRelativeRect(Entry(0).Handle()).width;
  // Read anew at each use, since a change of the panel's size can move the button.
  const auto wifiLeft = [&] { return win::GetWindowRelativeRect(Panel().WifiButton().Handle()).x; };
  // Returns how many entries are visible. Hidden ones are skipped, so each visible entry must
  // start 4 after the visible one before it, and the last must end at least 4 before the Wi-Fi
  // button. ASSERT cannot be used in here because the lambda returns a value.
  const auto checkBar = [&](const char* when) {
    SCOPED_TRACE(when);
    int shown = 0;
    const view::SwitchImageButton* previous = nullptr;
    for (std::size_t i = 0; i < Panel().Entries().size(); ++i) {
      const gfx::Rect r = win::GetWindowRelativeRect(Entry(i).Handle());
      if (!win::IsWindowVisible(Entry(i).Handle())) continue;
      ++shown;
      EXPECT_LE(r.Right(), wifiLeft() - 4) << i;
      if (previous != nullptr) {
        EXPECT_EQ(r.x, win::GetWindowRelativeRect(previous->Handle()).Right() + 4) << i;
      }
      previous = &Entry(i);
    }
    return shown;
  };

  for (int i = 1; i < 4; ++i) {
    const std::u16string digit(1, static_cast<char16_t>(u'0' + i));
    Bind(Device(u"serial-" + digit, u"A phone with a rather long name " + digit));
  }
  Pump();
  EXPECT_EQ(checkBar("four long names"), 4);
  EXPECT_FALSE(Panel().BarOverflows());
  EXPECT_LT(win::GetWindowRelativeRect(Entry(0).Handle()).width, alone);

  // Fifteen more devices, serial-xf to serial-xt, join the four: 19 entries with the indexes 0 to
  // 18. Fewer than 19 may be visible, and the last one, 18, must be hidden.
  for (int i = 5; i < 20; ++i) Bind(Device(u"serial-x" + std::u16string(1, static_cast<char16_t>(u'a' + i))));
  Pump();
  const int shownNarrow = checkBar("twenty entries");
  EXPECT_LT(shownNarrow, 19);
  EXPECT_TRUE(Panel().BarOverflows());
  EXPECT_FALSE(win::IsWindowVisible(Entry(18).Handle()));

  host.ChangeSize(2400, 700);  // a wider panel shows more of them
  Pump();
  EXPECT_GT(checkBar("wider"), shownNarrow);

  host.ChangeSize(1000, 700);
  // SendMessage returns only after the removal has run, so the count drops in each round without a
  // Pump. The loop stops at one because removing the last entry would relabel it, and taking
  // entries from the end leaves the first with its long name for the width check.
  while (Panel().Entries().size() > 1) {
    const win::WindowHandle last = Entry(Panel().Entries().size() - 1).Handle();
    win::SendMessage(panelWindow, WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(last), 0);
  }
  Pump();
  EXPECT_EQ(checkBar("one left"), 1);
  EXPECT_FALSE(Panel().BarOverflows());
  EXPECT_EQ(win::GetWindowRelativeRect(Entry(0).Handle()).width, alone);  // the whole name again
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

TEST_F(DeviceListTest, WhenEveryEntryIdIsInUseABindIsIgnoredAndIdsStayRouted) {
  // 1 001 entries: the start entry takes the first device, 1 000 more get the ids 5001 to 6000.
  for (int i = 0; i < EntryIdPool::kCount; ++i) {
    // The number is made as narrow text and widened character by character, which is right for
    // digits because they have the same codes in UTF-16.
    const std::string digits = std::to_string(i);
    HostDeviceInfo info;
    info.SetDeviceId(u"device-" + std::u16string(digits.begin(), digits.end()))
        .SetFirstName(u"P")
        .SetSecondName(u"")
        .SetThirdName(u"");
    host.UpdateDeviceInfo(2, info, nullptr);
  }
  ASSERT_EQ(Panel().Entries().size(), static_cast<std::size_t>(EntryIdPool::kCount));
  EXPECT_EQ(win::GetDlgCtrlID(Panel().Entries().back()->Handle()), 6000);
  // Once 6000 has been given out and no id is free, the next id is 0, which stands for none left.
  EXPECT_EQ(nextEntryId, 0);

  host.ClearSent();
  // The capture has to start before the refused bind; GetCapturedStderr ends it and returns the
  // text.
  testing::internal::CaptureStderr();
  host.UpdateDeviceInfo(2, Device(u"one-too-many", u"Extra"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "device page: the device one-too-many is not bound: all 1001 device entries are in use\n");
  EXPECT_EQ(Panel().Entries().size(), static_cast<std::size_t>(EntryIdPool::kCount));
  // A refused bind must leave no trace: no entry, no command to the host and no connection window.
  EXPECT_TRUE(host.Sent().empty());
  EXPECT_EQ(Panel().ConnectionWindowOf(u"one-too-many"), nullptr);

  // The last entry (id 6000) still selects; 6001 is still the Wi-Fi button's alone. (The entries run
  // far beyond the bar, so the commands come as the buttons would send them.)
  win::SendMessage(panelWindow, win::Msg::Command, win::PackCommand(6000, win::Code::Clicked),
                   reinterpret_cast<win::LParam>(Panel().Entries().back()->Handle()));
  EXPECT_EQ(Panel().CurrentEntry(), Panel().Entries().back());
  EXPECT_EQ(win::GetDlgItem(panelWindow, 6001), Panel().WifiButton().Handle());

  // Removals free ids for the next devices, lowest first, now that 6000 has been given out.
  for (int index : {20, 10}) {
    // Index 20 goes first so that index 10 still means the entry with id 5010. The ids are freed
    // as 5020, then 5010, yet 5010 is handed out next: the lowest free id wins, not the one freed
    // first.
    win::SendMessage(panelWindow, WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(Entry(index).Handle()), 0);
  }
  EXPECT_EQ(nextEntryId, 5010);
  host.UpdateDeviceInfo(2, Device(u"one-too-many", u"Extra"), nullptr);
  ASSERT_NE(Panel().ConnectionWindowOf(u"one-too-many"), nullptr);
  EXPECT_EQ(win::GetDlgCtrlID(Panel().Entries().back()->Handle()), 5010);
  // 5010 is taken again, which leaves 5020 as the only free id.
  EXPECT_EQ(nextEntryId, 5020);
}

}  // namespace
}  // namespace tarvel::test
