/*
 * Draws the guide's phone screenshots as flat screens without a phone around them. Functions such
 * as SettingsHome and UsbDebugging build a fresh SettingsPage by value, so a painter can alter its
 * copy without touching the others. Screen draws one page over the whole picture, and Pair draws
 * two side by side with step numbers. Both leave the layout to DrawSettingsScreen and add their
 * borders afterwards, since that call fills its background.
 */
#include "theme/Painters.h"
#include "theme/PhoneScreens.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Rect;
using Trail = ScreenRow::Trail;

ScreenRow Plain(const char* title, gfx::Colour icon) { return Row(title, Trail::Chevron, icon); }

// The fields are given in the order of SettingsPage. The `{}` in fourth place is an empty
// optional, so no dialog is drawn, and the empty string after it means no toast.
SettingsPage SettingsHome() {
  return {"Settings",
          false,
          {Plain("Network & internet", style::kAccent), Plain("Connected devices", style::kGreen),
           Plain("Apps", style::kOrange), Plain("Battery", style::kGreen), Plain("Display", style::kAccent),
           Plain("System", style::kGrey), Pointed(Plain("About phone", style::kAccent))},
          {},
          ""};
}

// The marked row has no switch, so DrawRow puts the touch mark 50 units from the right edge, with
// the "x7" bubble beside it: Android turns on the developer options after seven taps on the build
// number. At a width of 200 the five rows end at 16 + 38 + 5 * 36 = 234, so a picture at least 276
// high keeps the toast below them.
SettingsPage BuildNumber() {
  return {"About phone",
          true,
          {Info("Device name", "My phone"), Info("Model", "Phone 8"), Info("Android version", "13"),
           Info("Security update", "1 May 2023"), Pointed(Info("Build number", "TQ2A.230505.002"), "x7")},
          {},
          "You are now a developer!"};
}

SettingsPage SystemDeveloper() {
  return {"System",
          true,
          {Plain("Languages & input", style::kAccent), Plain("Gestures", style::kGreen),
           Plain("Date & time", style::kOrange), Plain("Backup", style::kAccent),
           Pointed(Plain("Developer options", style::kGrey)), Plain("Reset options", style::kRed)},
          {},
          ""};
}

// PaintShotAllowUsbDebugging changes the "USB debugging" row by its index, 2, and the heading
// counts as a row. Adding or moving rows before it means changing that index too.
SettingsPage UsbDebugging() {
  return {"Developer options",
          true,
          {Switch("Use developer options", "", true), Heading("Debugging"),
           Pointed(Switch("USB debugging", "When USB is connected", true)), Info("Revoke authorisations", ""),
           Switch("Wireless debugging", "", false)},
          {},
          ""};
}

void Screen(gfx::Canvas& c, gfx::Size s, const SettingsPage& page) {
  const Rect screen = Rect::FromSize(s);
  DrawSettingsScreen(c, screen, page);
  // Comes after the page, whose white fill would otherwise cover it.
  c.DrawRoundRect(screen, 0, gfx::Pen{style::kLine, 1});
}

// Two screens of one guide step side by side, numbered, with an arrow between them.
void Pair(gfx::Canvas& c, gfx::Size s, const SettingsPage& left, const SettingsPage& right, int firstNumber) {
  // This width gives a scale of exactly 1. The picture must be wider than 400 by enough to hold
  // the 22-pixel arrow: at 440 the gap runs from 200 to 240 and the arrow from 209 to 231.
  const int w = 200;
  const Rect a{0, 0, w, s.height};
  const Rect b{s.width - w, 0, w, s.height};
  DrawSettingsScreen(c, a, left);
  DrawSettingsScreen(c, b, right);
  c.DrawRoundRect(a, 0, gfx::Pen{style::kLine, 1});
  c.DrawRoundRect(b, 0, gfx::Pen{style::kLine, 1});
  const double mid = (a.Right() + b.x) / 2.0;
  DrawArrow(c, {mid - 11, s.height / 2.0}, {mid + 11, s.height / 2.0}, style::kAccent, 3, 7);
  for (int i = 0; i < 2; ++i) {
    // The badge ends 6 pixels short of its screen's right edge and lies on the app bar, which at
    // this scale spans 16 to 54.
    const Rect badge{(i == 0 ? a.Right() : b.Right()) - 26, 20, 20, 20};
    // Drawn without a glyph because the number goes on top of it.
    DrawBadge(c, badge, style::kAccent, Glyph::None);
    TextLine(c, std::to_string(firstNumber + i), style::Bold(12), style::kWhite, badge, gfx::HAlign::Center);
  }
}

}  // namespace

