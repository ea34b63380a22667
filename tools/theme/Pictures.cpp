/*
 * Paints the scenes about linking a phone to a computer: the cable between them, a broken link,
 * the phone's prompts, and desktop windows for a driver warning and a firewall question. The
 * painters are independent and keep no state; within one, the order of calls matters because later
 * shapes cover earlier ones. Phone prompts are described as a SettingsPage and handed to
 * PaintPhoneWithPage, while the desktop scenes place their content relative to the body rectangle
 * that DrawDesktopWindow returns. DesktopSkeleton and DrawAppScreen serve as callbacks that fill
 * the monitor and phone screens.
 */
#include "theme/Painters.h"
#include "theme/PhoneScreens.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Colour;
using gfx::Rect;

// A desktop screen with one window of the program.
void DesktopSkeleton(gfx::Canvas& c, const Rect& s) {
  // Everything below is a fraction of the given screen, so the same sketch serves the small
  // monitor of PaintConnectHome and the larger one of PaintComputer.
  c.FillRect(s, Colour::FromRgb(0xEA, 0xF1, 0xFB));
  const Rect window = s.Inset(s.width / 8, s.height / 7);
  c.FillRoundRect(window, 3, style::kWhite);
  c.FillRect(Rect{window.x, window.y, window.width, window.height / 5}, style::kAccent);
  c.FillRect(Rect{window.x, window.y + window.height / 5, window.width / 4, window.height * 4 / 5},
             style::kPanel);
  // The bars shrink by a fixed 8 pixels while their spacing scales. A window 84 wide and 60 high
  // gets bars 42, 34 and 26 wide, at 20, 30 and 40 below its top; the window must be wider than 33
  // pixels for the last bar to keep a width.
  for (int i = 0; i < 3; ++i) {
    c.FillRoundRect(Rect{window.x + window.width / 3, window.y + window.height / 3 + i * window.height / 6,
                         window.width / 2 - i * 8, 4},
                    2, style::kLine);
  }
}

// A plug at the end of a cable, pointing right (or left when `mirrored`).
void DrawPlug(gfx::Canvas& c, double x, double cy, bool mirrored, Colour colour) {
  const double dir = mirrored ? -1 : 1;
  // x is the end where the cable enters. A rectangle is given by its left edge, so the mirrored
  // plug subtracts its own size: body from x - 16 to x, tip from x - 22 to x - 16.
  const double bodyX = mirrored ? x - 16 : x;
  c.FillRoundRect(Rect{static_cast<int>(bodyX), static_cast<int>(cy - 6), 16, 12}, 3, colour);
  const double tipX = mirrored ? x - 22 : x + 16;
  c.FillRect(Rect{static_cast<int>(tipX), static_cast<int>(cy - 4), 6, 8}, style::kMuted);
  (void)dir;
}

}  // namespace

void PaintConnectHome(gfx::Canvas& c, gfx::Size s) {
  // A soft stage behind the scene.
  c.FillEllipse(Rect{60, 22, s.width - 120, s.height - 30}, style::kAccentSoft);
  // The phone on the left, the computer on the right, the cable between them under the caption.
  const Rect phone{24, 46, 70, 126};
  // Tied to the right edge while the phone is tied to the left, so a wider picture only lengthens
  // the cable.
  const Rect monitor{s.width - 150, 56, 132, 112};
  const double cableY = 138;
  // Both ends run under the devices, 6 pixels into the phone and 8 into the monitor. Those are
  // painted later and hide the ends, so the cable must come first.
  StrokePolyline(c, {{phone.Right() - 6.0, cableY}, {monitor.x + 8.0, cableY}}, style::kAccentMid, 3);
  // The dots do not avoid the middle, because the emblem's disc is painted over them. In a picture
  // 400 wide they run from 114 to 226, and the disc around 200 hides those at 178, 194 and 210.
  for (double x = phone.Right() + 20.0; x < monitor.x - 10; x += 16)
    FillCircle(c, x, cableY, 2.4, style::kAccent);
  DrawMonitor(c, monitor, DesktopSkeleton);
  DrawPhone(c, phone, DrawAppScreen);
  // The USB emblem in a white disc in the middle of the cable.
  const double cx = s.width / 2.0;
  FillCircle(c, cx, cableY, 24, style::kWhite);
  StrokeArc(c, cx, cableY, 24, 0, 360, style::kAccentMid, 1.5);
  // The emblem is a stem with an arrowhead and two branches, one ending in a dot and the other in
  // a square. Its parts are offsets from cx and cableY, so it moves as a whole.
  StrokePolyline(c, {{cx, cableY + 12}, {cx, cableY - 12}}, style::kAccent, 2.4);
  FillPolygon(c, {{cx - 4, cableY - 10}, {cx, cableY - 16}, {cx + 4, cableY - 10}}, style::kAccent);
  StrokePolyline(c, {{cx, cableY + 4}, {cx - 9, cableY - 2}, {cx - 9, cableY - 6}}, style::kAccent, 2.2);
  FillCircle(c, cx - 9, cableY - 7, 2.6, style::kAccent);
  StrokePolyline(c, {{cx, cableY + 1}, {cx + 9, cableY - 5}, {cx + 9, cableY - 8}}, style::kAccent, 2.2);
  // Rect takes whole pixels, and cx ends in .5 when the width is odd, hence the casts. The square
  // spans cx + 6 to cx + 12, centred on the branch at cx + 9.
  c.FillRect(Rect{static_cast<int>(cx + 6), static_cast<int>(cableY - 13), 6, 5}, style::kAccent);
  FillCircle(c, cx, cableY + 13, 3.2, style::kAccent);
}

