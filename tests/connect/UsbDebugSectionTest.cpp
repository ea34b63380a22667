// The USB-debugging guide, the connecting texts and the authorisation view of the connection window,
// with a catalogue over settings and screenshots of the test's own.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>

#include "CatalogueObserver.h"
#include "ConnectFixture.h"
#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "connect/AppTip.h"
#include "connect/ConnectLayout.h"
#include "connect/SolutionRequests.h"
#include "connect/UsbDebugLayout.h"
#include "connect/UsbDebugSolutions.h"
#include "controls/DebugSwitchButton.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"
#include "i18n/Translations.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "module/ZEVObserver.h"
#include "platform/basic/TempFolder.h"
#include "support/TestAssets.h"
#include "view/ComboBox.h"

namespace tarvel::test {
namespace {

// Screenshot colours: the wide pictures change colour at a known column, so a source cut shows.
constexpr std::uint32_t kWide1Left = 0xFFCC0000, kWide1Right = 0xFF00AA00;  // at x = 150
constexpr std::uint32_t kWide2Left = 0xFF0000CC, kWide2Right = 0xFFAAAA00;  // at x = 450
constexpr std::uint32_t kFit1 = 0xFF555555, kFit2 = 0xFF777777;

constexpr const char* kSettings = R"({
  "brand": {
    "Wide": {"logo": "", "debug": {"wide": "", "nameless": "", "single": ""}},
    "Fit": {"logo": "", "debug": {"fit": "", "broken": ""}},
    "Empty": {"logo": "", "debug": {}},
    "More": {"logo": "", "debug": {"fit": ""}}
  },
  "debug": {
    "wide": {"name": "Wide step", "sample": ["wide-1.png", "wide-2.png", "fit-1.png"]},
    "nameless": {"name": "", "sample": ["fit-1.png"]},
    "single": {"name": "Single", "sample": ["wide-1.png"]},
    "fit": {"name": "Fit step", "sample": ["fit-1.png", "fit-2.png"]},
    "broken": {"name": "Broken", "sample": ["missing.png", "fit-2.png"]}
  },
  "image": {"wide-1.png": [{"start": 0, "end": 140, "title": "Left"}, {"start": 200, "end": 400, "title": "Mid"}]},
  "vid": {"w": "Wide", "f": "Fit", "e": "Empty"}
})";

using Catalogue = CatalogueObserver;

class UsbDebugSectionTest : public ConnectFixture {
 protected:
  void SetUp() override {
    UseRepositorySettings();  // the colours
    ConnectFixture::SetUp();
    WriteSplitImage("wide-1.png", {600, 300}, 150, kWide1Left, kWide1Right);
    WriteSplitImage("wide-2.png", {600, 300}, 450, kWide2Left, kWide2Right);
    WriteSplitImage("fit-1.png", {200, 320}, 0, kFit1, kFit1);
    WriteSplitImage("fit-2.png", {200, 320}, 0, kFit2, kFit2);
    ZEVUtilityApp::SetProductThemesDir((folder.Path() / "theme").string());
    UseSettings(kSettings);
  }
  void TearDown() override {
    if (window != nullptr) window->Detach(catalogue.get());
    ConnectFixture::TearDown();
    ZEVUtilityApp::SetProductThemesDir("");
  }

  void UseSettings(const std::string& json) {
    folder.Write("UsbDebug.json", json);
    store = std::make_unique<ZEVUserDefaults>("UsbDebug", (folder.Path() / "UsbDebug.json").string());
    catalogue = std::make_unique<Catalogue>(store.get());
  }

  void WriteSplitImage(const std::string& name, gfx::Size size, int split, std::uint32_t left,
                       std::uint32_t right) {
    gfx::Surface surface(size);
    gfx::Canvas canvas(surface);
    canvas.FillRect(gfx::Rect{0, 0, split, size.height}, gfx::Colour::FromArgb(left));
    canvas.FillRect(gfx::Rect{split, 0, size.width - split, size.height}, gfx::Colour::FromArgb(right));
    const std::filesystem::path file = folder.Path() / "theme/connect/debug" / name;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(surface.WritePng(file.string()));
  }

  // The phone with this vendor key enters UsbDebugging.
  void Enter(const std::string& vendorKey) {
    info.SetVendorKey(vendorKey);
    if (window == nullptr) {
      CreateWindow();
      window->Attach(catalogue.get());
    }
    Status(2);
    Pump();
  }
  void ChooseBrand(int index) {
    Combo().SetCurSel(index);
    win::SendMessage(window->Handle(), win::Msg::Command,
                     win::PackCommand(ConnectWindow::kBrandComboId, win::Code::SelChange),
                     reinterpret_cast<win::LParam>(Combo().Handle()));
    Pump();
  }
  view::ComboBox& Combo() {
    return *static_cast<view::ComboBox*>(win::FromHandle(Child(ConnectWindow::kBrandComboId)));
  }
  DebugSwitchButton* Switch(int id) { return static_cast<DebugSwitchButton*>(win::FromHandle(Child(id))); }
  bool Visible(int id) { return win::IsWindowVisible(Child(id)); }
  gfx::Rect Placed(int id) { return win::GetWindowRelativeRect(Child(id)); }
  std::uint32_t Pixel(int x, int y) { return driver.PixelAt(window->Handle(), gfx::Point{x, y}); }

