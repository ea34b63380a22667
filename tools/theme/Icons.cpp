/*
 * Draws small flat icons from circles, arcs, polygons and rounded rectangles, all sized from the
 * image size passed in. Shared helpers in the unnamed namespace take the pressed or lit state, a
 * direction or a colour; the public functions either fix those arguments or draw a shape of their
 * own. Nothing is kept between calls, but the order inside a painter matters, since later shapes
 * cover earlier ones. Many coordinates are written on a 20-unit or 60-unit grid and multiplied by
 * a scale taken from the width alone, so the images are expected to be square.
 */
#include <cmath>

#include "theme/Painters.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Colour;
using gfx::Rect;

Rect Box(gfx::Size s) { return Rect::FromSize(s); }
double Unit(gfx::Size s) { return s.width / 20.0; }  // the small icons are designed on a 20-pixel grid

// The round arrow buttons of the guide: white with a light ring, or filled with the accent when pressed.
void PaintArrowButton(gfx::Canvas& c, gfx::Size s, Direction direction, bool pressed) {
  const double r = s.width / 2.0 - 1.5;
  const double cx = s.width / 2.0, cy = s.height / 2.0;
  if (pressed) {
    FillCircle(c, cx, cy, r, style::kAccent);
  } else {
    FillCircle(c, cx, cy, r, style::kWhite);
    StrokeArc(c, cx, cy, r - 0.5, 0, 360, style::kLine, 1.2);
  }
  // The chevron fills the middle half of the button in both states, so pressing changes colours
  // but does not move it.
  DrawChevron(c, Rect{s.width / 4, s.height / 4, s.width / 2, s.height / 2}, direction,
              pressed ? style::kWhite : style::kGrey, s.width / 14.0);
}

// Angles grow clockwise from the right because y points down, so 225 to 315 is a quarter fan
// centred on straight up (270). The radii differ by 4.2 units and the strokes are 2.1 wide, which
// leaves gaps as wide as the arcs.
void PaintWifiArcs(gfx::Canvas& c, gfx::Size s, Colour colour) {
  const double u = Unit(s);
  const double cx = s.width / 2.0, cy = s.height * 0.8;
  StrokeArc(c, cx, cy, 12.5 * u, 225, 315, colour, 2.1 * u);
  StrokeArc(c, cx, cy, 8.3 * u, 225, 315, colour, 2.1 * u);
  StrokeArc(c, cx, cy, 4.1 * u, 225, 315, colour, 2.1 * u);
  FillCircle(c, cx, cy, 1.5 * u, colour);
}

// The cross is white in both states; pressing only adds a translucent disc, painted first so that
// it lies behind.
void PaintCloseGlyph(gfx::Canvas& c, gfx::Size s, bool pressed) {
  if (pressed) FillCircle(c, s.width / 2.0, s.height / 2.0, s.width / 2.0, style::kWhite.WithAlpha(70));
  DrawCross(c, Box(s).Inset(s.width / 8, s.height / 8), style::kWhite, s.width / 7.0);
}

// The radius doubles as both centre coordinates, which centres the disc only in a square image.
void PaintDeviceClose(gfx::Canvas& c, gfx::Size s, bool pressed) {
  const double r = s.width / 2.0;
  FillCircle(c, r, r, r, pressed ? style::kRed : style::kLine);
  DrawCross(c, Box(s).Inset(s.width / 10, s.height / 10), pressed ? style::kWhite : style::kGrey,
            s.width / 9.0);
}

// A phone outline with a screen, used by the device entries.
void PaintPhoneGlyph(gfx::Canvas& c, const Rect& body, Colour colour) {
  const double radius = body.width * 0.2;
  c.FillRoundRect(body, radius, colour);
  // At least 2 pixels of frame, so that the border survives at small sizes: a body 12 wide would
  // give 12 / 7 = 1, and the screen is then 12 - 4 = 8 wide.
  const int side = std::max(2, body.width / 7);
  const Rect screen{body.x + side, body.y + body.height / 8, body.width - 2 * side, body.height * 5 / 8 + 1};
  c.FillRoundRect(screen, 1.5, style::kWhite);
  FillCircle(c, body.x + body.width / 2.0, body.Bottom() - body.height / 9.0,
             std::max(1.2, body.width / 12.0), style::kWhite);
}

