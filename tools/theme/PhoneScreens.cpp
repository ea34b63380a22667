/*
 * Turns a plain description of a phone screen into drawing calls. DrawSettingsScreen works
 * downwards, moving y past the status bar, the app bar and the rows, then lays the toast, the
 * dialog and the home indicator on top, so later calls cover earlier ones. The scale k comes from
 * the width of the screen rectangle and is handed down to DrawRow and DrawDialog, which convert
 * their layout units with Px. DrawStatusBar returns its height so that callers can start below it.
 * No state is kept between calls.
 */
#include "theme/PhoneScreens.h"

#include <algorithm>

#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Rect;

// Rounds to the nearest pixel but never below 1, so thin lines and gaps survive on small screens:
// at k 0.5, 3 units give 2 pixels; at k 0.25, 1 unit still gives 1.
int Px(double units, double k) { return std::max(1, static_cast<int>(units * k + 0.5)); }

// Builds the row inwards from both ends and leaves the text what remains between. For a row 200
// wide at x 0 and k 1, with an icon and a switch, the text runs from 36 to 158 and the switch from
// 162 to 188.
void DrawRow(gfx::Canvas& canvas, const Rect& row, const ScreenRow& r, double k) {
  if (r.highlight) {
    canvas.FillRect(row, style::kAccentSoft);
    canvas.FillRect(Rect{row.x, row.y, Px(3, k), row.height}, style::kAccent);
  }
  int textX = row.x + Px(12, k);
  if (r.icon) {
    const double radius = 8 * k;
    FillCircle(canvas, textX + radius, row.y + row.height / 2.0, radius, *r.icon);
    FillCircle(canvas, textX + radius, row.y + row.height / 2.0, radius * 0.38, style::kWhite.WithAlpha(220));
    textX += Px(24, k);
  }
  // The 34 reserved units and the 8-unit gap together clear the widest control, a 26-unit switch
  // set 12 units from the edge: 42 against 38.
  const int trailW = r.trail == ScreenRow::Trail::None ? 0 : Px(34, k);
  const Rect textArea{textX, row.y, row.Right() - textX - trailW - Px(8, k), row.height};
  const gfx::Font titleFont = style::Regular(Px(11.5, k));
  if (r.detail.empty()) {
    TextLine(canvas, r.title, titleFont, style::kInk, textArea);
  } else {
    // The title gets slightly more than the detail. In a 36-pixel row at k 1 the title box spans 3
    // to 19 and the detail box 17 to 32, so the two overlap by 2 pixels.
    const int half = row.height / 2;
    TextLine(canvas, r.title, titleFont, style::kInk,
             Rect{textArea.x, row.y + Px(3, k), textArea.width, half - Px(2, k)});
    TextLine(canvas, r.detail, style::Regular(Px(9.5, k)), style::kGrey,
             Rect{textArea.x, row.y + half - Px(1, k), textArea.width, half - Px(3, k)});
  }
  const int cy = row.y + row.height / 2;
  // The switch's box, centred on the row. The touch mark below reuses it, so the two stay aligned
  // if it moves.
  Rect trail{row.Right() - Px(12, k) - Px(26, k), cy - Px(7, k), Px(26, k), Px(14, k)};
  switch (r.trail) {
    case ScreenRow::Trail::None: break;
    case ScreenRow::Trail::Chevron:
      DrawChevron(canvas, Rect{row.Right() - Px(22, k), cy - Px(6, k), Px(12, k), Px(12, k)},
                  Direction::Right, style::kMuted, 1.5 * k);
      break;
    case ScreenRow::Trail::SwitchOff:
    case ScreenRow::Trail::SwitchOn: DrawToggle(canvas, trail, r.trail == ScreenRow::Trail::SwitchOn); break;
    case ScreenRow::Trail::RadioOff:
    case ScreenRow::Trail::RadioOn: {
      const double cx = row.Right() - Px(20, k);
      const bool on = r.trail == ScreenRow::Trail::RadioOn;
      StrokeArc(canvas, cx, cy, 6 * k, 0, 360, on ? style::kAccent : style::kMuted, 1.6 * k);
      if (on) FillCircle(canvas, cx, cy, 3.2 * k, style::kAccent);
      break;
    }
  }
  if (r.tap) {
    const bool onSwitch = r.trail == ScreenRow::Trail::SwitchOn || r.trail == ScreenRow::Trail::SwitchOff;
    // With a 200-pixel row at x 0 and k 1, the mark lands at 180.72 on a switch and at 150 on
    // other rows.
    const double tx = onSwitch ? trail.x + trail.width * 0.72 : row.Right() - 50 * k;
    DrawTap(canvas, tx, cy + 2 * k, 11 * k);
    if (!r.tapLabel.empty()) {
      // The bubble rises 6 units above the row. This relies on rows being painted downwards: the
      // row above is already finished and cannot cover it.
      const Rect bubble{static_cast<int>(tx + 9 * k), row.y - Px(6, k), Px(26, k), Px(15, k)};
      canvas.FillRoundRect(bubble, bubble.height / 2.0, style::kAccent);
      TextLine(canvas, r.tapLabel, style::Bold(Px(10, k)), style::kWhite, bubble, gfx::HAlign::Center);
    }
  }
}