void PaintShotSettingsAboutPhone(gfx::Canvas& c, gfx::Size s) { Screen(c, s, SettingsHome()); }
void PaintShotBuildNumber(gfx::Canvas& c, gfx::Size s) { Screen(c, s, BuildNumber()); }
void PaintShotSystemDeveloper(gfx::Canvas& c, gfx::Size s) { Screen(c, s, SystemDeveloper()); }
void PaintShotUsbDebugging(gfx::Canvas& c, gfx::Size s) { Screen(c, s, UsbDebugging()); }

// The braced list becomes a temporary SettingsPage that lives until Screen returns.
void PaintShotSettingsDeveloper(gfx::Canvas& c, gfx::Size s) {
  Screen(c, s,
         {"Settings",
          false,
          {Plain("Accounts and backup", style::kAccent), Plain("Google", style::kGreen),
           Plain("Advanced features", style::kOrange), Plain("Software update", style::kAccent),
           Plain("About phone", style::kGrey), Pointed(Plain("Developer options", style::kGrey))},
          {},
          ""});
}

void PaintShotAllowUsbDebugging(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page = UsbDebugging();
  // The dialog's Allow button takes over as the place to touch, so the row behind it loses its
  // tint and its mark. Both flags have to go, as DrawRow tests them separately.
  page.rows[2].highlight = false;
  page.rows[2].tap = false;
  page.dialog = AllowUsbDebuggingDialog("Allow");
  Screen(c, s, page);
}

void PaintShotSoftwareInformation(gfx::Canvas& c, gfx::Size s) {
  Screen(c, s,
         {"Software information",
          true,
          {Info("One UI version", "5.1"), Info("Android version", "13"),
           Info("Baseband version", "S918BXXU1AWC8"), Info("Kernel version", "5.15.41"),
           Pointed(Info("Build number", "TP1A.220624.014"), "x7")},
          {},
          "Developer mode has been turned on"});
}

// The row to tap is the second one here, so its bubble reaches up over the "Device name" row.
void PaintShotMiuiVersion(gfx::Canvas& c, gfx::Size s) {
  Screen(c, s,
         {"About phone",
          true,
          {Info("Device name", "My phone"), Pointed(Info("MIUI version", "14.0.3"), "x7"),
           Info("Android version", "13"), Info("Processor", "Octa-core"), Info("RAM", "8.0 GB")},
          {},
          "You are now a developer!"});
}

void PaintShotAdditionalSettings(gfx::Canvas& c, gfx::Size s) {
  Screen(c, s,
         {"Settings",
          false,
          {Plain("Display", style::kOrange), Plain("Sound & vibration", style::kAccent),
           Plain("Notifications", style::kRed), Plain("Passwords & security", style::kGreen),
           Pointed(Plain("Additional settings", style::kGrey)), Plain("Battery", style::kGreen),
           Plain("About phone", style::kAccent)},
          {},
          ""});
}

// Two rows in a row are marked, and each gets a touch mark on its own switch. As highlighted rows
// have no separator, their tints join into one block.
void PaintShotUsbDebuggingSecurity(gfx::Canvas& c, gfx::Size s) {
  Screen(c, s,
         {"Developer options",
          true,
          {Heading("Debugging"), Pointed(Switch("USB debugging", "When USB is connected", true)),
           Pointed(Switch("Install via USB", "Allow installing apps via USB", true)),
           Switch("USB debugging (Security)", "", false), Info("Revoke authorisations", "")},
          {},
          ""});
}

void PaintShotUsbDebuggingChargeOnly(gfx::Canvas& c, gfx::Size s) {
  Screen(c, s,
         {"Developer options",
          true,
          {Heading("Debugging"), Pointed(Switch("USB debugging", "When USB is connected", true)),
           Pointed(Switch("ADB in charging mode", "Also in charge-only mode", true)),
           Info("Revoke authorisations", ""), Switch("Wireless debugging", "", false)},
          {},
          ""});
}

// The numbers continue across the two pictures: 1 and 2 here, 3 and 4 in the next, so the first
// number of the second must follow the last of the first.
void PaintShotAndroid6Step1(gfx::Canvas& c, gfx::Size s) { Pair(c, s, SettingsHome(), BuildNumber(), 1); }
void PaintShotAndroid6Step2(gfx::Canvas& c, gfx::Size s) { Pair(c, s, SystemDeveloper(), UsbDebugging(), 3); }

}  // namespace theme