// The solid disc has radius r - 3 in both states; lit adds a faint halo in the 3 pixels around it,
// so the disc keeps its size when a step lights up.
void PaintStepIcon(gfx::Canvas& c, gfx::Size s, bool lit) {
  const double r = s.width / 2.0;
  if (lit) {
    FillCircle(c, r, r, r, style::kAccent.WithAlpha(45));
    FillCircle(c, r, r, r - 3, style::kAccent);
    DrawCheck(c, Box(s).Inset(6, 6), style::kWhite, 2.4);
  } else {
    FillCircle(c, r, r, r - 3, Colour::FromRgb(0xE3, 0xE7, 0xEC));
    FillCircle(c, r, r, r * 0.28, style::kWhite);
  }
}

void PaintDetail(gfx::Canvas& c, gfx::Size s, bool pressed) {
  const double r = s.width / 2.0 - 1;
  if (pressed) {
    FillCircle(c, s.width / 2.0, s.height / 2.0, r, style::kAccent);
  } else {
    FillCircle(c, s.width / 2.0, s.height / 2.0, r, style::kWhite);
    StrokeArc(c, s.width / 2.0, s.height / 2.0, r - 0.75, 0, 360, style::kAccent, 1.5);
  }
  // Three rows of a details list.
  const Colour ink = pressed ? style::kWhite : style::kAccent;
  for (int i = 0; i < 3; ++i) {
    // Rows at 0.36, 0.50 and 0.64 of the height, evenly spaced about the middle.
    const double y = s.height * (0.36 + 0.14 * i);
    FillCircle(c, s.width * 0.34, y, 1.3, ink);
    StrokePolyline(c, {{s.width * 0.45, y}, {s.width * 0.7, y}}, ink, 1.6);
  }
}

// The common base of the backup and restore tiles, on a 60-unit grid. It must be painted before
// their arrows, as it fills the whole image. The tray is an open line, with no top edge.
void PaintToolTile(gfx::Canvas& c, gfx::Size s, Colour soft, Colour strong) {
  c.FillRoundRect(Box(s), 14, soft);
  // A tray.
  const double u = s.width / 60.0;
  StrokePolyline(c, {{16 * u, 34 * u}, {16 * u, 44 * u}, {44 * u, 44 * u}, {44 * u, 34 * u}}, strong,
                 3.2 * u);
}

}  // namespace

// These wrappers fix the state so that each image has a function with the plain canvas-and-size
// signature.
void PaintCloseNormal(gfx::Canvas& c, gfx::Size s) { PaintCloseGlyph(c, s, false); }
void PaintClosePressed(gfx::Canvas& c, gfx::Size s) { PaintCloseGlyph(c, s, true); }
void PaintDeviceCloseNormal(gfx::Canvas& c, gfx::Size s) { PaintDeviceClose(c, s, false); }
void PaintDeviceClosePressed(gfx::Canvas& c, gfx::Size s) { PaintDeviceClose(c, s, true); }

void PaintConnectedPhone(gfx::Canvas& c, gfx::Size s) {
  // Margins of 5/16 on both sides and 1/8 above and below centre the phone. Multiplying before
  // dividing keeps the integer fractions accurate: for 32 pixels, x is 10 and the width 12.
  const Rect body{s.width * 5 / 16, s.height / 8, s.width * 3 / 8, s.height * 3 / 4};
  PaintPhoneGlyph(c, body, style::kAccent);
  // A green dot: the phone is there.
  FillCircle(c, body.Right() + 1, body.y + 3, 4.2, style::kWhite);
  // The white disc beneath is 1.2 larger in radius and shows as a rim that parts the dot from the
  // phone.
  FillCircle(c, body.Right() + 1, body.y + 3, 3, style::kGreen);
}

void PaintWifiNormal(gfx::Canvas& c, gfx::Size s) { PaintWifiArcs(c, s, style::kAccent); }
void PaintWifiPressed(gfx::Canvas& c, gfx::Size s) { PaintWifiArcs(c, s, style::kWhite); }

void PaintContentCheckNo(gfx::Canvas& c, gfx::Size s) {
  c.FillRoundRect(Box(s).Inset(1, 1), 3.5, style::kWhite);
  c.DrawRoundRect(Box(s).Inset(1, 1), 3.5, gfx::Pen{style::kMuted, 1.5});
}

// Same inset and corner radius as the unchecked box, so the outline stays put when the state
// changes.
void PaintContentCheckYes(gfx::Canvas& c, gfx::Size s) {
  c.FillRoundRect(Box(s).Inset(1, 1), 3.5, style::kAccent);
  DrawCheck(c, Box(s).Inset(2, 2), style::kWhite, s.width / 8.0);
}