  TempFolder folder;
  std::unique_ptr<ZEVUserDefaults> store;
  std::unique_ptr<Catalogue> catalogue;
};

// The window is 1280 x 800: the guide's content runs from (100, 160) to (1180, 730).
constexpr gfx::Rect kContent = gfx::Rect::FromLTRB(100, 160, 1180, 730);

TEST_F(UsbDebugSectionTest, TheVendorKeyChoosesTheGuideAndTheBrandBoxShowsItsName) {
  const struct {
    const char* vendorKey;
    const char16_t* solution;
  } cases[] = {{"w", u"Wide"}, {"f", u"Fit"}, {"zz", u"More"}, {"", u"More"}, {"W", u"More"}};
  for (const auto& c : cases) {
    Enter(c.vendorKey);
    ASSERT_NE(window->CurrentSolution(), nullptr) << c.vendorKey;
    EXPECT_EQ(window->CurrentSolution()->name, c.solution) << c.vendorKey;
    EXPECT_EQ(Combo().GetEditText(), c.solution) << c.vendorKey;
    Status(17);  // back to the checklist, so the next status enters the guide again
  }
  EXPECT_EQ(Combo().GetCount(), 4);  // the brand list is asked for once
  EXPECT_EQ(Combo().GetLBText(0), u"Wide");
}

TEST_F(UsbDebugSectionTest, SwitchRowIsRightAlignedAboveTheContentAndANamelessEntryHasNoSwitch) {
  Enter("w");
  const int first = ConnectWindow::kFirstGuideSwitchId;
  ASSERT_NE(Switch(first), nullptr);
  EXPECT_EQ(Switch(first)->Text(), u"Wide step");
  EXPECT_EQ(Switch(first)->state, DebugSwitchButton::Selected);
  EXPECT_TRUE(Visible(first));
  EXPECT_FALSE(Visible(first + 1));  // the entry without a name
  EXPECT_TRUE(Visible(first + 2));
  const gfx::Rect last = Placed(first + 2);
  EXPECT_EQ(last.Right(), kContent.Right());
  EXPECT_EQ(last.Bottom(), kContent.y - 1);
  EXPECT_EQ(Placed(first).Right(), last.x - 1);
  EXPECT_EQ(Placed(first).Bottom(), kContent.y - 1);
  // The guide's line under the switches, 2 pixels in the title colour: rows 159 and 160.
  EXPECT_EQ(Pixel(600, 159), 0xFF2B7DE9u);
  EXPECT_EQ(Pixel(600, 160), 0xFF2B7DE9u);
}

TEST_F(UsbDebugSectionTest, OverflowingPicturesAreCutAndScrolledByTheArrows) {
  Enter("w");
  // 600 + 30 + 600 - 1080 = 150 pixels too wide.
  GuidePage page = window->CurrentGuidePage();
  EXPECT_EQ(page.overflow, 150);
  ASSERT_EQ(page.pictures.size(), 2u);  // the third image is ignored
  EXPECT_EQ(page.pictures[0].dest, (gfx::Rect{100, 220, 600, 300}));
  EXPECT_EQ(page.pictures[0].source, (gfx::Rect{0, 0, 600, 300}));
  EXPECT_EQ(page.pictures[1].dest, (gfx::Rect{730, 220, 450, 300}));
  EXPECT_EQ(page.pictures[1].source, (gfx::Rect{0, 0, 450, 300}));
  EXPECT_TRUE(Visible(ConnectWindow::kAdvanceButtonId));
  EXPECT_FALSE(Visible(ConnectWindow::kBackButtonId));
  // Arrows 10 pixels outside the content, centred on it (the fixture's arrows are 30 x 60).
  EXPECT_EQ(Placed(ConnectWindow::kAdvanceButtonId), (gfx::Rect{1190, 415, 30, 60}));
  EXPECT_EQ(Placed(ConnectWindow::kBackButtonId), (gfx::Rect{60, 415, 30, 60}));
  EXPECT_EQ(Pixel(100, 300), kWide1Left);
  EXPECT_EQ(Pixel(1179, 300), kWide2Left);  // picture 2 ends at the content's right edge
  EXPECT_EQ(Pixel(1181, 300), 0xFFFFFFFFu);

  Click(Child(ConnectWindow::kAdvanceButtonId));
  page = window->CurrentGuidePage();
  ASSERT_EQ(page.pictures.size(), 2u);
  EXPECT_EQ(page.pictures[0].dest, (gfx::Rect{100, 220, 450, 300}));
  EXPECT_EQ(page.pictures[0].source, (gfx::Rect{150, 0, 450, 300}));
  EXPECT_EQ(page.pictures[0].unshiftedLeft, -50);
  EXPECT_EQ(page.pictures[1].dest, (gfx::Rect{580, 220, 600, 300}));
  EXPECT_EQ(page.pictures[1].source, (gfx::Rect{0, 0, 600, 300}));
  EXPECT_FALSE(Visible(ConnectWindow::kAdvanceButtonId));
  EXPECT_TRUE(Visible(ConnectWindow::kBackButtonId));
  EXPECT_EQ(Pixel(100, 300), kWide1Right);   // picture 1 now starts at its column 150
  EXPECT_EQ(Pixel(1179, 300), kWide2Right);  // picture 2 whole

  Click(Child(ConnectWindow::kBackButtonId));
  EXPECT_EQ(window->CurrentGuidePage().pictures[1].dest, (gfx::Rect{730, 220, 450, 300}));
  EXPECT_TRUE(Visible(ConnectWindow::kAdvanceButtonId));
  EXPECT_FALSE(Visible(ConnectWindow::kBackButtonId));
  EXPECT_EQ(Pixel(100, 300), kWide1Left);
}

