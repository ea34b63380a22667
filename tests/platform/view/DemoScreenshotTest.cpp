// A small window tree with every control of the view library, photographed to build-*/view-demo.png.
#include "ViewFixture.h"
#include "gfx/Path.h"
#include "view/ComboBox.h"
#include "view/ImgButton.h"
#include "view/LinkControl.h"
#include "view/SwitchButton.h"
#include "view/SwitchImageButton.h"
#include "view/ThemedShadowWnd.h"
#include "view/Tooltip.h"
#include "win/Screen.h"

namespace view::test {
namespace {

// FromGdi reads its number as blue, green, red from the high byte down, so 0xF5EFEB is red EB,
// green EF and blue F5; FromRgb on the next line takes red first.
const gfx::Colour kBar = gfx::Colour::FromGdi(0xF5EFEB);
const gfx::Colour kAccent = gfx::Colour::FromRgb(0x23, 0x7D, 0xED);
const gfx::Colour kWhite = gfx::Colour::FromGdi(0xFFFFFF);

// The 12 by 22 body starts at x = 2 in a 16-pixel-wide bitmap, which leaves two transparent
// columns on each side. The white screen and dot are painted over the body, so the fills must stay
// in this order.
std::unique_ptr<gfx::Bitmap> Phone(gfx::Colour colour) {
  auto image = std::make_unique<gfx::Bitmap>(gfx::Size{16, 22});
  gfx::Canvas canvas(image->Frame(0));
  canvas.FillRoundRect(gfx::Rect{2, 0, 12, 22}, 3, colour);
  canvas.FillRect(gfx::Rect{4, 3, 8, 14}, kWhite);
  canvas.FillEllipse(gfx::Rect{7, 18, 3, 3}, kWhite);
  return image;
}

// Draws two diagonals between 30% and 70% of the size, so a 14-pixel cross runs from 4.2 to 9.8 on
// both axes. The background is a disc rather than a square and has to be filled before the lines.
std::unique_ptr<gfx::Bitmap> Cross(gfx::Colour colour, gfx::Colour background, int size) {
  auto image = std::make_unique<gfx::Bitmap>(gfx::Size{size, size});
  gfx::Canvas canvas(image->Frame(0));
  // A colour with zero alpha stands for no disc, and the pixels around the cross then stay
  // transparent.
  if (background.Alpha() != 0) canvas.FillEllipse(gfx::Rect{0, 0, size, size}, background);
  const double a = size * 0.3;
  const double b = size * 0.7;
  canvas.DrawLine(a, a, b, b, gfx::Pen{colour, 1.6});
  canvas.DrawLine(a, b, b, a, gfx::Pen{colour, 1.6});
  return image;
}

std::unique_ptr<gfx::Bitmap> Wifi(gfx::Colour colour) {
  auto image = std::make_unique<gfx::Bitmap>(gfx::Size{20, 16});
  gfx::Canvas canvas(image->Frame(0));
  // The three arcs share the centre (10, 15): for r = 12 the box starts at (-2, 3) and is 24 wide.
  // The box is wider than the bitmap, but a quarter turn from 225 degrees reaches only about 8.5
  // pixels to either side of the centre, from 1.5 to 18.5, so the 20-pixel width holds it.
  for (int r : {4, 8, 12}) {
    gfx::Path arc;
    arc.AddArc(10.0 - r, 15.0 - r, 2.0 * r, 2.0 * r, 225, 90);
    canvas.DrawPath(arc, gfx::Pen{colour, 2});
  }
  canvas.FillEllipse(gfx::Rect{8, 12, 4, 4}, colour);
  return image;
}

// Replaces only the painting of the host; other messages go on to HostWindow, which still answers
// the commands, notifications and colour requests of the controls.
class DemoHost : public HostWindow {
 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::Paint) {
      win::PaintScope scope(Handle());
      const win::Rect client = scope.ClientRect();
      scope.Canvas().FillRect(client, kWhite);
      // The bar is 60 pixels high, the height the Wi-Fi button is centred in further down. It goes
      // over the white fill, and the accent line goes over both.
      scope.Canvas().FillRect(win::Rect{0, 0, client.width, 60}, kBar);
      scope.Canvas().DrawLine(0, 1, client.width, 1, gfx::Pen{kAccent, 3});
      return win::Handled(result, 0);
    }
    return HostWindow::ProcessMessage(m, result);
  }
};

