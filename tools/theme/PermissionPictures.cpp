// The permission window's pictures: the header picture of the data the app asks for, the state
// icons of its rows and accesses (granted, refused, waiting) and the app's logo beside the privacy
// link. The loading animation of a row being requested is in Animations.cpp.

#include "theme/Painters.h"
#include "theme/PhoneScreens.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Colour;
using gfx::Rect;

Rect Box(gfx::Size s) { return Rect::FromSize(s); }

}  // namespace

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

void PaintStateSuccess(gfx::Canvas& c, gfx::Size s) {
  DrawBadge(c, Box(s).Inset(1, 1), style::kGreen, Glyph::Check);
}
void PaintStateFail(gfx::Canvas& c, gfx::Size s) {
  DrawBadge(c, Box(s).Inset(1, 1), style::kRed, Glyph::Cross);
}
void PaintStateWarning(gfx::Canvas& c, gfx::Size s) {
  DrawBadge(c, Box(s).Inset(1, 1), style::kOrange, Glyph::Exclamation);
}

void PaintAppLogo(gfx::Canvas& c, gfx::Size s) {
  const Rect tile = Box(s);
  c.FillRoundRect(tile, s.width * 0.24, style::kAccent);
  // A lighter corner band gives the tile a little depth without a gradient.
  c.PushClip(gfx::Path::RoundRect(tile, s.width * 0.24));
  FillCircle(c, s.width * 0.95, s.height * 0.05, s.width * 0.55, style::kWhite.WithAlpha(28));
  c.PopClip();
  // A phone linked to a monitor.
  const double u = s.width / 54.0;
  c.FillRoundRect(Rect{static_cast<int>(10 * u), static_cast<int>(14 * u), static_cast<int>(22 * u),
                       static_cast<int>(16 * u)},
                  2.5 * u, style::kWhite);
  c.FillRect(Rect{static_cast<int>(18 * u), static_cast<int>(30 * u), static_cast<int>(6 * u),
                  static_cast<int>(5 * u)},
             style::kWhite);
  c.FillRoundRect(Rect{static_cast<int>(14 * u), static_cast<int>(35 * u), static_cast<int>(14 * u),
                       static_cast<int>(3 * u)},
                  1.5 * u, style::kWhite);
  c.FillRoundRect(Rect{static_cast<int>(30 * u), static_cast<int>(20 * u), static_cast<int>(14 * u),
                       static_cast<int>(22 * u)},
                  3 * u, style::kAccentDark);
  c.FillRoundRect(Rect{static_cast<int>(32 * u), static_cast<int>(22 * u), static_cast<int>(10 * u),
                       static_cast<int>(18 * u)},
                  2 * u, style::kWhite);
  FillCircle(c, 37 * u, 37.5 * u, 1.2 * u, style::kAccent);
}

}  // namespace theme