// Dims the screen and centres a card on it. The height is summed from measured text before
// anything is placed, and the steps of y below must add up to the same sum, or the buttons drift
// out of the card. At k 1, a title 16 high, a body 39 high and a checkbox give 14 + 16 + 8 + 39 +
// 24 + 8 + 32 = 141.
void DrawDialog(gfx::Canvas& canvas, const Rect& screen, const ScreenDialog& d, double k) {
  canvas.FillRect(screen, gfx::Colour::FromRgb(0x10, 0x18, 0x24, 96));
  const int margin = Px(14, k);
  const int pad = Px(14, k);
  const int width = screen.width - 2 * margin;
  const gfx::Font titleFont = style::Bold(Px(13, k));
  const gfx::Font bodyFont = style::Regular(Px(10.5, k));
  // Measured with the same font and width as the Text call that draws it, so the wrapped lines fit
  // the box reserved for them.
  const int bodyH = gfx::MeasureText(std::string_view(d.body), bodyFont, width - 2 * pad).Ceil().height;
  const int titleH = gfx::MeasureText(std::string_view(d.title), titleFont, width - 2 * pad).Ceil().height;
  const int checkH = d.checkbox.empty() ? 0 : Px(24, k);
  // The buttons are 24 units high; the other 8 are the margin below them.
  const int buttonsH = Px(32, k);
  const int height = pad + titleH + Px(8, k) + bodyH + checkH + Px(8, k) + buttonsH;
  const Rect card{screen.x + margin, screen.y + (screen.height - height) / 2, width, height};
  canvas.FillRoundRect(card, 10 * k, style::kWhite);
  int y = card.y + pad;
  Text(canvas, d.title, titleFont, style::kInk, Rect{card.x + pad, y, width - 2 * pad, titleH});
  y += titleH + Px(8, k);
  Text(canvas, d.body, bodyFont, style::kGrey, Rect{card.x + pad, y, width - 2 * pad, bodyH});
  y += bodyH;
  if (!d.checkbox.empty()) {
    const Rect box{card.x + pad, y + Px(6, k), Px(12, k), Px(12, k)};
    canvas.FillRoundRect(box, 2.5 * k, style::kAccent);
    DrawCheck(canvas, box, style::kWhite, 1.6 * k);
    TextLine(canvas, d.checkbox, style::Regular(Px(10, k)), style::kInk,
             Rect{box.Right() + Px(6, k), y + Px(2, k), width - 2 * pad - box.width - Px(6, k), Px(20, k)});
    y += checkH;
  }
  y += Px(8, k);
  // Buttons are text buttons aligned to the right, the last one rightmost.
  int right = card.Right() - Px(8, k);
  const gfx::Font buttonFont = style::Bold(Px(11, k));
  // The size is cast before the subtraction, so an empty list starts at -1 and the loop is
  // skipped. `right` is the edge still free: at k 1 a label 30 wide takes a 46-pixel button, and
  // the next one ends 4 pixels to its left.
  for (int i = static_cast<int>(d.buttons.size()) - 1; i >= 0; --i) {
    const int textW = gfx::MeasureText(std::string_view(d.buttons[i]), buttonFont).Ceil().width;
    const Rect button{right - textW - Px(16, k), y, textW + Px(16, k), Px(24, k)};
    // The default primary of -1 matches no index, so no button is marked.
    if (i == d.primary) {
      canvas.FillRoundRect(button, button.height / 2.0, style::kAccentSoft);
      canvas.DrawRoundRect(button, button.height / 2.0, gfx::Pen{style::kAccent, 1.2 * k});
    }
    TextLine(canvas, d.buttons[i], buttonFont, style::kAccent, button, gfx::HAlign::Center);
    if (i == d.primary) DrawTap(canvas, button.Right() - 1 * k, button.Bottom(), 7 * k);
    right = button.x - Px(4, k);
  }
}

}  // namespace