// Arrows whose pictures failed to load are drawn ones: shown, clickable and inside the window, so a cut
// picture can still be scrolled.
TEST_F(UsbDebugSectionTest, ArrowsWithoutTheirPicturesAreDrawnAndStillScroll) {
  for (const char* arrow : {"connect\\debug\\back-normal.png", "connect\\debug\\back-pressed.png",
                            "connect\\debug\\advance-normal.png", "connect\\debug\\advance-pressed.png"}) {
    host.Images().erase(arrow);
  }
  Enter("w");
  ASSERT_TRUE(Visible(ConnectWindow::kAdvanceButtonId));
  const gfx::Rect advance = Placed(ConnectWindow::kAdvanceButtonId);
  EXPECT_FALSE(advance.IsEmpty());
  EXPECT_TRUE(window->GetClientRect().Contains(advance)) << advance.x << "," << advance.width;
  EXPECT_EQ(advance.x, kContent.Right() + 10);
  int drawn = 0;
  for (int x = advance.x; x < advance.Right(); ++x) {
    for (int y = advance.y; y < advance.Bottom(); ++y) drawn += Pixel(x, y) != 0xFFFFFFFFu;
  }
  EXPECT_GT(drawn, 0);
  Click(Child(ConnectWindow::kAdvanceButtonId));
  EXPECT_EQ(window->CurrentGuidePage().pictures[1].dest, (gfx::Rect{580, 220, 600, 300}));
  ASSERT_TRUE(Visible(ConnectWindow::kBackButtonId));
  const gfx::Rect back = Placed(ConnectWindow::kBackButtonId);
  EXPECT_FALSE(back.IsEmpty());
  EXPECT_EQ(back.Right(), kContent.x - 10);
  Click(Child(ConnectWindow::kBackButtonId));
  EXPECT_EQ(window->CurrentGuidePage().pictures[1].dest, (gfx::Rect{730, 220, 450, 300}));
}

// The dropped list marks the brand the box shows, also after another brand was chosen earlier.
TEST_F(UsbDebugSectionTest, TheBrandListMarksTheBrandTheBoxShows) {
  Enter("w");
  EXPECT_EQ(Combo().GetCurSel(), 0);
  ChooseBrand(1);
  EXPECT_EQ(window->CurrentSolution()->name, u"Fit");
  Status(17);
  Enter("w");
  EXPECT_EQ(Combo().GetEditText(), u"Wide");
  EXPECT_EQ(Combo().GetCurSel(), 0);
  Status(17);
  Enter("e");
  EXPECT_EQ(Combo().GetEditText(), u"Empty");
  EXPECT_EQ(Combo().GetCurSel(), 2);
}

// The title in its grey (0x515151): the darkest pixels of its text are that colour.
TEST_F(UsbDebugSectionTest, TheTitleIsDrawnInItsGrey) {
  Enter("w");
  std::uint32_t darkest = 0xFFFFFFFF;
  int darkestSum = 3 * 255;
  for (int y = 95; y < 125; ++y) {
    for (int x = 100; x < 600; ++x) {
      const std::uint32_t p = Pixel(x, y);
      const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
      if (sum < darkestSum) darkestSum = sum, darkest = p;
    }
  }
  EXPECT_EQ(darkest, 0xFF515151u);
}

// The dropped list shows the brands translated; the box keeps the untranslated name of the guide.
TEST_F(UsbDebugSectionTest, TheListShowsTranslatedBrandsAndTheBoxTheUntranslatedName) {
  UseRepositorySettings("de");
  Enter("zz");
  ASSERT_NE(Translate("More"), u"More");
  EXPECT_EQ(Combo().GetLBText(3), Translate("More"));
  EXPECT_EQ(Combo().GetEditText(), u"More");
  Translations::SetLanguage("en");
}

