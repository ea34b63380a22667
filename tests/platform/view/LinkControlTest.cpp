/*
 * Tests the link markup parser alone and then the control built on it. The parser turns markup
 * into the shown text plus a list of anchors, each a range in that text with its target. The
 * control tests click, measure, repaint and hover a LinkControl inside the fixture's host, whose
 * recorded link notifications show which anchor was reported. Positions are taken from LinkBounds,
 * so those tests do not depend on font metrics, and the message loop is pumped before input or
 * pixels are checked.
 */
#include "view/LinkControl.h"

#include "ViewFixture.h"
#include "view/LinkMarkup.h"
#include "win/Screen.h"

namespace view::test {
namespace {

// Each case gives the markup, the text left after the anchor tags are removed, and the target and
// visible text of each anchor in order.
TEST(LinkMarkupTest, ParsesAnchorsInEitherSpelling) {
  struct Case {
    std::u16string markup;
    std::u16string text;
    std::vector<std::u16string> urls;
    std::vector<std::u16string> shown;
  };
  const Case cases[] = {
      {u"Go <A HREF=\"https://x.example/a\">there</A> now",
       u"Go there now",
       {u"https://x.example/a"},
       {u"there"}},
      {u"<a href=\"1\">one</a> and <A HREF=\"2\">two</A>", u"one and two", {u"1", u"2"}, {u"one", u"two"}},
      {u"<a href='q' id=\"n\">single quotes</a>", u"single quotes", {u"q"}, {u"single quotes"}},
      {u"<a href=bare>bare</a>", u"bare", {u"bare"}, {u"bare"}},
      {u"<A HREF=\"\">empty target</A>", u"empty target", {u""}, {u"empty target"}},
      {u"1 < 2 and <b>bold</b>", u"1 < 2 and <b>bold</b>", {}, {}},  // not anchors: shown as they are
      {u"open <a href=\"o\">to the end", u"open to the end", {u"o"}, {u"to the end"}},
      {u"no links at all", u"no links at all", {}, {}},
      // A quoted value runs to the next quote; a tag that breaks off is shown as text.
      {u"<a href=\"unclosed <a href=\"2\">two</a>", u"<a href=\"unclosed two", {u"2"}, {u"two"}},
      {u"<a href=\"x\">one</a><a href=\"y\"></a>two", u"onetwo", {u"x", u"y"}, {u"one", u""}},
      // A bare value ends at a space, "<" or ">": the first tag breaks off there and shows as text.
      {u"<a href=bare<a href=2>x", u"<a href=barex", {u"2"}, {u"x"}},
  };
  for (const Case& c : cases) {
    const ParsedLinkText parsed = ParseLinkMarkup(c.markup);
    EXPECT_EQ(parsed.text, c.text);
    // Fatal on purpose, because the loop below indexes parsed.links by the number of expected
    // targets.
    ASSERT_EQ(parsed.links.size(), c.urls.size());
    for (std::size_t i = 0; i < c.urls.size(); ++i) {
      const LinkItem& link = parsed.links[i];
      EXPECT_EQ(link.index, static_cast<int>(i));
      EXPECT_EQ(link.url, c.urls[i]);
      // The range is half open and counts in the shown text, not in the markup: "there" in "Go
      // there now" has begin 3 and end 8.
      EXPECT_EQ(parsed.text.substr(link.begin, link.end - link.begin), c.shown[i]);
      // An empty anchor covers no character. In "onetwo" the second anchor begins and ends at 3,
      // and the character there belongs to the plain "two".
      if (link.begin < link.end) {
        EXPECT_EQ(parsed.LinkAt(link.begin), &link);
      }
    }
  }
  EXPECT_EQ(ParseLinkMarkup(u"<a href='q' id=\"n\">x</a>").links[0].id, u"n");
}

class LinkControlTest : public ViewTest {};

// Each anchor reports its own target, on one line and wrapped over several.
TEST_F(LinkControlTest, ClickOnEachAnchorReportsItsTarget) {
  const std::u16string markup =
      u"Read <A HREF=\"https://one.example/a\">the first page</A> or "
      u"<a href=\"https://two.example/b\" id=\"second\">the second page</a> today.";
  // The same markup is laid out wide and then at 120 pixels, where it has to wrap, so hit testing
  // is checked on broken lines too.
  for (int width : {380, 120}) {
    SCOPED_TRACE(width);
    // The host outlives each control and keeps adding records, so the count of two below holds
    // only after a fresh start.
    host.links.clear();
    LinkControl link;
    ASSERT_NE(link.Create(host, win::Rect{10, 10, width, 10}, markup,
                          win::Style::Child | win::Style::Visible | win::Style::ClipSiblings, 0, 5012),
              nullptr);
    // The creation height of 10 is provisional; without the ideal height, wrapped lines would lie
    // outside the window and could not be clicked.
    link.MoveWindow(win::Rect{10, 10, width, link.GetIdealHeight(width)});
    driver.PumpUntilIdle();

    // The second anchor is clicked first, so the expected indexes are 1 and then 0, and a control
    // that merely counted clicks would fail.
    driver.Click(link, Centre(link.LinkBounds(1)));
    driver.Click(link, Centre(link.LinkBounds(0)));
    driver.Click(link, gfx::Point{2, 2});  // "Read": plain text

    ASSERT_EQ(host.links.size(), 2u);
    EXPECT_EQ(host.links[0].id, 5012);
    EXPECT_EQ(host.links[0].code, win::Notification::Click);
    EXPECT_EQ(host.links[0].linkIndex, 1);
    EXPECT_EQ(host.links[0].url, u"https://two.example/b");
    EXPECT_EQ(host.links[0].linkId, u"second");
    EXPECT_EQ(host.links[1].linkIndex, 0);
    EXPECT_EQ(host.links[1].url, u"https://one.example/a");
  }
}

// A click needs press and release on the same anchor. Both points here lie on anchors of one
// control, so being on some link at each end is not enough.
TEST_F(LinkControlTest, PressOnOneAnchorAndReleaseElsewhereIsNoClick) {
  LinkControl link;
  link.Create(host, win::Rect{10, 10, 380, 40}, u"<a href=\"a\">first</a> and <a href=\"b\">second</a>",
              win::Style::Child | win::Style::Visible, 0, 7);
  driver.PumpUntilIdle();
  driver.PressAt(win::ClientToScreen(link, Centre(link.LinkBounds(0))));
  driver.ReleaseAt(win::ClientToScreen(link, Centre(link.LinkBounds(1))));
  EXPECT_TRUE(host.links.empty());
}

TEST_F(LinkControlTest, IdealHeightGrowsAsTheWidthShrinks) {
  LinkControl link;
  // No window is created in this test: markup and font are enough for measuring.
  link.SetMarkup(u"A fairly long sentence with <a href=\"x\">a link</a> in it, long enough to wrap twice.");
  // 2000 pixels is far more than the sentence needs, so this is the height of a single line and
  // the unit for the next check.
  const int oneLine = link.GetIdealHeight(2000);
  EXPECT_GT(oneLine, 10);
  // Two breaks make three lines, hence at least three times the single height.
  EXPECT_GE(link.GetIdealHeight(150), 3 * oneLine);
  EXPECT_EQ(link.GetIdealSize(gfx::kUnboundedWidth).height, oneLine);
  EXPECT_EQ(link.Text(), u"A fairly long sentence with a link in it, long enough to wrap twice.");
}

// The sizes measured are kept, and measured afresh for another text or font.
TEST_F(LinkControlTest, IdealSizeFollowsTheTextAndTheFont) {
  LinkControl link;
  link.SetMarkup(u"short");
  const gfx::Size shortText = link.GetIdealSize(300);
  link.SetMarkup(u"a <a href=\"x\">much longer</a> text than the one before");
  const gfx::Size longText = link.GetIdealSize(300);
  // The width returned is the extent of the text and not the limit passed in; otherwise both would
  // be 300.
  EXPECT_GT(longText.width, shortText.width);
  const gfx::Font big(30, gfx::FontWeight::Normal);
  link.SetFont(&big, false);
  EXPECT_GT(link.GetIdealSize(300).height, longText.height);
  // A null font brings back the default one, so the result must equal the size measured before any
  // font was set.
  link.SetFont(nullptr, false);
  EXPECT_EQ(link.GetIdealSize(300), longText);
}

TEST_F(LinkControlTest, WindowTextChangesAreParsedAgainAndRepainted) {
  LinkControl link;
  link.Create(host, win::Rect{0, 0, 200, 30}, u"<a href=\"old\">old</a>",
              win::Style::Child | win::Style::Visible, 0, 1);
  driver.PumpUntilIdle();
  // The first paint has to be over, or the update area found after the text change could be left
  // from creation.
  ASSERT_FALSE(win::GetUpdateRect(link).has_value());
  win::SetWindowText(link, u"<A HREF=\"new\">new</A> text");
  EXPECT_EQ(win::GetUpdateRect(link), link.GetClientRect());
  EXPECT_EQ(link.Text(), u"new text");
  // The window text keeps the markup as it was set, while Text() gives only what is shown.
  EXPECT_EQ(win::GetWindowText(link), u"<A HREF=\"new\">new</A> text");
  ASSERT_EQ(link.Parsed().links.size(), 1u);
  EXPECT_EQ(link.Parsed().links[0].url, u"new");
}

// The parent's colour answer decides the background; anchors are drawn in the link colour.
TEST_F(LinkControlTest, PaintsWithTheParentsColoursAndTheLinkColour) {
  // Set before the control first paints, since the host answers a colour request only when this
  // has a value.
  host.ctlBackground = gfx::Colour::FromGdi(0xFAF3F0);
  LinkControl link;
  // Large bold letters have strokes thick enough to contain pixels of the pure link colour, not
  // just blended edges.
  const gfx::Font bold(24, gfx::FontWeight::Bold);
  link.SetFont(&bold);
  link.SetLinkColour(gfx::Colour::FromRgb(0xFF, 0x00, 0x00));
  link.Create(host, win::Rect{10, 10, 300, 40}, u"<a href=\"x\">WWWW</a>",
              win::Style::Child | win::Style::Visible, 0, 3);
  driver.PumpUntilIdle();
  // The last pixel of the 300 by 40 control is away from the text. 0xFAF3F0 is in blue, green, red
  // order and therefore reads back as F0F3FA behind an alpha of FF.
  EXPECT_EQ(driver.PixelAt(link, gfx::Point{299, 39}), 0xFFF0F3FAu);
  // Some pixel of the anchor is the link colour.
  const win::Rect bounds = link.LinkBounds(0);
  bool red = false;
  for (int x = bounds.x; x < bounds.Right() && !red; ++x) {
    for (int y = bounds.y; y < bounds.Bottom() && !red; ++y)
      red = driver.PixelAt(link, gfx::Point{x, y}) == 0xFFFF0000u;
  }
  EXPECT_TRUE(red);
}

}  // namespace
// The hand over an anchor, the arrow over plain text: the link answers Msg::SetCursor.
TEST_F(LinkControlTest, TheCursorIsAHandOverAnAnchorOnly) {
  LinkControl link;
  ASSERT_NE(
      link.Create(host, win::Rect{10, 10, 380, 20}, u"Read <a href=\"https://one.example\">this</a> now",
                  win::Style::Child | win::Style::Visible | win::Style::ClipSiblings, 0, 5012),
      nullptr);
  driver.PumpUntilIdle();
  win::Screen::Get().MouseMove(win::ClientToScreen(link, Centre(link.LinkBounds(0))));
  EXPECT_EQ(win::GetCursor(), win::Cursor::Hand);
  // The point (2, 2) is on the word "Read" in front of the anchor.
  win::Screen::Get().MouseMove(win::ClientToScreen(link, gfx::Point{2, 2}));
  EXPECT_EQ(win::GetCursor(), win::Cursor::Arrow);
}
}  // namespace view::test