void PaintPhone(gfx::Canvas& c, gfx::Size s) {
  DrawPhone(c, Rect{12, 4, s.width - 24, s.height - 10}, DrawAppScreen);
}

void PaintComputer(gfx::Canvas& c, gfx::Size s) {
  DrawMonitor(c, Rect{6, 4, s.width - 12, s.height - 8}, DesktopSkeleton);
}

void PaintConnectBreak(gfx::Canvas& c, gfx::Size s) {
  const double cy = s.height / 2.0;
  const double cx = s.width / 2.0;
  // The cables reach 2 pixels into the plugs, which are drawn next and cover the joints.
  StrokePolyline(c, {{4, cy}, {cx - 40, cy}}, style::kMuted, 3);
  StrokePolyline(c, {{cx + 40, cy}, {s.width - 4.0, cy}}, style::kMuted, 3);
  // The tips end 20 pixels either side of the centre. The white disc of radius 12 therefore leaves
  // 8 pixels free on both sides.
  DrawPlug(c, cx - 42, cy, false, style::kGrey);
  DrawPlug(c, cx + 42, cy, true, style::kGrey);
  FillCircle(c, cx, cy, 12, style::kWhite);
  DrawBadge(c, Rect{static_cast<int>(cx - 10), static_cast<int>(cy - 10), 20, 20}, style::kRed, Glyph::Cross);
}

void PaintDebugSucceeded(gfx::Canvas& c, gfx::Size s) {
  // The fields are filled by position: title, back arrow, rows, dialog, toast. No row is marked as
  // pointed at, so the touch mark on the dialog's OK button is the one thing that draws the eye.
  SettingsPage page{
      "Developer options",
      true,
      {Switch("Use developer options", "", true), Heading("Debugging"),
       Switch("USB debugging", "When USB is connected", true), Switch("Wireless debugging", "", false)},
      AllowUsbDebuggingDialog("OK"),
      ""};
  PaintPhoneWithPage(c, s, page);
}

void PaintAllowMtpAccess(gfx::Canvas& c, gfx::Size s) {
  // The empty checkbox text makes DrawDialog leave out the tick line and its height. The 1 is the
  // index of ALLOW, which gets the outline and the touch mark.
  SettingsPage page{"Settings",
                    false,
                    {Row("Network & internet", ScreenRow::Trail::Chevron, style::kAccent),
                     Row("Connected devices", ScreenRow::Trail::Chevron, style::kGreen),
                     Row("Apps", ScreenRow::Trail::Chevron, style::kOrange),
                     Row("Storage", ScreenRow::Trail::Chevron, style::kGrey)},
                    ScreenDialog{"Allow access to phone data?",
                                 "The connected computer will be able to access the data on this phone.",
                                 "",
                                 {"DENY", "ALLOW"},
                                 1},
                    ""};
  PaintPhoneWithPage(c, s, page);
}

void PaintDriverVerify(gfx::Canvas& c, gfx::Size s) {
  // The content below uses fixed offsets from this rectangle. The second choice ends 148 pixels
  // below its top (58 + 40 + 10 + 40), so the window has to leave at least that much room.
  const Rect body = DrawDesktopWindow(c, Rect{8, 6, s.width - 16, s.height - 16}, "Security warning");
  DrawShield(c, Rect{body.x + 18, body.y + 14, 30, 36}, style::kRed, Glyph::Exclamation);
  Text(c, "The publisher of this driver software can't be verified", style::Bold(14), style::kInk,
       Rect{body.x + 60, body.y + 14, body.width - 76, 40});
  // The two choices; the second is the one the hint asks for.
  const Rect first{body.x + 60, body.y + 58, body.width - 80, 40};
  c.FillRoundRect(first, 4, style::kWhite);
  c.DrawRoundRect(first, 4, gfx::Pen{style::kLine, 1});
  DrawArrow(c, {first.x + 12.0, first.y + 12.0}, {first.x + 22.0, first.y + 12.0}, style::kGrey, 1.8, 4);
  TextLine(c, "Don't install this driver software", style::Bold(12), style::kGrey,
           Rect{first.x + 32, first.y + 3, first.width - 40, 18});
  TextLine(c, "Check the manufacturer's website for updated driver software.", style::Regular(10),
           style::kMuted, Rect{first.x + 32, first.y + 20, first.width - 40, 16});
  const Rect second{body.x + 60, first.Bottom() + 10, body.width - 80, 40};
  c.FillRoundRect(second, 4, style::kAccentSoft);
  c.DrawRoundRect(second, 4, gfx::Pen{style::kAccent, 1.5});
  DrawArrow(c, {second.x + 12.0, second.y + 12.0}, {second.x + 22.0, second.y + 12.0}, style::kAccent, 1.8,
            4);
  TextLine(c, "Install this driver software anyway", style::Bold(12), style::kAccentDark,
           Rect{second.x + 32, second.y + 3, second.width - 40, 18});
  TextLine(c, "Only install driver software obtained from a trusted source.", style::Regular(10),
           style::kGrey, Rect{second.x + 32, second.y + 20, second.width - 40, 16});
  // Set near the right end of the choice, away from the start of its text.
  DrawTap(c, second.Right() - 40, second.y + 22, 12);
}