TEST_F(UsbDebugSectionTest, PicturesThatFitShowNoArrowOnEitherPage) {
  Enter("f");
  for (int command : {ConnectWindow::kAdvanceButtonId, ConnectWindow::kBackButtonId}) {
    win::SendMessage(window->Handle(), win::Msg::Command, win::PackCommand(command, win::Code::Clicked), 0);
    Pump();
    const GuidePage page = window->CurrentGuidePage();
    ASSERT_EQ(page.pictures.size(), 2u);
    EXPECT_EQ(page.pictures[0].dest, (gfx::Rect{100, 220, 200, 320}));
    EXPECT_EQ(page.pictures[1].dest, (gfx::Rect{330, 220, 200, 320}));
    EXPECT_FALSE(Visible(ConnectWindow::kAdvanceButtonId));
    EXPECT_FALSE(Visible(ConnectWindow::kBackButtonId));
    EXPECT_EQ(Pixel(331, 400), kFit2);
  }
}

// Clicking the selected switch changes nothing; clicking another repaints only the guide's content (the
// pictures and captions; the switches repaint themselves) and lays out only the switch row and arrows.
TEST_F(UsbDebugSectionTest, ClickingTheSelectedSwitchNeitherLaysOutNorRepaints) {
  Enter("w");
  const int first = ConnectWindow::kFirstGuideSwitchId;
  // A mark in the window's own pixels and a main button moved away: a repaint would cover the one, a
  // layout would move the other back.
  const auto mark = [&] {
    gfx::Canvas(*win::GetBackingSurface(window->Handle()))
        .FillRect({5, 780, 4, 4}, gfx::Colour::FromArgb(0xFFFF00FF));
    win::MoveWindow(Child(ConnectWindow::kMainButtonId), gfx::Rect{0, 0, 10, 10});
    Pump();
  };
  const auto marked = [&] {
    return win::GetBackingSurface(window->Handle())->PixelAt(6, 781) == 0xFFFF00FFu;
  };
  mark();
  Click(Child(first));
  EXPECT_TRUE(marked());
  EXPECT_EQ(Placed(ConnectWindow::kMainButtonId), (gfx::Rect{0, 0, 10, 10}));

  const gfx::Rect content = GuideContent(ConnectMetrics::Get(), window->GetClientRect().GetSize());
  ASSERT_FALSE(content.Contains(gfx::Point{6, 781}));
  // Another entry repaints its pictures' places, and nothing else of the content: a mark on the first
  // picture goes, one on the content below the pictures stays.
  const gfx::Point onPicture{content.x + 3, content.y + UsbGuideMetrics::Get().pictureTop + 3};
  const gfx::Point belowPictures{content.x + 3, content.Bottom() - 3};
  for (const gfx::Point at : {onPicture, belowPictures}) {
    gfx::Canvas(*win::GetBackingSurface(window->Handle()))
        .FillRect({at.x - 1, at.y - 1, 3, 3}, gfx::Colour::FromArgb(0xFFFF00FF));
  }
  Click(Child(first + 2));
  EXPECT_NE(win::GetBackingSurface(window->Handle())->PixelAt(onPicture.x, onPicture.y), 0xFFFF00FFu);
  EXPECT_EQ(win::GetBackingSurface(window->Handle())->PixelAt(belowPictures.x, belowPictures.y), 0xFFFF00FFu);
  EXPECT_TRUE(marked());
  EXPECT_EQ(Placed(ConnectWindow::kMainButtonId), (gfx::Rect{0, 0, 10, 10}));
  EXPECT_EQ(Switch(first)->state, DebugSwitchButton::Normal);
  EXPECT_EQ(Switch(first + 2)->state, DebugSwitchButton::Selected);
  // The single wide picture of the third entry: nothing to scroll to.
  EXPECT_EQ(window->CurrentGuidePage().pictures.size(), 1u);
  EXPECT_FALSE(Visible(ConnectWindow::kAdvanceButtonId));
}

// A change of entry or page repaints only some pictures and captions: what it leaves is what a repaint
// of the whole window shows, whatever the pictures' sizes, counts and captions were before.
TEST_F(UsbDebugSectionTest, ChangingEntryOrPageLeavesWhatAWholeRepaintShows) {
  Enter("w");
  const int first = ConnectWindow::kFirstGuideSwitchId;
  const auto pixels = [&] {
    const gfx::Surface& surface = *win::GetBackingSurface(window->Handle());
    const auto* data = reinterpret_cast<const std::uint32_t*>(surface.Data());
    return std::vector<std::uint32_t>(data, data + surface.Stride() / 4 * surface.Height());
  };
  const win::WindowHandle steps[] = {Child(ConnectWindow::kAdvanceButtonId), Child(first + 2), Child(first),
                                     Child(ConnectWindow::kBackButtonId),    Child(first + 2), Child(first)};
  for (const win::WindowHandle step : steps) {
    Click(step);
    const std::vector<std::uint32_t> changed = pixels();
    window->Invalidate(false);
    Pump();
    EXPECT_TRUE(changed == pixels()) << "after a click on control " << win::GetDlgCtrlID(step);
  }
}