void PaintSectionHome(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  FillPolygon(c,
              {{2 * u, 10 * u},
               {10 * u, 2.5 * u},
               {18 * u, 10 * u},
               {16 * u, 10 * u},
               {16 * u, 17.5 * u},
               {4 * u, 17.5 * u},
               {4 * u, 10 * u}},
              style::kAccent);
  // The door. Truncation would make it too narrow, hence the + 1: at 20 pixels it spans x = 8 to
  // 12, centred under the roof's peak at 10.
  c.FillRoundRect(Rect{static_cast<int>(8.3 * u), static_cast<int>(11.5 * u), static_cast<int>(3.4 * u) + 1,
                       static_cast<int>(6 * u)},
                  1, style::kWhite);
}

void PaintSectionApps(gfx::Canvas& c, gfx::Size s) {
  // At 20 pixels the cells are 7, the gap 2 and the margin (20 - 14 - 2) / 2 = 2. The margin
  // serves both axes.
  const int cell = s.width * 7 / 20, gap = s.width * 2 / 20, x0 = (s.width - 2 * cell - gap) / 2;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      // row + col is 1 just for the top right and bottom left cells, which gives the lighter
      // diagonal.
      c.FillRoundRect(Rect{x0 + col * (cell + gap), x0 + row * (cell + gap), cell, cell}, 2.2,
                      row + col == 1 ? style::kAccent.WithAlpha(150) : style::kAccent);
    }
  }
}

void PaintSectionContacts(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  FillCircle(c, 10 * u, 6.8 * u, 3.8 * u, style::kAccent);
  c.PushClip(Rect{0, static_cast<int>(12 * u), s.width, s.height});
  // The ellipse runs from 12 to 24 units in a 20-unit image, so its lower part falls outside and
  // the rest reads as shoulders.
  c.FillEllipse(Rect{static_cast<int>(3 * u), static_cast<int>(12 * u), static_cast<int>(14 * u),
                     static_cast<int>(12 * u)},
                style::kAccent);
  c.PopClip();
}

void PaintSectionSms(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  c.FillRoundRect(Rect{static_cast<int>(2 * u), static_cast<int>(3 * u), static_cast<int>(16 * u),
                       static_cast<int>(11 * u)},
                  3 * u, style::kAccent);
  // The tail starts at 13 units, one above the bubble's lower edge at 14, so the two shapes join
  // without a seam.
  FillPolygon(c, {{5 * u, 13 * u}, {5 * u, 17.5 * u}, {9.5 * u, 13 * u}}, style::kAccent);
  for (int i = 0; i < 3; ++i) FillCircle(c, (6.5 + 3.5 * i) * u, 8.5 * u, 1.2 * u, style::kWhite);
}

void PaintSectionMusic(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  // Stem and flag in one line; the stem's foot ends inside the note head drawn next.
  StrokePolyline(c, {{13 * u, 14 * u}, {13 * u, 3 * u}, {17 * u, 5.5 * u}}, style::kAccent, 2 * u);
  c.FillEllipse(Rect{static_cast<int>(5.5 * u), static_cast<int>(11.5 * u), static_cast<int>(8.2 * u),
                     static_cast<int>(6.2 * u)},
                style::kAccent);
}

void PaintSectionPhoto(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  const Rect frame{static_cast<int>(2 * u), static_cast<int>(3.5 * u), static_cast<int>(16 * u),
                   static_cast<int>(13 * u)};
  c.FillRoundRect(frame, 2.5 * u, style::kAccent);
  // The hills reach the frame's lower corners, so they are clipped to its rounded outline. The
  // clip must be popped again, or it would limit later drawing too.
  c.PushClip(gfx::Path::RoundRect(frame, 2.5 * u));
  FillPolygon(
      c, {{2 * u, 16.5 * u}, {7.5 * u, 9.5 * u}, {11 * u, 13.5 * u}, {13 * u, 11.5 * u}, {18 * u, 16.5 * u}},
      style::kWhite.WithAlpha(235));
  c.PopClip();
  FillCircle(c, 13.5 * u, 7.5 * u, 1.6 * u, style::kWhite);
}

