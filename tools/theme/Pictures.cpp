#include "theme/Painters.h"
#include "theme/PhoneScreens.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Colour;
using gfx::Rect;

// A calm app screen: status bar, accent header and a few content rows drawn as soft bars.
void AppSkeleton(gfx::Canvas& c, const Rect& s) {
  c.FillRect(s, style::kWhite);
  const int bar = DrawStatusBar(c, s);
  const int header = s.height / 5;
  c.FillRect(Rect{s.x, s.y + bar, s.width, header}, style::kAccent);
  c.FillRoundRect(Rect{s.x + s.width / 8, s.y + bar + header / 3, s.width / 2, header / 4}, 2,
                  style::kWhite.WithAlpha(200));
  int y = s.y + bar + header + s.height / 14;
  for (int i = 0; i < 4 && y + 16 < s.Bottom(); ++i) {
    FillCircle(c, s.x + s.width / 6.0, y + 6, s.width / 14.0, i == 0 ? style::kAccentMid : style::kLine);
    c.FillRoundRect(Rect{s.x + s.width / 3, y + 1, s.width / 2, 4}, 2, style::kLine);
    c.FillRoundRect(Rect{s.x + s.width / 3, y + 8, s.width / 3, 3}, 1.5, style::kPanel);
    y += s.height / 7;
  }
}

// A desktop screen with one window of the program.
void DesktopSkeleton(gfx::Canvas& c, const Rect& s) {
  c.FillRect(s, Colour::FromRgb(0xEA, 0xF1, 0xFB));
  const Rect window = s.Inset(s.width / 8, s.height / 7);
  c.FillRoundRect(window, 3, style::kWhite);
  c.FillRect(Rect{window.x, window.y, window.width, window.height / 5}, style::kAccent);
  c.FillRect(Rect{window.x, window.y + window.height / 5, window.width / 4, window.height * 4 / 5},
             style::kPanel);
  for (int i = 0; i < 3; ++i) {
    c.FillRoundRect(Rect{window.x + window.width / 3, window.y + window.height / 3 + i * window.height / 6,
                         window.width / 2 - i * 8, 4},
                    2, style::kLine);
  }
}

// A plug at the end of a cable, pointing right (or left when `mirrored`).
void DrawPlug(gfx::Canvas& c, double x, double cy, bool mirrored, Colour colour) {
  const double dir = mirrored ? -1 : 1;
  const double bodyX = mirrored ? x - 16 : x;
  c.FillRoundRect(Rect{static_cast<int>(bodyX), static_cast<int>(cy - 6), 16, 12}, 3, colour);
  const double tipX = mirrored ? x - 22 : x + 16;
  c.FillRect(Rect{static_cast<int>(tipX), static_cast<int>(cy - 4), 6, 8}, style::kMuted);
  (void)dir;
}

// The "Allow ...?" prompts of the phone, shown in a phone frame.
void PaintPromptPhone(gfx::Canvas& c, gfx::Size s, const SettingsPage& page) {
  const Rect body{6, 4, s.width - 12, s.height - 10};
  DrawPhone(c, body, [&](gfx::Canvas& cc, const Rect& screen) { DrawSettingsScreen(cc, screen, page); });
}

}  // namespace

void PaintConnectHome(gfx::Canvas& c, gfx::Size s) {
  // A soft stage behind the scene.
  c.FillEllipse(Rect{60, 22, s.width - 120, s.height - 30}, style::kAccentSoft);
  // The phone on the left, the computer on the right, the cable between them under the caption.
  const Rect phone{24, 46, 70, 126};
  const Rect monitor{s.width - 150, 56, 132, 112};
  const double cableY = 138;
  StrokePolyline(c, {{phone.Right() - 6.0, cableY}, {monitor.x + 8.0, cableY}}, style::kAccentMid, 3);
  for (double x = phone.Right() + 20.0; x < monitor.x - 10; x += 16)
    FillCircle(c, x, cableY, 2.4, style::kAccent);
  DrawMonitor(c, monitor, DesktopSkeleton);
  DrawPhone(c, phone, AppSkeleton);
  // The USB emblem in a white disc in the middle of the cable.
  const double cx = s.width / 2.0;
  FillCircle(c, cx, cableY, 24, style::kWhite);
  StrokeArc(c, cx, cableY, 24, 0, 360, style::kAccentMid, 1.5);
  StrokePolyline(c, {{cx, cableY + 12}, {cx, cableY - 12}}, style::kAccent, 2.4);
  FillPolygon(c, {{cx - 4, cableY - 10}, {cx, cableY - 16}, {cx + 4, cableY - 10}}, style::kAccent);
  StrokePolyline(c, {{cx, cableY + 4}, {cx - 9, cableY - 2}, {cx - 9, cableY - 6}}, style::kAccent, 2.2);
  FillCircle(c, cx - 9, cableY - 7, 2.6, style::kAccent);
  StrokePolyline(c, {{cx, cableY + 1}, {cx + 9, cableY - 5}, {cx + 9, cableY - 8}}, style::kAccent, 2.2);
  c.FillRect(Rect{static_cast<int>(cx + 6), static_cast<int>(cableY - 13), 6, 5}, style::kAccent);
  FillCircle(c, cx, cableY + 13, 3.2, style::kAccent);
}