TEST_F(UsbDebugSectionTest, EnteringAgainKeepsTheSwitchesTheSelectionAndThePages) {
  Enter("w");
  const int first = ConnectWindow::kFirstGuideSwitchId;
  const win::WindowHandle switches[3] = {Child(first), Child(first + 1), Child(first + 2)};
  Click(Child(ConnectWindow::kAdvanceButtonId));
  Click(Child(first + 2));
  Click(Child(first));  // back to the wide entry, which stays on its page 1
  EXPECT_TRUE(Visible(ConnectWindow::kBackButtonId));

  Click(Child(ConnectWindow::kMainButtonId));  // "Back" to the checklist
  ASSERT_EQ(window->Section(), ConnectFailed);
  for (win::WindowHandle s : switches) EXPECT_FALSE(win::IsWindowVisible(s));
  EXPECT_FALSE(Visible(ConnectWindow::kBackButtonId));

  Enter("w");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(first + i), switches[i]);
  EXPECT_EQ(Child(first + 3), nullptr);  // no new switches
  EXPECT_EQ(Switch(first)->state, DebugSwitchButton::Selected);
  EXPECT_EQ(Switch(first + 2)->state, DebugSwitchButton::Normal);
  EXPECT_EQ(window->CurrentGuidePage().pictures[0].source.x, 150);
  EXPECT_TRUE(Visible(ConnectWindow::kBackButtonId));
  EXPECT_FALSE(Visible(ConnectWindow::kAdvanceButtonId));
}

TEST_F(UsbDebugSectionTest, ChoosingABrandShowsItsSwitchesAndHidesTheOthers) {
  Enter("w");
  const int first = ConnectWindow::kFirstGuideSwitchId;
  ChooseBrand(1);  // Fit: its two switches come after the three of Wide
  EXPECT_EQ(window->CurrentSolution()->name, u"Fit");
  for (int id = first; id < first + 3; ++id) EXPECT_FALSE(Visible(id)) << id;
  EXPECT_TRUE(Visible(first + 3));
  EXPECT_TRUE(Visible(first + 4));
  EXPECT_EQ(Placed(first + 4).Right(), kContent.Right());
  EXPECT_EQ(Switch(first + 3)->state, DebugSwitchButton::Selected);
  EXPECT_FALSE(Visible(ConnectWindow::kAdvanceButtonId));

  ChooseBrand(0);  // Wide again: the same switches, no new ones
  EXPECT_TRUE(Visible(first));
  EXPECT_FALSE(Visible(first + 3));
  EXPECT_EQ(Child(first + 5), nullptr);
  EXPECT_TRUE(Visible(ConnectWindow::kAdvanceButtonId));

  // A selection change without a selected item does nothing.
  Combo().SetCurSel(view::ComboBox::kNoSelection);
  win::SendMessage(window->Handle(), win::Msg::Command,
                   win::PackCommand(ConnectWindow::kBrandComboId, win::Code::SelChange),
                   reinterpret_cast<win::LParam>(Combo().Handle()));
  EXPECT_EQ(window->CurrentSolution()->name, u"Wide");
}

TEST_F(UsbDebugSectionTest, GuidesWithoutPicturesShowAnEmptyGuide) {
  // A solution without entries.
  Enter("e");
  EXPECT_EQ(window->CurrentSolution()->name, u"Empty");
  EXPECT_EQ(Child(ConnectWindow::kFirstGuideSwitchId), nullptr);
  EXPECT_TRUE(window->CurrentGuidePage().pictures.empty());
  EXPECT_EQ(Pixel(150, 300), 0xFFFFFFFFu);
  // An entry whose first screenshot failed to load.
  ChooseBrand(1);
  Click(Child(ConnectWindow::kFirstGuideSwitchId + 1));
  EXPECT_TRUE(window->CurrentGuidePage().pictures.empty());
  EXPECT_EQ(Pixel(150, 300), 0xFFFFFFFFu);
  // A click routed for a switch id that is not the solution's does nothing.
  win::SendMessage(window->Handle(), win::Msg::Command,
                   win::PackCommand(ConnectWindow::kLastGuideSwitchId, win::Code::Clicked), 0);
  EXPECT_EQ(Switch(ConnectWindow::kFirstGuideSwitchId + 1)->state, DebugSwitchButton::Selected);
}