// Paints ink only, so the caller must fill the background first and pass `dark` when it needs
// white ink.
int DrawStatusBar(gfx::Canvas& canvas, const Rect& screen, bool dark) {
  const double k = screen.width / 200.0;
  const int h = Px(16, k);
  const gfx::Colour ink = dark ? style::kWhite : style::kInk;
  // The threshold corresponds to a screen 120 pixels wide.
  if (k >= 0.6) {
    TextLine(canvas, "9:41", style::Bold(Px(9, k)), ink,
             Rect{screen.x + Px(10, k), screen.y + Px(1, k), Px(40, k), h});
  } else {
    // Too small for legible digits: a short bar stands for the time.
    canvas.FillRoundRect(Rect{screen.x + Px(10, k), screen.y + h / 2 - 1, Px(18, k), 2}, 1, ink);
  }
  // Signal bars and a battery at the right.
  const int base = screen.y + h - Px(4, k);
  int x = screen.Right() - Px(44, k);
  for (int i = 0; i < 4; ++i) {
    // The bars share one bottom line and grow upwards: 3, 4, 6 and 7 pixels at k 1. Multiplying
    // the rounded pitch by i keeps their spacing even.
    const int barH = Px(2.5 + 1.6 * i, k);
    canvas.FillRect(Rect{x + i * Px(3.5, k), base - barH, Px(2.4, k), barH}, ink);
  }
  const Rect battery{screen.Right() - Px(24, k), base - Px(7, k), Px(14, k), Px(7, k)};
  canvas.DrawRoundRect(battery, 1.5 * k, gfx::Pen{ink, 1.0});
  canvas.FillRect(Rect{battery.x + 2, battery.y + 2, battery.width * 2 / 3, battery.height - 4}, ink);
  canvas.FillRect(Rect{battery.Right(), battery.y + battery.height / 3, Px(1.5, k), battery.height / 3}, ink);
  return h;
}