void PaintSectionVideo(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  c.FillRoundRect(Rect{static_cast<int>(2 * u), static_cast<int>(5 * u), static_cast<int>(11 * u),
                       static_cast<int>(10 * u)},
                  2.2 * u, style::kAccent);
  FillPolygon(c, {{13.5 * u, 9 * u}, {18 * u, 6 * u}, {18 * u, 14 * u}, {13.5 * u, 11 * u}}, style::kAccent);
}

void PaintSectionBook(gfx::Canvas& c, gfx::Size s) {
  const double u = Unit(s);
  FillPolygon(c, {{2 * u, 4.5 * u}, {9.3 * u, 5.5 * u}, {9.3 * u, 17 * u}, {2 * u, 16 * u}}, style::kAccent);
  // The right page mirrors the left about x = 10, leaving a 1.4-unit spine; the lower alpha tells
  // the two apart.
  FillPolygon(c, {{10.7 * u, 5.5 * u}, {18 * u, 4.5 * u}, {18 * u, 16 * u}, {10.7 * u, 17 * u}},
              style::kAccent.WithAlpha(170));
}

void PaintBackupTool(gfx::Canvas& c, gfx::Size s) {
  PaintToolTile(c, s, style::kAccentSoft, style::kAccent);
  const double u = s.width / 60.0;
  // Drawn from 38 up to 13, out of the tray.
  DrawArrow(c, {30 * u, 38 * u}, {30 * u, 13 * u}, style::kAccent, 3.4 * u, 8 * u);
}

void PaintRestoreTool(gfx::Canvas& c, gfx::Size s) {
  const Colour soft = Colour::FromRgb(0xE4, 0xF6, 0xEC);
  PaintToolTile(c, s, soft, style::kGreen);
  const double u = s.width / 60.0;
  // The end angle passes 360 on purpose: 200 to 500 sweeps 300 degrees clockwise and stops at 140.
  StrokeArc(c, 30 * u, 22 * u, 10 * u, 200, 500, style::kGreen, 3.2 * u);
  // The arrow head at the end of the circular arrow.
  const double a = 500 * 3.14159265 / 180.0;
  // The point where the arc stops: at 140 degrees, about (22.3, 28.4) in tile units. The head's
  // corners are offsets from it, so changing the arc's centre or radius moves the head along; a
  // new end angle must also go into a.
  const double ex = 30 * u + 10 * u * std::cos(a), ey = 22 * u + 10 * u * std::sin(a);
  FillPolygon(c, {{ex - 5 * u, ey - 1 * u}, {ex + 4.5 * u, ey - 4 * u}, {ex + 1.5 * u, ey + 5.5 * u}},
              style::kGreen);
}

void PaintProcessEnable(gfx::Canvas& c, gfx::Size s) { PaintStepIcon(c, s, true); }
void PaintProcessDisable(gfx::Canvas& c, gfx::Size s) { PaintStepIcon(c, s, false); }
void PaintBackNormal(gfx::Canvas& c, gfx::Size s) { PaintArrowButton(c, s, Direction::Left, false); }
void PaintBackPressed(gfx::Canvas& c, gfx::Size s) { PaintArrowButton(c, s, Direction::Left, true); }
void PaintAdvanceNormal(gfx::Canvas& c, gfx::Size s) { PaintArrowButton(c, s, Direction::Right, false); }
void PaintAdvancePressed(gfx::Canvas& c, gfx::Size s) { PaintArrowButton(c, s, Direction::Right, true); }
void PaintDetailNormal(gfx::Canvas& c, gfx::Size s) { PaintDetail(c, s, false); }
void PaintDetailPressed(gfx::Canvas& c, gfx::Size s) { PaintDetail(c, s, true); }

void PaintMyDevicePhone(gfx::Canvas& c, gfx::Size s) {
  FillCircle(c, s.width / 2.0, s.height / 2.0, s.width / 2.0, style::kAccentSoft);
  PaintPhoneGlyph(c, Rect{s.width * 11 / 32, s.height / 5, s.width * 5 / 16, s.height * 3 / 5},
                  style::kAccent);
  // The badge is 30 percent of the width and starts at 68 percent, so it ends just inside the
  // right edge. The white disc, 2 pixels larger in radius, separates it from the phone.
  const int b = s.width * 3 / 10;
  FillCircle(c, s.width * 0.68 + b / 2.0, s.height * 0.66 + b / 2.0, b / 2.0 + 2, style::kWhite);
  DrawBadge(c, Rect{static_cast<int>(s.width * 0.68), static_cast<int>(s.height * 0.66), b, b}, style::kGreen,
            Glyph::Check);
}

}  // namespace theme