TEST_F(UsbDebugSectionTest, WithoutAnObserverTheGuideIsEmpty) {
  CreateWindow();
  Status(2);
  Pump();
  EXPECT_EQ(window->CurrentSolution(), nullptr);
  EXPECT_TRUE(window->CurrentGuidePage().pictures.empty());
  win::SendMessage(window->Handle(), win::Msg::Command,
                   win::PackCommand(ConnectWindow::kFirstGuideSwitchId, win::Code::Clicked), 0);
  win::SendMessage(window->Handle(), win::Msg::Command,
                   win::PackCommand(ConnectWindow::kAdvanceButtonId, win::Code::Clicked), 0);
  Pump();
  EXPECT_EQ(window->Section(), UsbDebugging);
}

TEST_F(UsbDebugSectionTest, SwitchIdsEndAt5117AndLaterEntriesGetNone) {
  // 40 brands of three entries each: 120 switches would be needed, 101 ids can be routed.
  std::string brands, entries = R"("e": {"name": "Step", "sample": ["fit-1.png"]})";
  for (int i = 0; i < 40; ++i) {
    brands +=
        (i ? ",\"B" : "\"B") + std::to_string(i) + R"(": {"logo": "", "debug": {"e": "", "f": "", "g": ""}})";
  }
  UseSettings(
      R"({"brand": {)" + brands + R"(}, "debug": {)" + entries +
      R"(, "f": {"name": "F", "sample": ["fit-1.png"]}, "g": {"name": "G", "sample": ["fit-1.png"]}}})");
  Enter("none");
  ASSERT_EQ(Combo().GetCount(), 40);
  std::set<win::WindowHandle> made;
  for (int brand = 0; brand < 40; ++brand) {
    ChooseBrand(brand);
    for (win::WindowHandle child : win::GetChildWindows(window->Handle())) {
      const int id = win::GetDlgCtrlID(child);
      if (id < ConnectWindow::kFirstGuideSwitchId) continue;
      EXPECT_LE(id, ConnectWindow::kLastGuideSwitchId);
      made.insert(child);
    }
  }
  EXPECT_EQ(made.size(), 101u);
  // Brand 33 got two switches, brand 34 none: it shows an empty guide with no switch to click.
  ChooseBrand(33);
  EXPECT_EQ(window->CurrentGuidePage().pictures.size(), 1u);
  ChooseBrand(34);
  EXPECT_TRUE(window->CurrentGuidePage().pictures.empty());
}

TEST(UsbDebugLayoutTest, CaptionsStartFromTheirPictureAndStayInTheContent) {
  const struct {
    int unshiftedLeft, start, end;
    bool placed;
    int left, widthLimit;
  } cases[] = {
      {100, 0, 200, true, 100, 220},     // the range plus 20
      {330, 240, 440, true, 570, 220},   // a second caption of a double screenshot
      {900, 0, 400, true, 900, 280},     // cut at the content's right edge (1180)
      {-50, 0, 140, false, -50, 160},    // would start left of the window
      {-50, 60, 140, true, 10, 100},     // starts inside it
      {1200, 0, 100, false, 1200, -20},  // no room left
      {100, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false, 100 + (1 << 20),
       1180 - 100 - (1 << 20)},  // settings values far out: no overflow, not drawn
      {100, std::numeric_limits<int>::min(), 50, false, 100 - (1 << 20), 70 + (1 << 20)},
  };
  for (const auto& c : cases) {
    CaptionPlace place;
    EXPECT_EQ(PlaceCaption(kContent, c.unshiftedLeft, c.start, c.end, place), c.placed) << c.unshiftedLeft;
    EXPECT_EQ(place.left, c.left) << c.unshiftedLeft;
    EXPECT_EQ(place.widthLimit, c.widthLimit) << c.unshiftedLeft;
  }
  const CaptionPlace place{100, 220};
  EXPECT_EQ(CaptionBox(kContent, place, 20, 220), (gfx::Rect::FromLTRB(100, 180, 320, 219)));  // centred
  EXPECT_EQ(CaptionBox(kContent, place, 80, 220), (gfx::Rect::FromLTRB(100, 161, 320, 219)));  // too tall
}

TEST(UsbDebugLayoutTest, AuthorizePicturesAreCentredBelowTheirText) {
  const AuthorizeLayout layout = LayoutAuthorize({1280, 800}, 28, {240, 320}, {240, 320});
  EXPECT_EQ(layout.pictures[0], (gfx::Rect{380, 196, 240, 320}));
  EXPECT_EQ(layout.pictures[1], (gfx::Rect{660, 196, 240, 320}));
  EXPECT_EQ(layout.text, (gfx::Rect{160, 120, 960, 80}));
  // Laid out by what is drawn: a prompt that failed to load takes no place, and the other is centred.
  EXPECT_EQ(LayoutAuthorize({1280, 800}, 28, {0, 0}, {240, 320}).pictures[1],
            (gfx::Rect{520, 196, 240, 320}));
  EXPECT_EQ(LayoutAuthorize({1280, 800}, 28, {240, 320}, {0, 0}).pictures[0],
            (gfx::Rect{520, 196, 240, 320}));
}