void PaintPhone(gfx::Canvas& c, gfx::Size s) {
  DrawPhone(c, Rect{12, 4, s.width - 24, s.height - 10}, AppSkeleton);
}

void PaintComputer(gfx::Canvas& c, gfx::Size s) {
  DrawMonitor(c, Rect{6, 4, s.width - 12, s.height - 8}, DesktopSkeleton);
}

void PaintConnectBreak(gfx::Canvas& c, gfx::Size s) {
  const double cy = s.height / 2.0;
  const double cx = s.width / 2.0;
  StrokePolyline(c, {{4, cy}, {cx - 40, cy}}, style::kMuted, 3);
  StrokePolyline(c, {{cx + 40, cy}, {s.width - 4.0, cy}}, style::kMuted, 3);
  DrawPlug(c, cx - 42, cy, false, style::kGrey);
  DrawPlug(c, cx + 42, cy, true, style::kGrey);
  FillCircle(c, cx, cy, 12, style::kWhite);
  DrawBadge(c, Rect{static_cast<int>(cx - 10), static_cast<int>(cy - 10), 20, 20}, style::kRed, Glyph::Cross);
}

void PaintDebugSucceeded(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{
      "Developer options",
      true,
      {Switch("Use developer options", "", true), Heading("Debugging"),
       Switch("USB debugging", "When USB is connected", true), Switch("Wireless debugging", "", false)},
      AllowUsbDebuggingDialog("OK"),
      ""};
  PaintPromptPhone(c, s, page);
}

void PaintAllowMtpAccess(gfx::Canvas& c, gfx::Size s) {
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
  PaintPromptPhone(c, s, page);
}

void PaintDriverVerify(gfx::Canvas& c, gfx::Size s) {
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
  DrawTap(c, second.Right() - 40, second.y + 22, 12);
}

void PaintDownloadFailed(gfx::Canvas& c, gfx::Size s) {
  const double cx = s.width / 2.0, cy = s.height / 2.0 - 4;
  FillCircle(c, cx, cy, 70, style::kPanel);
  StrokeArc(c, cx, cy, 62, 0, 360, style::kLine, 6);
  // The driver package: a chip with pins.
  const Rect chip{static_cast<int>(cx - 26), static_cast<int>(cy - 26), 52, 52};
  for (int i = 0; i < 4; ++i) {
    const int off = 8 + i * 11;
    c.FillRect(Rect{chip.x + off, chip.y - 6, 4, 6}, style::kMuted);
    c.FillRect(Rect{chip.x + off, chip.Bottom(), 4, 6}, style::kMuted);
    c.FillRect(Rect{chip.x - 6, chip.y + off, 6, 4}, style::kMuted);
    c.FillRect(Rect{chip.Right(), chip.y + off, 6, 4}, style::kMuted);
  }
  c.FillRoundRect(chip, 8, style::kGrey);
  c.FillRoundRect(chip.Inset(12, 12), 4, style::kMuted);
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
  for (int i = 0; i < 2; ++i) {
    const Rect box{body.x + 52, body.y + 36 + 19 * i, 12, 12};
    if (options[i].ticked) {
      c.FillRoundRect(box, 2.5, style::kAccent);
      DrawCheck(c, box, style::kWhite, 1.6);
    } else {
      c.FillRoundRect(box, 2.5, style::kWhite);
      c.DrawRoundRect(box, 2.5, gfx::Pen{style::kMuted, 1.2});
    }
    TextLine(c, options[i].label, style::Regular(11), style::kInk,
             Rect{box.Right() + 8, box.y - 3, body.width - 90, 18});
  }
  const Rect cancel{body.Right() - 84, body.Bottom() - 32, 72, 24};
  const Rect allow{cancel.x - 104, cancel.y, 96, 24};
  DrawDesktopButton(c, allow, "Allow access", true);
  DrawDesktopButton(c, cancel, "Cancel", false);
  DrawTap(c, allow.x + allow.width * 0.72, allow.y + allow.height * 0.7, 12);
}