void PaintDownloadFailed(gfx::Canvas& c, gfx::Size s) {
  const double cx = s.width / 2.0, cy = s.height / 2.0 - 4;
  FillCircle(c, cx, cy, 70, style::kPanel);
  StrokeArc(c, cx, cy, 62, 0, 360, style::kLine, 6);
  // The driver package: a chip with pins.
  const Rect chip{static_cast<int>(cx - 26), static_cast<int>(cy - 26), 52, 52};
  // One pass draws one pin on each of the four sides. The offsets are 8, 19, 30 and 41 on a
  // 52-pixel chip; the first equals the corner radius, so the pins keep clear of that rounding.
  for (int i = 0; i < 4; ++i) {
    const int off = 8 + i * 11;
    c.FillRect(Rect{chip.x + off, chip.y - 6, 4, 6}, style::kMuted);
    c.FillRect(Rect{chip.x + off, chip.Bottom(), 4, 6}, style::kMuted);
    c.FillRect(Rect{chip.x - 6, chip.y + off, 6, 4}, style::kMuted);
    c.FillRect(Rect{chip.Right(), chip.y + off, 6, 4}, style::kMuted);
  }
  c.FillRoundRect(chip, 8, style::kGrey);
  c.FillRoundRect(chip.Inset(12, 12), 4, style::kMuted);
  // The disc and the badge share the centre cx + 34, cy + 34. With radii 17 and 14, a white rim of
  // 3 pixels separates the badge from the chip and the ring behind it.
  FillCircle(c, cx + 34, cy + 34, 17, style::kWhite);
  DrawBadge(c, Rect{static_cast<int>(cx + 20), static_cast<int>(cy + 20), 28, 28}, style::kRed, Glyph::Cross);
}

void PaintFirewallBlock(gfx::Canvas& c, gfx::Size s) {
  const Rect body = DrawDesktopWindow(c, Rect{8, 6, s.width - 16, s.height - 16}, "Firewall");
  DrawShield(c, Rect{body.x + 16, body.y + 10, 24, 29}, style::kAccent, Glyph::Check);
  TextLine(c, "Allow this app on these networks?", style::Bold(13), style::kInk,
           Rect{body.x + 52, body.y + 8, body.width - 64, 20});
  const struct {
    const char* label;
    bool ticked;
  } options[] = {{"Private networks, such as home or work", true}, {"Public networks", false}};
  // The bound of 2 must match the length of `options`.
  for (int i = 0; i < 2; ++i) {
    const Rect box{body.x + 52, body.y + 36 + 19 * i, 12, 12};
    if (options[i].ticked) {
      c.FillRoundRect(box, 2.5, style::kAccent);
      DrawCheck(c, box, style::kWhite, 1.6);
    } else {
      c.FillRoundRect(box, 2.5, style::kWhite);
      c.DrawRoundRect(box, 2.5, gfx::Pen{style::kMuted, 1.2});
    }
    // The label box is 18 high against 12 for the tick box, so starting 3 pixels higher centres
    // the two on each other.
    TextLine(c, options[i].label, style::Regular(11), style::kInk,
             Rect{box.Right() + 8, box.y - 3, body.width - 90, 18});
  }
  const Rect cancel{body.Right() - 84, body.Bottom() - 32, 72, 24};
  // Placed from Cancel, which is itself placed from the right edge: 104 to the left and 96 wide
  // leaves a gap of 8, and both move together when the window changes size.
  const Rect allow{cancel.x - 104, cancel.y, 96, 24};
  DrawDesktopButton(c, allow, "Allow access", true);
  DrawDesktopButton(c, cancel, "Cancel", false);
  DrawTap(c, allow.x + allow.width * 0.72, allow.y + allow.height * 0.7, 12);
}

}  // namespace theme
