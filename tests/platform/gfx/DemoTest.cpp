#include <gtest/gtest.h>

#include "gfx/Canvas.h"

namespace {

// Draws one of each kind of drawing into gfx-demo.png (in the working directory) for a person to look
// at, and checks that the picture comes back from the file as drawn.
TEST(DemoTest, ShapesAndTextPicture) {
  using gfx::Colour;
  using gfx::Rect;
  gfx::Surface surface(480, 300);
  {
    gfx::Canvas canvas(surface);
    canvas.Clear(Colour::FromGdi(0xFFFFFF));
    const Colour accent = Colour::FromArgb(0xFF237DED);
    const Colour grey = Colour::FromGdi(0x7F7F7F);
    const gfx::Font title(22, gfx::FontWeight::Bold);
    const gfx::Font body(16, gfx::FontWeight::Normal);

    canvas.DrawRectangle(Rect{0, 0, 480, 300}, gfx::Pen{grey, 1});
    canvas.FillRect(Rect{1, 1, 478, 26}, Colour::FromGdi(0xED7D23));
    canvas.DrawLine({0, 0}, {480, 0}, gfx::Pen{accent, 6});
    canvas.DrawText(u"Connect via Wi-Fi...", title, grey, Rect{20, 36, 440, 30});

    canvas.FillRoundRect(Rect{20, 80, 140, 40}, 8, accent);
    canvas.DrawText(u"Retry", body, Colour::FromGdi(0xFFFFFF), Rect{20, 80, 140, 40},
                    gfx::TextFormat::Centred());
    canvas.DrawRoundRect(Rect{180, 80, 140, 40}, 8, gfx::Pen{grey, 1});
    canvas.DrawText(u"Show Again", body, grey, Rect{180, 80, 140, 40}, gfx::TextFormat::Centred());

    canvas.FillEllipse(Rect{340, 80, 19, 19}, accent);
    canvas.DrawText(u"1", body, Colour::FromGdi(0xFFFFFF), Rect{346, 82, 19, 19});
    canvas.DrawEllipse(Rect{370, 80, 40, 40}, gfx::Pen{Colour::FromGdi(0x0000FF), 3});
    gfx::Path tab;
    tab.AddArc(420, 80, 12, 12, 180, 90)
        .AddArc(448, 80, 12, 12, 270, 90)
        .LineTo(460, 120)
        .LineTo(420, 120)
        .Close();
    canvas.FillPath(tab, Colour::FromArgb(0x80237DED));

    gfx::TextFormat ellipsis = gfx::TextFormat::SingleLine();
    ellipsis.endEllipsis = true;
    canvas.DrawText(u"A single line that is far too long for its little box", body, Colour(),
                    Rect{20, 140, 200, 24}, ellipsis);
    canvas.FrameRect(Rect{20, 140, 200, 24}, gfx::Pen{Colour::FromGdi(0xDDDDDD), 1});
    canvas.DrawText(
        u"Please insure that your phone and computer within the same network (192.168.1.X), and click "
        u"\"Allow access\" if the following window pops up.",
        body, grey, Rect{240, 140, 220, 100});
    canvas.FrameRect(Rect{240, 140, 220, 100}, gfx::Pen{Colour::FromGdi(0xDDDDDD), 1});

    gfx::Bitmap checker(gfx::Size{4, 4});
    {
      gfx::Canvas paint(checker.Current());
      for (int i = 0; i < 16; ++i) {
        if ((i / 4 + i % 4) % 2 == 0) paint.FillRect(Rect{i % 4, i / 4, 1, 1}, accent);
      }
    }
    canvas.SetImageSmoothing(false);
    canvas.DrawImage(checker, Rect{20, 180, 60, 60});
    canvas.DrawImage(checker, Rect{100, 180, 60, 60}, Rect{0, 0, 2, 2}, 0.5);
    canvas.SetImageSmoothing(true);
    canvas.DrawText(u"Gr\u00FC\u00DFe aus M\u00FCnchen \u2013 \u00E9t\u00E9", body, Colour(),
                    Rect{20, 260, 200, 24});
  }
  ASSERT_TRUE(surface.WritePng("gfx-demo.png"));
  auto reloaded = gfx::Bitmap::FromFile("gfx-demo.png");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetSize(), surface.GetSize());
  for (gfx::Point p : {gfx::Point{90, 100}, gfx::Point{349, 89}, gfx::Point{5, 10}}) {
    EXPECT_EQ(reloaded->PixelAt(p.x, p.y), surface.PixelAt(p)) << p.x << "," << p.y;
  }
}

}  // namespace