void DrawSettingsScreen(gfx::Canvas& canvas, const Rect& screen, const SettingsPage& page) {
  const double k = screen.width / 200.0;
  canvas.FillRect(screen, style::kWhite);
  int y = screen.y + DrawStatusBar(canvas, screen);
  // App bar: optional back arrow and the title.
  const int barH = Px(38, k);
  int titleX = screen.x + Px(14, k);
  if (page.back) {
    DrawArrow(canvas, {screen.x + Px(24, k) * 1.0, y + barH / 2.0},
              {screen.x + Px(13, k) * 1.0, y + barH / 2.0}, style::kInk, 1.6 * k, 5 * k);
    titleX = screen.x + Px(34, k);
  }
  TextLine(canvas, page.title, style::Bold(Px(15, k)), style::kInk,
           Rect{titleX, y, screen.Right() - titleX - 8, barH});
  y += barH;
  for (const auto& row : page.rows) {
    if (row.heading) {
      const int h = Px(22, k);
      TextLine(canvas, row.title, style::Bold(Px(9.5, k)), style::kAccent,
               Rect{screen.x + Px(12, k), y + Px(4, k), screen.width - Px(24, k), h - Px(4, k)});
      y += h;
      continue;
    }
    // A row with a detail line needs 36 units instead of 30. y is not checked against the bottom
    // of the screen, so the page has to fit the height it is given.
    const int h = Px(row.detail.empty() ? 30 : 36, k);
    DrawRow(canvas, Rect{screen.x, y, screen.width, h}, row, k);
    y += h;
    // The separator takes the row's own last pixel line, so it must follow DrawRow. A highlighted
    // row goes without it, which keeps its tint unbroken.
    if (!row.highlight)
      canvas.FillRect(Rect{screen.x + Px(12, k), y - 1, screen.width - Px(12, k), 1}, style::kPanel);
  }
  if (!page.toast.empty()) {
    const gfx::Font font = style::Regular(Px(10, k));
    const int w = gfx::MeasureText(std::string_view(page.toast), font).Ceil().width + Px(24, k);
    const Rect toast{screen.x + (screen.width - w) / 2, screen.Bottom() - Px(42, k), w, Px(22, k)};
    canvas.FillRoundRect(toast, toast.height / 2.0, gfx::Colour::FromRgb(0x3A, 0x42, 0x4E, 235));
    TextLine(canvas, page.toast, font, style::kWhite, toast, gfx::HAlign::Center);
  }
  // Comes after the toast so that the dimming layer covers the toast as well.
  if (page.dialog) DrawDialog(canvas, screen, *page.dialog, k);
  // Home indicator.
  const int barW = screen.width / 3;
  // Painted after the dialog, so the dimming does not reach it; the colour is switched instead.
  canvas.FillRoundRect(Rect{screen.x + (screen.width - barW) / 2, screen.Bottom() - Px(7, k), barW, Px(3, k)},
                       1.5 * k, page.dialog ? style::kMuted : style::kLine);
}

void DrawAppScreen(gfx::Canvas& c, const Rect& s) {
  c.FillRect(s, style::kWhite);
  const int bar = DrawStatusBar(c, s);
  const int header = s.height / 5;
  c.FillRect(Rect{s.x, s.y + bar, s.width, header}, style::kAccent);
  c.FillRoundRect(Rect{s.x + s.width / 8, s.y + bar + header / 3, s.width / 2, header / 4}, 2,
                  style::kWhite.WithAlpha(200));
  int y = s.y + bar + header + s.height / 14;
  // Stops early when a row would come too near the bottom. A 60 by 70 screen at y 0 has rows at
  // 24, 34 and 44; the fourth, at 54, fails because 54 + 16 is not below 70.
  for (int i = 0; i < 4 && y + 16 < s.Bottom(); ++i) {
    FillCircle(c, s.x + s.width / 6.0, y + 6, s.width / 14.0, i == 0 ? style::kAccentMid : style::kLine);
    c.FillRoundRect(Rect{s.x + s.width / 3, y + 1, s.width / 2, 4}, 2, style::kLine);
    c.FillRoundRect(Rect{s.x + s.width / 3, y + 8, s.width / 3, 3}, 1.5, style::kPanel);
    y += s.height / 7;
  }
}

void PaintPhoneWithPage(gfx::Canvas& c, gfx::Size s, const SettingsPage& page) {
  const Rect body{6, 4, s.width - 12, s.height - 10};
  // The scale follows the inner screen that DrawPhone hands to the callback, not the size of the
  // picture.
  DrawPhone(c, body, [&](gfx::Canvas& cc, const Rect& screen) { DrawSettingsScreen(cc, screen, page); });
}

}  // namespace theme
