/*
 * Works out the rectangles for the parts of the connect and home pages from the window's size and
 * the sizes of pictures and buttons. Nothing here draws or moves a window, and the one thing kept
 * between calls is the table of scaled distances, which callers pass in. Some results feed other
 * functions: the main button's place fixes those of the copy button and the FAQ link, and a status
 * bar's track goes into its fill.
 */
#include "connect/ConnectLayout.h"

#include <algorithm>
#include <cmath>

#include "connect/ConnectWindow.h"
#include "module/Module.h"

namespace tarvel {

// The table is filled at the first call and kept for the life of the process, so the scale must be
// settled before then; a later change does not reach it.
const ConnectMetrics& ConnectMetrics::Get() {
  // Designated initializers must follow the order in which the header declares the fields, so a
  // new distance goes in at the same position in both.
  static const ConnectMetrics metrics{
      .one = Scaled(1),
      .leftColumn = Scaled(ConnectWindow::kLeftColumnWidth),
      .headerTop = Scaled(8),
      .step1Left = Scaled(146),
      .barInset = Scaled(148),
      .barHeight = Scaled(12),
      .step3Overhang = Scaled(2),
      .labelGap = Scaled(8),
      .rowTopAboveHeader = Scaled(60),
      .statusBarInset = Scaled(100),
      .statusBarHeight = Scaled(10),
      .statusBarBelowRow = Scaled(100),
      .statusBarBelowScreenshot = Scaled(16),
      .statusTextGap = Scaled(4),
      .statusAreaRise = Scaled(30),
      .pictureTop = Scaled(150),
      .installPictureLeft = Scaled(146),
      .screenshotGap = Scaled(40),
      .screenshotTop = Scaled(170),
      .mainButtonRight = Scaled(60),
      .mainButtonBottom = Scaled(30),
      .mainButtonBottomUsbDebugging = Scaled(20),
      .copyButtonGap = Scaled(10),
      .faqLinkButtonGap = Scaled(20),
      .guideLeft = Scaled(100),
      .guideContentTop = Scaled(160),
      .brandComboWidth = Scaled(100),
      .brandComboHeight = Scaled(26),
      .homePictureGap = Scaled(60),
      .homeBlockExtra = Scaled(100),
      .toolWidth = Scaled(290),
      .toolHeight = Scaled(100),
      .toolGap = Scaled(32),
      .captionLeft = Scaled(100),
      .captionTop = Scaled(74),
      .captionWidth = Scaled(310),
  };
  return metrics;
}

StepHeaderLayout LayoutStepHeader(const ConnectMetrics& m, gfx::Size client, gfx::Size icon, float percent) {
  StepHeaderLayout layout;
  const int barLeft = m.barInset;
  const int barRight = client.width - m.barInset;
  // Centres the bar on the icons' height: unscaled, icons 60 high put it at 8 + (60 - 12) / 2 =
  // 32.
  const int barTop = m.headerTop + (icon.height - m.barHeight) / 2;
  layout.bar = gfx::Rect::FromLTRB(barLeft, barTop, barRight, barTop + m.barHeight);
  const gfx::Rect inside = layout.bar.Inset(m.one, m.one);
  // The fill lies inside the bar's border and is rounded down, so it reaches the end only at 100
  // percent. In a client 1000 wide the bar is 704 and its inside 702, so 50 percent lights 351.
  // The clamp below catches a percentage under 0 or over 100.
  const int lit = static_cast<int>(std::floor(static_cast<double>(inside.width) * percent / 100.0));
  layout.fill = gfx::Rect{inside.x, inside.y, std::max(0, std::min(lit, inside.width)), inside.height};
  layout.icons[0] = gfx::Rect{m.step1Left, m.headerTop, icon.width, icon.height};
  layout.icons[1] =
      gfx::Rect{barLeft + (layout.bar.width - icon.width) / 2, m.headerTop, icon.width, icon.height};
  // The last icon ends slightly to the right of the bar, as the first starts slightly to its left:
  // in a client 1000 wide the icons span 146 to 854 and the bar 148 to 852.
  layout.icons[2] = gfx::Rect{barRight + m.step3Overhang - icon.width, m.headerTop, icon.width, icon.height};
  layout.labelTop = m.headerTop + icon.height + m.labelGap;
  return layout;
}

// The three pictures touch and are centred as one row. Phone and computer share their top edge,
// while the animation is centred on the phone's height: one 60 high beside a phone of 100 sits 20
// lower.
ConnectingRow LayoutConnectingRow(const ConnectMetrics& m, gfx::Size client, int iconHeight, gfx::Size phone,
                                  gfx::Size animation, gfx::Size computer) {
  const int rowWidth = phone.width + animation.width + computer.width;
  const int left = (client.width - rowWidth) / 2;
  const int top = m.rowTopAboveHeader + iconHeight + m.labelGap;
  ConnectingRow row;
  row.phone = gfx::Rect{left, top, phone.width, phone.height};
  row.animation = gfx::Rect{row.phone.Right(), top + (phone.height - animation.height) / 2, animation.width,
                            animation.height};
  row.computer = gfx::Rect{row.phone.Right() + animation.width, top, computer.width, computer.height};
  return row;
}

gfx::Rect StatusBarAt(const ConnectMetrics& m, gfx::Size client, int top) {
  return gfx::Rect::FromLTRB(m.statusBarInset, top, client.width - m.statusBarInset, top + m.statusBarHeight);
}

// Rounds down and clamps like the step header's fill, but over the whole track, as no border is
// taken off: 37.5 percent of 800 is 300.
gfx::Rect StatusBarFill(const gfx::Rect& track, float percent) {
  const int lit = static_cast<int>(std::floor(static_cast<double>(track.width) * percent / 100.0));
  return gfx::Rect{track.x, track.y, std::max(0, std::min(lit, track.width)), track.height};
}

gfx::Rect DownloadPicture(const ConnectMetrics& m, gfx::Size client, gfx::Size animation) {
  return gfx::Rect{(client.width - animation.width) / 2, m.pictureTop, animation.width, animation.height};
}

// Stands at a fixed left edge and is not centred, which leaves room on its right for
// WarningScreenshot.
gfx::Rect InstallPicture(const ConnectMetrics& m, gfx::Size animation) {
  return gfx::Rect{m.installPictureLeft, m.pictureTop, animation.width, animation.height};
}

gfx::Rect WarningScreenshot(const ConnectMetrics& m, gfx::Size animation, gfx::Size screenshot) {
  // Must use the same left edge and animation size as InstallPicture, or the two overlap.
  // Unscaled, an animation 300 wide puts the screenshot at 146 + 300 + 40 = 486.
  return gfx::Rect{m.installPictureLeft + animation.width + m.screenshotGap, m.screenshotTop,
                   screenshot.width, screenshot.height};
}

HomeLayout LayoutHome(const ConnectMetrics& m, gfx::Size client, gfx::Size picture, int captionHeight) {
  HomeLayout layout;
  const int rightWidth = client.width - m.one - m.leftColumn;
  // Picture, gap and a fixed extra height are centred as one block. Unscaled, a picture 300 high
  // in a client of 600 gives a block of 460 from 70 on, with the tools at 430. A block higher than
  // the client starts above its top edge.
  const int blockHeight = picture.height + m.homePictureGap + m.homeBlockExtra;
  const int blockTop = (client.height - blockHeight) / 2;
  layout.picture =
      gfx::Rect{m.leftColumn + (rightWidth - picture.width) / 2, blockTop, picture.width, picture.height};
  // The two tools and their gap, 612 wide unscaled, are centred in the same area as the picture,
  // right of the left column.
  const int toolsLeft = m.leftColumn + (rightWidth - (2 * m.toolWidth + m.toolGap)) / 2;
  const int toolsTop = layout.picture.Bottom() + m.homePictureGap;
  layout.tools[0] = gfx::Rect{toolsLeft, toolsTop, m.toolWidth, m.toolHeight};
  layout.tools[1] = gfx::Rect{toolsLeft + m.toolWidth + m.toolGap, toolsTop, m.toolWidth, m.toolHeight};
  // Placed from the picture's corner, so the caption moves along with it; its height is the
  // caller's measure of the text.
  layout.caption = gfx::Rect{layout.picture.x + m.captionLeft, layout.picture.y + m.captionTop,
                             m.captionWidth, captionHeight};
  return layout;
}

// Anchored at the lower right, so a wider button grows to the left. Unscaled, in a client of 1000
// x 600 it ends at 940 and 570, or at 580 with usbDebugging.
gfx::Rect PlaceMainButton(const ConnectMetrics& m, gfx::Size client, gfx::Size button, bool usbDebugging) {
  const int right = client.width - m.mainButtonRight;
  const int bottom = client.height - (usbDebugging ? m.mainButtonBottomUsbDebugging : m.mainButtonBottom);
  return gfx::Rect::FromLTRB(right - button.width, bottom - button.height, right, bottom);
}

// Takes its top and height from the main button and only the width from its own size, so the two
// line up.
gfx::Rect PlaceCopyButton(const ConnectMetrics& m, const gfx::Rect& mainButton, gfx::Size button) {
  const int right = mainButton.x - m.copyButtonGap;
  return gfx::Rect::FromLTRB(right - button.width, mainButton.y, right, mainButton.Bottom());
}

gfx::Rect PlaceBrandCombo(const ConnectMetrics& m) {
  // Its lower edge meets the top of the guide's content: unscaled, 160 - 26 = 134.
  return gfx::Rect{m.guideLeft, m.guideContentTop - m.brandComboHeight, m.brandComboWidth,
                   m.brandComboHeight};
}

// Lines up with the guide's left edge and is centred on the main button's height, so the main
// button must be placed first.
gfx::Rect PlaceFaqLink(const ConnectMetrics& m, const gfx::Rect& mainButton, gfx::Size link) {
  return gfx::Rect{m.guideLeft, mainButton.y + (mainButton.height - link.height) / 2, link.width,
                   link.height};
}

}  // namespace tarvel