// Below scale 1 the switches keep a gap of one pixel between them and above the guide's line.
TEST(UsbDebugLayoutTest, SwitchGapsStayOnePixelBelowScaleOne) {
  g_dpiScale = 0.75f;
  const gfx::Rect content = gfx::Rect::FromLTRB(75, 120, 885, 547);
  const std::vector<gfx::Rect> row = LayoutSwitchRow(content, {{60, 20}, {50, 20}});
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[1].Right(), content.Right());
  EXPECT_EQ(row[0].Right(), row[1].x - 1);
  EXPECT_EQ(row[1].Bottom(), content.y - 1);
}

TEST(AppTipTest, TheAliasFillsThePlaceholderAndTheTipIsCutTo259Characters) {
  const std::u16string format = u"%s App will be installed.";
  const struct {
    std::u16string alias;
    std::u16string expected;
  } cases[] = {
      {u"Tarvel", u"Tarvel App will be installed."},
      {u"%s%d", u"%s%d App will be installed."},  // the alias is never read as a format
      {u"", u" App will be installed."},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAppTip(format, c.alias), c.expected);
  EXPECT_EQ(FormatAppTip(u"No placeholder", u"x"), u"No placeholder");

  const std::u16string tip = FormatAppTip(format, std::u16string(300, u'a'));
  EXPECT_EQ(tip, std::u16string(259, u'a'));
  // A cut inside a surrogate pair drops its first half too.
  const std::u16string pairs = FormatAppTip(u"%s", std::u16string(258, u'a') + u"\U0001F600");
  EXPECT_EQ(pairs, std::u16string(258, u'a'));
}

TEST_F(UsbDebugSectionTest, TheWindowsTipCarriesTheHostsAliasWithinItsBuffer) {
  host.SetProductAlias(std::u16string(400, u'X'));
  CreateWindow();
  EXPECT_EQ(window->AppTip(), std::u16string(259, u'X'));
}