void PaintPermissionAllow(gfx::Canvas& c, gfx::Size s) {
  c.FillEllipse(Rect{18, 10, s.width - 36, s.height - 16}, style::kAccentSoft);
  const Rect phone{s.width / 2 - 36, 14, 72, s.height - 26};
  DrawPhone(c, phone, [](gfx::Canvas& cc, const Rect& screen) {
    cc.FillRect(screen, style::kWhite);
    DrawStatusBar(cc, screen);
    DrawShield(cc, Rect{screen.x + screen.width / 2 - 17, screen.y + 26, 34, 40}, style::kGreen,
               Glyph::Check);
    for (int i = 0; i < 2; ++i) {
      cc.FillRoundRect(Rect{screen.x + 10, screen.y + 76 + i * 10, screen.width - 20 - i * 14, 4}, 2,
                       style::kLine);
    }
  });
  // The data the app asks for, floating around the phone.
  struct Bubble {
    double x, y;
    Colour colour;
  };
  const Bubble bubbles[] = {{34, 40, style::kAccent},
                            {s.width - 34.0, 44, style::kOrange},
                            {30, s.height - 44.0, style::kGreen},
                            {s.width - 32.0, s.height - 40.0, style::kRed}};
  for (const auto& b : bubbles) {
    FillCircle(c, b.x, b.y, 15, style::kWhite);
    FillCircle(c, b.x, b.y, 12, b.colour);
  }
  // Glyphs: a folder, a contact, a call and a message.
  c.FillRoundRect(Rect{27, 35, 14, 10}, 2, style::kWhite);
  c.FillRect(Rect{27, 33, 6, 3}, style::kWhite);
  FillCircle(c, s.width - 34.0, 41, 3.2, style::kWhite);
  c.PushClip(Rect{s.width - 42, 46, 16, 6});
  c.FillEllipse(Rect{s.width - 41, 46, 14, 10}, style::kWhite);
  c.PopClip();
  StrokeArc(c, 30, s.height - 44.0, 5.5, 100, 260, style::kWhite, 3);
  c.FillRoundRect(Rect{s.width - 40, s.height - 46, 16, 10}, 2.5, style::kWhite);
  FillPolygon(c,
              {{s.width - 36.0, s.height - 37.0},
               {s.width - 36.0, s.height - 32.0},
               {s.width - 31.0, s.height - 37.0}},
              style::kWhite);
}

void PaintPermissionPrompt1(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{"Apps",
                    true,
                    {Row("Calculator", ScreenRow::Trail::Chevron, style::kGrey),
                     Row("Calendar", ScreenRow::Trail::Chevron, style::kOrange),
                     Row("Camera", ScreenRow::Trail::Chevron, style::kGrey),
                     Pointed(Row("Companion app", ScreenRow::Trail::Chevron, style::kAccent)),
                     Row("Contacts", ScreenRow::Trail::Chevron, style::kGreen),
                     Row("Files", ScreenRow::Trail::Chevron, style::kOrange),
                     Row("Gallery", ScreenRow::Trail::Chevron, style::kRed)},
                    {},
                    ""};
  PaintPromptPhone(c, s, page);
}

void PaintPermissionPrompt2(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{"App info",
                    true,
                    {Info("Companion app", "Version 3.2"), Row("Notifications"),
                     Pointed(Info("Permissions", "No permissions allowed")), Row("Storage & cache"),
                     Row("Mobile data"), Row("Battery")},
                    {},
                    ""};
  PaintPromptPhone(c, s, page);
}

void PaintPermissionPrompt3(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{"Permissions",
                    true,
                    {Heading("Allowed"), Highlighted(Switch("Files and media", "", true, style::kOrange)),
                     Highlighted(Switch("Contacts", "", true, style::kGreen)),
                     Highlighted(Switch("Call logs", "", true, style::kAccent)),
                     Pointed(Switch("SMS", "", true, style::kRed))},
                    {},
                    ""};
  PaintPromptPhone(c, s, page);
}

