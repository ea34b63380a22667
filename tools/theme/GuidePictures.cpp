// The pictures of the two guides: three steps each, on a phone, matching the guides' captions.

#include "theme/Painters.h"
#include "theme/PhoneScreens.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {

using gfx::Colour;
using gfx::Rect;

// The pointed row names the app whose info page is the next step, so its label has to match the
// first row there.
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
  PaintPhoneWithPage(c, s, page);
}

// The pointed "Permissions" row is the title of the page in step 3. Its "No permissions allowed"
// is the state before the user acts; step 3 shows the switches already on.
void PaintPermissionPrompt2(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{"App info",
                    true,
                    {Info("Companion app", "Version 3.2"), Row("Notifications"),
                     Pointed(Info("Permissions", "No permissions allowed")), Row("Storage & cache"),
                     Row("Mobile data"), Row("Battery")},
                    {},
                    ""};
  PaintPhoneWithPage(c, s, page);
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
  PaintPhoneWithPage(c, s, page);
}

// Layers are painted back to front: app screen, shade, status bar, then the gesture. The body
// keeps 6 pixels free left, right and below, and 4 above.
void PaintMtpPrompt1(gfx::Canvas& c, gfx::Size s) {
  const Rect body{6, 4, s.width - 12, s.height - 10};
  DrawPhone(c, body, [](gfx::Canvas& cc, const Rect& screen) {
    DrawAppScreen(cc, screen);
    // The notification shade coming down, and the finger that pulls it.
    const int shadeH = screen.height / 3;
    cc.FillRect(Rect{screen.x, screen.y, screen.width, shadeH}, Colour::FromRgb(0x26, 0x2D, 0x38));
    // Drawn after the shade, which starts at the top of the screen and would otherwise cover it.
    DrawStatusBar(cc, screen, true);
    // Quick-setting circles centred at 20, 40, 60 and 80 percent of the width; on a 200-pixel
    // screen that is x = 40, 80, 120 and 160. The second is shown switched on.
    for (int i = 0; i < 4; ++i) {
      FillCircle(cc, screen.x + screen.width * (0.2 + 0.2 * i), screen.y + shadeH * 0.55, screen.width / 14.0,
                 i == 1 ? style::kAccent : Colour::FromRgb(0x4A, 0x53, 0x61));
    }
    // The shade's grab handle, centred, ending 5 pixels above the lower edge.
    cc.FillRoundRect(Rect{screen.x + screen.width / 2 - 12, screen.y + shadeH - 8, 24, 3}, 1.5,
                     style::kMuted);
    const double x = screen.x + screen.width / 2.0;
    // The arrow and tap use fixed pixel offsets from the shade's edge, unlike the circles, so they
    // do not shrink with the screen.
    DrawArrow(cc, {x, screen.y + shadeH + 18.0}, {x, screen.y + shadeH + 70.0}, style::kAccent, 3, 9);
    DrawTap(cc, x, screen.y + shadeH + 12.0, 13);
  });
}

void PaintMtpPrompt2(gfx::Canvas& c, gfx::Size s) {
  const Rect body{6, 4, s.width - 12, s.height - 10};
  DrawPhone(c, body, [](gfx::Canvas& cc, const Rect& screen) {
    cc.FillRect(screen, Colour::FromRgb(0x26, 0x2D, 0x38));
    const int bar = DrawStatusBar(cc, screen, true);
    // Card measures are given for a screen 200 pixels wide and scaled by this: at 150 pixels k is
    // 0.75 and the 8-unit margin becomes 6.
    const double k = screen.width / 200.0;
    int y = screen.y + bar + static_cast<int>(8 * k);
    // Two notification cards; the USB one is the one to tap.
    const char* titles[] = {"Android System", "Clock"};
    // Parallel to the titles and details: index i describes one card, so the three arrays and the
    // loop count must change together.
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
      // The three text rows start at 24, 6 and 42 units: the title ends at 22, this line at 42 and
      // the details at 58, inside the 62-unit card.
      TextLine(cc, lines[i], style::Bold(static_cast<int>(11.5 * k)), style::kInk,
               Rect{card.x + static_cast<int>(10 * k), card.y + static_cast<int>(24 * k), card.width - 12,
                    static_cast<int>(18 * k)});
      TextLine(cc, details[i], style::Regular(static_cast<int>(10 * k)), style::kGrey,
               Rect{card.x + static_cast<int>(10 * k), card.y + static_cast<int>(42 * k), card.width - 12,
                    static_cast<int>(16 * k)});
      if (i == 0) DrawTap(cc, card.x + card.width * 0.86, card.y + card.height * 0.62, 12 * k);
      // The next card starts 8 units below this one.
      y = card.Bottom() + static_cast<int>(8 * k);
    }
  });
}

// Exactly one radio row is on, as in a real group, and it is the pointed one: the picture shows
// the choice already made.
void PaintMtpPrompt3(gfx::Canvas& c, gfx::Size s) {
  SettingsPage page{
      "USB preferences",
      true,
      {Heading("Use USB for"), Pointed(Radio("File transfer", true)), Radio("USB tethering", false),
       Radio("MIDI", false), Radio("PTP", false), Radio("No data transfer", false)},
      {},
      ""};
  PaintPhoneWithPage(c, s, page);
}

}  // namespace theme