TEST_F(UsbDebugSectionTest, AuthorizeDrawsBothPromptsAndConnectingItsTexts) {
  CreateWindow();
  Status(18);
  Pump();
  // The fixture's prompts: 120 x 200 and 160 x 200, 40 apart, centred: 1280 - 320 = 960, left 480.
  EXPECT_EQ(Pixel(481, 197), 0xFF6A5ACDu);
  EXPECT_EQ(Pixel(641, 197), 0xFFCD5A6Au);
  EXPECT_EQ(Pixel(479, 197), 0xFFFFFFFFu);

  Status(1);
  Pump();
  // "Tip:" in red from x = 100, 30 below the status bar.
  const gfx::Rect bar = window->StatusBarRect();
  bool red = false;
  for (int x = 100; x < 130 && !red; ++x) {
    for (int y = bar.Bottom() + 30; y < bar.Bottom() + 50 && !red; ++y) {
      const std::uint32_t p = Pixel(x, y);
      red = ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    }
  }
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

// Every caption of the shipped catalogue lies within its screenshot and fits the band above the
// pictures, in every language, in the reference host's page (a connection window of 1120 x 660).
TEST(ShippedGuides, CaptionsFitTheirScreenshotsAndTheBandAboveThem) {
  if (!UseBuiltTheme()) GTEST_SKIP() << "the build has not drawn the theme";
  const gfx::Font font(16, gfx::FontWeight::Normal);
  const gfx::Rect content = GuideContent(ConnectMetrics::Get(), gfx::Size{1120, 660});
  for (const char* language : {"en", "de"}) {
    UseRepositorySettings(language);
    ZEVUserDefaults store("UsbDebug", ZEVUserDefaults::SettingsFolder() + "/UsbDebug.json");
    UsbDebugSolutions catalogue(&store);
    for (const std::u16string& brand : catalogue.GetBrandNames()) {
      const auto solution = catalogue.GetSolutionByName(brand);
      ASSERT_FALSE(solution->entries.empty());
      for (const auto& entry : solution->entries) {
        for (const auto& image : entry->images) {
          ASSERT_NE(image->bitmap, nullptr) << gfx::ToUtf8(image->fileName);
          for (const ImageCaption& caption : image->captions) {
            EXPECT_LT(caption.start, caption.end);
            EXPECT_LE(caption.end, image->bitmap->Width()) << gfx::ToUtf8(caption.text);
          }
        }
        for (const GuidePicture& picture : LayoutGuidePage(content, entry.get(), 0).pictures) {
          for (const ImageCaption& caption : picture.image->captions) {
            CaptionPlace place;
            ASSERT_TRUE(PlaceCaption(content, picture.unshiftedLeft, caption.start, caption.end, place));
            const int height = gfx::MeasureText(caption.text, font, place.widthLimit).Ceil().height;
            EXPECT_LE(height, 58) << language << ": " << gfx::ToUtf8(caption.text);
          }
        }
      }
    }
  }
  Translations::SetLanguage("en");
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

class ConnectingTextTest : public ConnectFixture {};

// The app tip starts 4 pixels right of "Tip:" at every scale (that gap is not scaled).
TEST_F(ConnectingTextTest, TheTipStartsFourPixelsRightOfTipAtScaleOneAndAHalf) {
  g_dpiScale = 1.5f;
  CreateWindow();
  Status(1);
  Pump();
  const int top = window->StatusBarRect().Bottom() + Scaled(30);
  const int label = gfx::MeasureText(Translate("Tip:"), gfx::Font(16, gfx::FontWeight::Normal)).Ceil().width;
  const int expected = Scaled(100) + label + 4;
  int left = 1280;
  for (int y = top; y < top + 20; ++y) {
    for (int x = Scaled(100); x < expected + 20; ++x) {
      const std::uint32_t p = driver.PixelAt(window->Handle(), gfx::Point{x, y});
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
        left = std::min(left, x);
    }
  }
  EXPECT_GE(left, expected);
  EXPECT_LT(left, expected + 2);
}

// "Connecting your device" stands on the animation: the text's ink ends a few pixels above the
// animation's top, and none of it lies on the animation.
TEST_F(ConnectingTextTest, ConnectingYourDeviceStandsOnTheAnimationsTop) {
  CreateWindow();
  Status(1);
  Pump();
  const ConnectingRow row = LayoutConnectingRow(ConnectMetrics::Get(), {1280, 800}, kStepIcon.height, kPhone,
                                                kAnimation, kComputer);
  int bottom = -1;
  for (int y = row.animation.y - 40; y < row.animation.y; ++y) {
    for (int x = row.animation.x; x < row.animation.Right(); ++x) {
      const std::uint32_t p = driver.PixelAt(window->Handle(), gfx::Point{x, y});
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) bottom = y;
    }
  }
  ASSERT_GE(bottom, 0);
  EXPECT_GE(bottom, row.animation.y - 8);
  EXPECT_LT(bottom, row.animation.y);
}

// Without the animation its place is as wide as "Connecting your device", which is drawn there and over
// neither the phone nor the computer.
TEST_F(ConnectingTextTest, WithoutTheAnimationTheTextStaysBetweenThePictures) {
  host.Images().erase("connect\\connect-animation.gif");
  CreateWindow();
  Status(1);
  Pump();
  const ConnectingRow row =
      LayoutConnectingRow(ConnectMetrics::Get(), {1280, 800}, kStepIcon.height, kPhone, {0, 0}, kComputer);
  // Phone and computer as the row lays them out with a place of the text's width.
  int phoneLeft = -1;
  for (int x = 0; x < 1280 && phoneLeft < 0; ++x) {
    if (driver.PixelAt(window->Handle(), gfx::Point{x, row.phone.y + 10}) == 0xFF404A5Au) phoneLeft = x;
  }
  ASSERT_GE(phoneLeft, 0);
  int computerLeft = -1;
  for (int x = phoneLeft + kPhone.width; x < 1280 && computerLeft < 0; ++x) {
    if (driver.PixelAt(window->Handle(), gfx::Point{x, row.phone.y + 10}) == 0xFF5A6A80u) computerLeft = x;
  }
  ASSERT_GT(computerLeft, phoneLeft + kPhone.width + 40);
  int foreign = 0;
  for (int y = row.phone.y; y < row.phone.y + kPhone.height; ++y) {
    for (int x = phoneLeft; x < phoneLeft + kPhone.width; ++x)
      foreign += driver.PixelAt(window->Handle(), gfx::Point{x, y}) != 0xFF404A5Au;
  }
  for (int y = row.phone.y; y < row.phone.y + kComputer.height; ++y) {
    for (int x = computerLeft; x < computerLeft + kComputer.width; ++x)
      foreign += driver.PixelAt(window->Handle(), gfx::Point{x, y}) != 0xFF5A6A80u;
  }
  EXPECT_EQ(foreign, 0);
}

// A text wider than the animation (large fonts) is drawn over the phone and computer beside it.
TEST_F(ConnectingTextTest, ConnectingYourDeviceStaysOnTopOfTheRowsPictures) {
  host.SetFont("font:16:normal", gfx::Font(48, gfx::FontWeight::Bold));
  CreateWindow();
  Status(1);
  Pump();
  const ConnectingRow row = LayoutConnectingRow(ConnectMetrics::Get(), {1280, 800}, kStepIcon.height, kPhone,
                                                kAnimation, kComputer);
  int textOverComputer = 0;
  for (int x = row.computer.x; x < row.computer.x + 40; ++x) {
    for (int y = row.computer.y; y < row.animation.y; ++y) {
      const std::uint32_t p = driver.PixelAt(window->Handle(), gfx::Point{x, y});
      textOverComputer += ((p >> 16) & 0xFF) < 0x30 && ((p >> 8) & 0xFF) < 0x30 && (p & 0xFF) < 0x30;
    }
  }
  EXPECT_GT(textOverComputer, 0);
}

}  // namespace
}  // namespace tarvel::test