void PaintMtpPrompt1(gfx::Canvas& c, gfx::Size s) {
  const Rect body{6, 4, s.width - 12, s.height - 10};
  DrawPhone(c, body, [](gfx::Canvas& cc, const Rect& screen) {
    AppSkeleton(cc, screen);
    // The notification shade coming down, and the finger that pulls it.
    const int shadeH = screen.height / 3;
    cc.FillRect(Rect{screen.x, screen.y, screen.width, shadeH}, Colour::FromRgb(0x26, 0x2D, 0x38));
    DrawStatusBar(cc, screen, true);
    for (int i = 0; i < 4; ++i) {
      FillCircle(cc, screen.x + screen.width * (0.2 + 0.2 * i), screen.y + shadeH * 0.55, screen.width / 14.0,
                 i == 1 ? style::kAccent : Colour::FromRgb(0x4A, 0x53, 0x61));
    }
    cc.FillRoundRect(Rect{screen.x + screen.width / 2 - 12, screen.y + shadeH - 8, 24, 3}, 1.5,
                     style::kMuted);
    const double x = screen.x + screen.width / 2.0;
    DrawArrow(cc, {x, screen.y + shadeH + 18.0}, {x, screen.y + shadeH + 70.0}, style::kAccent, 3, 9);
    DrawTap(cc, x, screen.y + shadeH + 12.0, 13);
  });
}

void PaintMtpPrompt2(gfx::Canvas& c, gfx::Size s) {
  const Rect body{6, 4, s.width - 12, s.height - 10};
  DrawPhone(c, body, [](gfx::Canvas& cc, const Rect& screen) {
    cc.FillRect(screen, Colour::FromRgb(0x26, 0x2D, 0x38));
    const int bar = DrawStatusBar(cc, screen, true);
    const double k = screen.width / 200.0;
    int y = screen.y + bar + static_cast<int>(8 * k);
    // Two notification cards; the USB one is the one to tap.
    const char* titles[] = {"Android System", "Clock"};
    const char* lines[] = {"USB charging this device", "Alarm at 7:00"};
    const char* details[] = {"Tap for more options.", "Tomorrow"};
    for (int i = 0; i < 2; ++i) {
      const Rect card{screen.x + static_cast<int>(8 * k), y, screen.width - static_cast<int>(16 * k),
                      static_cast<int>(62 * k)};
      cc.FillRoundRect(card, 8 * k, i == 0 ? style::kWhite : Colour::FromRgb(0xE8, 0xEB, 0xF0));
      if (i == 0) cc.DrawRoundRect(card, 8 * k, gfx::Pen{style::kAccent, 2});
      FillCircle(cc, card.x + 14 * k, card.y + 14 * k, 6 * k, i == 0 ? style::kGreen : style::kOrange);
      TextLine(cc, titles[i], style::Regular(static_cast<int>(9.5 * k)), style::kGrey,
               Rect{card.x + static_cast<int>(26 * k), card.y + static_cast<int>(6 * k), card.width,
                    static_cast<int>(16 * k)});
      TextLine(cc, lines[i], style::Bold(static_cast<int>(11.5 * k)), style::kInk,
               Rect{card.x + static_cast<int>(10 * k), card.y + static_cast<int>(24 * k), card.width - 12,
                    static_cast<int>(18 * k)});
      TextLine(cc, details[i], style::Regular(static_cast<int>(10 * k)), style::kGrey,
               Rect{card.x + static_cast<int>(10 * k), card.y + static_cast<int>(42 * k), card.width - 12,
                    static_cast<int>(16 * k)});
      if (i == 0) DrawTap(cc, card.x + card.width * 0.86, card.y + card.height * 0.62, 12 * k);
      y = card.Bottom() + static_cast<int>(8 * k);
    }
  });
}

void PaintMtpPrompt3(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{
      "USB preferences",
      true,
      {Heading("Use USB for"), Pointed(Radio("File transfer", true)), Radio("USB tethering", false),
       Radio("MIDI", false), Radio("PTP", false), Radio("No data transfer", false)},
      {},
      ""};
  PaintPromptPhone(c, s, page);
}

}  // namespace theme