// The pointer is not owned and stays null until the test has created the tooltip, which itself
// needs this window to exist first. Until then mouse moves are simply not relayed.
class ToolWindow : public win::Window {
 public:
  Tooltip* tooltip = nullptr;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    // Relaying does not consume the message: a move still ends at the return of false below and
    // gets its normal handling.
    if (tooltip != nullptr && m.id == win::Msg::MouseMove) tooltip->RelayEvent(m);
    if (m.id == win::Msg::Paint) {
      win::PaintScope scope(Handle());
      const win::Rect client = scope.ClientRect();
      scope.Canvas().DrawRectangle(client, gfx::Pen{gfx::Colour::FromGdi(0xC3CFCD), 1}, kWhite);
      scope.Canvas().DrawText(u"Hover me (a tool)", gfx::Font(15, gfx::FontWeight::Bold),
                              gfx::Colour::FromGdi(0x674545), client, gfx::TextFormat::Centred());
      return win::Handled(result, 0);
    }
    return false;
  }
};

// Builds the whole tree first, then brings up the two transient parts, the tip and the open list,
// and photographs the screen while both are showing. The pixel checks at the end guard the button
// colours, which a saved picture alone would not.
TEST(DemoScreenshotTest, EveryControlInOneWindowTree) {
  // The 760 by 500 screen leaves a 20-pixel margin of desktop on all four sides of the 720 by 460
  // host at (20, 20).
  tarvel::test::UiDriver driver(gfx::Size{760, 500});
  win::Screen::Get().SetDesktopColour(gfx::Colour::FromGdi(0x605850));
  DemoHost host;
  host.Create(nullptr, win::Rect{20, 20, 720, 460}, u"view demo", win::Style::Popup | win::Style::Visible);
  // The controls take the fonts and images below by address. Being declared before those controls,
  // they are destroyed after them, so keep this order when adding another one.
  const gfx::Font barFont(16, gfx::FontWeight::Bold);
  const gfx::Font textFont(16, gfx::FontWeight::Normal);
  auto phone = Phone(gfx::Colour::FromRgb(0x55, 0x60, 0x70));
  auto closeNormal = Cross(gfx::Colour::FromRgb(0x80, 0x80, 0x80), gfx::Colour::Transparent(), 14);
  auto closePressed = Cross(kWhite, gfx::Colour::FromRgb(0xE5, 0x39, 0x35), 14);
  auto wifiNormal = Wifi(gfx::Colour::FromRgb(0x30, 0x30, 0x30));
  auto wifiPressed = Wifi(kWhite);
  auto dialogClose = Cross(kWhite, gfx::Colour::Transparent(), 16);

  // The device bar: two entries (the first selected) and the Wi-Fi button at the right.
  SwitchImageButton entries[2];
  const char16_t* names[2] = {u"Pixel 7", u"No Device"};
  // Left edge of the next entry, moved on in the loop by the measured width of the one before.
  int x = 2;
  for (int i = 0; i < 2; ++i) {
    SwitchImageButton& entry = entries[i];
    entry.CreateButton(host, &barFont, 5000 + i);
    entry.SetImageDeleteNormal(closeNormal.get());
    entry.SetImageDeletePressed(closePressed.get());
    entry.SetHMargin(20);
    entry.SetVMargin(1);
    entry.SetBackgroundColor(kBar);
    entry.SetColorBorder(kBar);
    // The colours and image for the normal state come first, then the same three for the pressed
    // state. Both states share the phone image, so only background and text tell a selected entry
    // apart.
    entry.Init(x, 3, names[i], kBar, gfx::Colour::FromGdi(0x7F7F7F), phone.get(), kWhite,
               gfx::Colour::FromGdi(0x000000), phone.get());
    // Measured after Init, which is given a position but no width. An entry whose right edge lands
    // at 120 puts the next one at 124.
    x = win::GetWindowRelativeRect(entry).Right() + 4;
  }
  entries[0].SetPressedStatus();
  entries[0].SetDotRight(true);
  SwitchImageButton wifi;
  wifi.CreateButton(host, &barFont, 6001);
  wifi.SetTextAlign(SwitchImageButton::kAlignImageLeft);
  wifi.SetHMargin(16);
  wifi.SetVMargin(8);
  wifi.SetRoundRect(true);
  wifi.SetRoundRectPoint(20, 20);
  wifi.SetBackgroundColor(kBar);
  wifi.SetColorBorder(kAccent);
  wifi.SetRadio(false);
  // The position (0, 0) is provisional: the button is placed from its right edge, and its width
  // has to be read back first.
  wifi.Init(0, 0, u"Connect via Wi-Fi", kBar, gfx::Colour::FromGdi(0x000000), wifiNormal.get(), kAccent,
            kWhite, wifiPressed.get());
  const win::Rect wifiRect = win::GetWindowRelativeRect(wifi);
  // Keeps 10 pixels free at the right of the 720-pixel host and centres the button in the bar. A
  // button of 180 by 40 would land at (530, 10).
  wifi.MoveWindow(
      win::Rect{720 - 10 - wifiRect.width, (60 - wifiRect.height) / 2, wifiRect.width, wifiRect.height});

  // Text buttons: normal, disabled, and a selected radio one (in its pressed colours).
  SwitchButton retry, copy, pressed;
  const gfx::Colour buttonNormal = gfx::Colour::FromRgb(0x23, 0x7D, 0xED);
  const gfx::Colour buttonPressed = gfx::Colour::FromRgb(0x17, 0x5C, 0xB8);
  // One id serves all three buttons, which is enough here because the test never looks at the
  // commands the host records.
  for (SwitchButton* b : {&retry, &copy, &pressed}) {
    b->CreateButton(host, &barFont, 5008);
    b->SetHMargin(24);
    b->SetVMargin(7);
    b->SetRoundRect(true);
    b->SetRoundRectPoint(8, 8);
    b->SetBackgroundColor(kWhite);
  }
  retry.Init(-60, -30, u"Retry", buttonNormal, kWhite, buttonPressed, kWhite);
  // The x works out to -180, which is 120 less than the -60 of Retry, with the same y so that the
  // two share a row.
  copy.Init(-60 - 10 - 110, -30, u"Copy", buttonNormal, kWhite, buttonPressed, kWhite);
  copy.EnableWindow(false);
  pressed.Init(-60, -80, u"Selected", buttonNormal, kWhite, buttonPressed, kWhite);
  pressed.SetRadio(true);
  pressed.SetPressedStatus();  // the pressed colours; a real press would hold the mouse captured

  // A link control with two anchors, a combo box with its list open, a tool with its tip.
  LinkControl link;
  // Set before the height is asked for below, since the ideal height depends on the font.
  link.SetFont(&textFont);
  link.Create(host, win::Rect{30, 90, 330, 10},
              u"4. <A HREF=\"\">Enable \"USB Debugging\" on Android phone</A>; or connect via "
              u"<a href=\"wifi\">Wi-Fi</a>, or read <a href=\"https://example.org/help\">the help pages</a>.",
              win::Style::Child | win::Style::Visible, 0, 5009);
  // The height of 10 given at creation is a placeholder; the real one is what the wrapped text
  // needs at a width of 330.
  link.MoveWindow(win::Rect{30, 90, 330, link.GetIdealHeight(330)});

  ComboBox combo;
  combo.CreateComboBox(host, win::Rect{560, 90, 130, 26}, 5016);
  combo.SetFont(&textFont);
  combo.SetReadOnly(true);
  for (const char16_t* brand : {u"Samsung", u"Huawei", u"Xiaomi", u"OnePlus", u"More"})
    combo.AddString(brand);
  combo.SetCurSel(1);

  ToolWindow tool;
  tool.Create(host, win::Rect{30, 200, 200, 70}, {}, win::Style::Child | win::Style::Visible, 5010);
  Tooltip tooltip;
  tooltip.CreateTooltip(tool);
  tooltip.AddTool(tool, u"Back up the data of your phone to this computer");
  // Connected last, so the tooltip already knows the tool when the first move is relayed to it.
  tool.tooltip = &tooltip;

  // A popup "dialog" with rounded corners, a close image button and a drop shadow.
  win::Window dialog;
  dialog.SetBackgroundColour(kWhite);
  // Created without the Visible style and shown only once its region, children and shadow are in
  // place.
  dialog.Create(host, win::Rect{270, 210, 260, 130}, u"dialog", win::Style::Popup);
  // The region is in the window's own coordinates, hence the origin (0, 0) with the size of the
  // dialog.
  win::SetWindowRegion(dialog, win::Region::RoundRect(win::Rect{0, 0, 260, 130}, 6, 6));
  class Band : public win::Window {
  } band;
  band.SetBackgroundColour(kAccent);
  band.Create(dialog, win::Rect{0, 0, 260, 28}, {}, win::Style::Child | win::Style::Visible);
  ImgButton close;
  close.SetDpiScale(1.0f);
  close.CreateButton(dialog, 5000);
  // With 6 pixels above it, the 16-pixel cross leaves 6 below it in the 28-pixel band.
  close.Init(dialogClose.get(), -6, 6, closePressed.get());
  // The cross has a transparent background, so the button takes the colour of the band around it.
  close.SetBkgColor(kAccent);
  ThemedShadowWnd shadow;
  shadow.Create(dialog);
  shadow.SetShadowSize(12);
  dialog.ShowWindow(true);
  driver.PumpUntilIdle();

  driver.MoveTo(win::ClientToScreen(tool, gfx::Point{60, 30}));
  // The driver advances the clock by exactly the delay, so the tip is due now without any real
  // waiting.
  driver.Advance(Tooltip::kInitialDelayMs);
  ASSERT_TRUE(tooltip.IsTipShown());
  // The open list holds the mouse captured, so it comes last; no time passes, so the tip stays.
  driver.Click(combo);
  ASSERT_TRUE(combo.GetDroppedState());
  // Hovering a row must not close the list, which the next check confirms before the picture is
  // taken.
  driver.MoveTo(win::ClientToScreen(combo.DroppedList(), Centre(combo.ListItemRect(3))));
  ASSERT_TRUE(combo.GetDroppedState());

  const std::string path = OutputPath("view-demo.png");
  ASSERT_TRUE(driver.ScreenshotScreen(path)) << path;
  // Spot checks of what the picture shows.
  EXPECT_EQ(driver.PixelAt(entries[0], gfx::Point{3, 3}), kWhite.ToArgb());  // selected entry
  EXPECT_EQ(driver.PixelAt(entries[1], gfx::Point{3, 3}), kBar.ToArgb());
  // The point (5, 10) lies below the 8-pixel corner rounding and inside the 24-pixel margin left
  // of the label, so it shows pure background.
  EXPECT_EQ(driver.PixelAt(pressed, gfx::Point{5, 10}), buttonPressed.ToArgb());
  EXPECT_EQ(driver.PixelAt(retry, gfx::Point{5, 10}), buttonNormal.ToArgb());
}

}  // namespace
}  // namespace view::test
