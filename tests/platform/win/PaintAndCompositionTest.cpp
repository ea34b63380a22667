#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TestWindow.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

gfx::Colour Argb(std::uint32_t argb) { return gfx::Colour::FromArgb(argb); }

std::uint32_t ScreenPixel(int x, int y) { return win::Screen::Get().PixelAt({x, y}); }

// Blending rounds either way: each channel within 1.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1)
      return false;
  }
  return true;
}

TEST(Paint, RedrawsOnlyTheInvalidPartWithTheInvalidRectangle) {
  UseVirtualTime();
  TestWindow window;
  std::uint32_t fill = kRed;
  window.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(fill));
  };
  CreateTopLevel(window, R(0, 0, 300, 200));
  win::RunLoop::Get().RunUntilIdle();
  ASSERT_EQ(window.Count(Msg::Paint), 1);
  EXPECT_EQ(window.paints[0].invalid, R(0, 0, 300, 200));

  // The handler fills its whole client area, but only the invalid part changes.
  fill = kBlue;
  window.InvalidateRect(R(100, 50, 100, 100), false);
  window.InvalidateRect(R(150, 60, 20, 20), false);  // inside the first: one paint, same rectangle
  win::RunLoop::Get().RunUntilIdle();
  ASSERT_EQ(window.Count(Msg::Paint), 2);
  EXPECT_EQ(window.paints[1].invalid, R(100, 50, 100, 100));
  EXPECT_FALSE(window.paints[1].erase);
  EXPECT_EQ(window.Count(Msg::EraseBackground), 1);  // only the first paint asked for erasing
  const gfx::Surface* surface = win::GetBackingSurface(window);
  EXPECT_EQ(surface->PixelAt(100, 50), kBlue);
  EXPECT_EQ(surface->PixelAt(199, 149), kBlue);
  EXPECT_EQ(surface->PixelAt(99, 50), kRed);
  EXPECT_EQ(surface->PixelAt(200, 149), kRed);
  EXPECT_EQ(surface->PixelAt(150, 150), kRed);
  EXPECT_EQ(ScreenPixel(150, 100), kBlue);  // composed onto the screen
  EXPECT_EQ(ScreenPixel(50, 100), kRed);

  // Nothing invalid: no paint.
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(window.Count(Msg::Paint), 2);

  // Two distant parts: one paint, clipped to both, and what lies between them stays.
  fill = kGreen;
  window.InvalidateRect(R(0, 0, 10, 10), false);
  window.InvalidateRect(R(290, 190, 10, 10), false);
  win::RunLoop::Get().RunUntilIdle();
  ASSERT_EQ(window.Count(Msg::Paint), 3);
  EXPECT_EQ(window.paints[2].invalid, R(0, 0, 300, 200));
  EXPECT_EQ(window.paints[2].parts, (std::vector<win::Rect>{R(0, 0, 10, 10), R(290, 190, 10, 10)}));
  EXPECT_EQ(surface->PixelAt(5, 5), kGreen);
  EXPECT_EQ(surface->PixelAt(295, 195), kGreen);
  EXPECT_EQ(surface->PixelAt(150, 100), kBlue);
  EXPECT_EQ(surface->PixelAt(50, 100), kRed);
}

// Both legal on Win32: the scope's canvas keeps the surface it draws on, so what is drawn after the
// window was resized or destroyed reaches no freed memory (the sanitizers watch), and a resized window
// paints again at its new size.
TEST(Paint, AWindowResizedInsideItsOwnPaintPaintsAgainAtItsNewSize) {
  UseVirtualTime();
  TestWindow window;
  int paints = 0;
  window.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id != Msg::Paint) return false;
    win::PaintScope paint(w);
    paint.Canvas().FillRect(paint.ClientRect(), Argb(kRed));
    if (++paints == 1) w.MoveWindow(R(0, 0, 120, 90), false);  // grows during its first paint
    paint.Canvas().FillRect(paint.ClientRect(), Argb(kBlue));
    return win::Handled(r, 0);
  };
  CreateTopLevel(window, R(0, 0, 60, 40));
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(ScreenPixel(10, 10), kBlue);
  EXPECT_EQ(ScreenPixel(119, 89), kBlue);
}

TEST(Paint, AParentDestroyedFromItsChildsPaint) {
  UseVirtualTime();
  TestWindow parent, child;
  CreateTopLevel(parent, R(0, 0, 100, 100));
  child.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id != Msg::Paint) return false;
    win::PaintScope paint(w);
    paint.Canvas().FillRect(paint.ClientRect(), Argb(kRed));
    parent.DestroyWindow();  // the child goes with it
    paint.Canvas().FillRect(paint.ClientRect(), Argb(kGreen));
    return win::Handled(r, 0);
  };
  CreateChild(child, parent, R(10, 10, 50, 50), 1);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_FALSE(parent.IsWindow());
  EXPECT_FALSE(child.IsWindow());
  EXPECT_EQ(ScreenPixel(20, 20), win::Screen::Get().PixelAt({1279, 799})) << "the desktop shows";
}

TEST(Paint, PaintWaitsUntilThePostedMessagesAreServed) {
  UseVirtualTime();
  TestWindow window;
  std::vector<win::MessageId> order;
  window.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id == Msg::Paint || m.id == Msg::User) order.push_back(m.id);
    return m.id == Msg::User ? win::Handled(r, 0) : FillOnPaint(w, m, r, Argb(kRed));
  };
  CreateTopLevel(window, R(0, 0, 10, 10));
  window.PostMessage(Msg::User);
  window.PostMessage(Msg::User);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(order, (std::vector<win::MessageId>{Msg::User, Msg::User, Msg::Paint}));
}

TEST(Paint, EraseUsesTheClassBackgroundUnlessTheWindowAnswersIt) {
  UseVirtualTime();
  TestWindow plain, selfErasing;
  plain.SetBackgroundColour(gfx::Colour::FromGdi(0xFFFFFF));
  selfErasing.SetBackgroundColour(gfx::Colour::FromGdi(0xFFFFFF));
  selfErasing.onMessage = [](TestWindow&, const win::Message& m, win::Result& r) {
    return m.id == Msg::EraseBackground && win::Handled(r, 1);  // "done", without erasing
  };
  CreateTopLevel(plain, R(0, 0, 50, 50));
  CreateTopLevel(selfErasing, R(100, 0, 50, 50));
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(win::GetBackingSurface(plain)->PixelAt(10, 10), kWhite);
  EXPECT_EQ(win::GetBackingSurface(selfErasing)->PixelAt(10, 10), 0u);  // still transparent
}

TEST(Composition, ChildrenOverParentsPopupsOverOwnersRegionsClip) {
  UseVirtualTime();
  win::Screen::Get().SetDesktopColour(gfx::Colour::FromGdi(0x000000));
  TestWindow owner, child, popup, unrelated;
  owner.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kRed));
  };
  child.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kGreen));
  };
  popup.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kBlue));
  };
  unrelated.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kWhite));
  };
  CreateTopLevel(owner, R(0, 0, 400, 300));
  CreateChild(child, owner, R(350, 10, 100, 50), 1);  // sticks out of its parent: clipped
  popup.Create(child, R(100, 100, 200, 100), u"", win::Style::Popup | win::Style::Visible);
  win::SetWindowRegion(popup, win::Region::RoundRect(R(0, 0, 200, 100), 40, 40));
  // A window created later, then the owner brought up again: the popup still stays above its owner.
  CreateTopLevel(unrelated, R(250, 150, 100, 100));
  win::SetZOrder(owner, win::ZOrder::Top);
  win::RunLoop::Get().RunUntilIdle();

  EXPECT_EQ(ScreenPixel(10, 10), kRed);
  EXPECT_EQ(ScreenPixel(360, 20), kGreen);
  EXPECT_EQ(ScreenPixel(420, 20), 0xFF000000u);  // the child's part outside its parent
  EXPECT_EQ(ScreenPixel(150, 150), kBlue);
  EXPECT_EQ(ScreenPixel(101, 101), kRed);   // the popup's rounded corner shows what is beneath
  EXPECT_EQ(ScreenPixel(280, 160), kBlue);  // popup over the unrelated window (its owner is on top)
#ifndef _WIN32
  // Under Wine the display keeps a window mapped later above an owner raised over it when the owner has
  // owned windows: user32's order is right (GetTopLevelWindows), the X server's is not.
  EXPECT_EQ(ScreenPixel(320, 220), kRed);  // owner over the unrelated window
#endif
  EXPECT_EQ(win::Screen::Get().WindowFromPoint({101, 101}), owner.Handle());  // regions clip hit-tests
  EXPECT_EQ(win::Screen::Get().WindowFromPoint({150, 150}), popup.Handle());

  if (const char* dir = std::getenv("TARVEL_BUILD_DIR")) {
    EXPECT_TRUE(win::Screen::Get().WriteScreenshot(std::string(dir) + "/win-composition.png"));
  }

  // Hiding the popup uncovers the owner.
  popup.ShowWindow(false);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(ScreenPixel(150, 150), kRed);
}

TEST(Composition, OpaqueWindowsReplaceWhatIsBeneathAndHideIt) {
  UseVirtualTime();
  TestWindow back, blended, opaque;
  back.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kRed));
  };
  blended.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(0x800000FF));
  };
  opaque.onMessage = blended.onMessage;
  opaque.SetOpaque(true);
  CreateTopLevel(back, R(0, 0, 300, 100));
  CreateChild(blended, back, R(0, 0, 100, 100), 1);
  CreateChild(opaque, back, R(200, 0, 100, 100), 2);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_PRED2(Near, ScreenPixel(50, 50), 0xFF7F0080u);     // half blue over red
  EXPECT_EQ(ScreenPixel(250, 50) & 0x00FFFFFF, 0x0000FFu);  // the opaque window's own pixels
  // Painting hidden parts changes nothing on the screen; repainting the opaque window shows through
  // nothing of its parent.
  back.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kGreen));
  };
  back.Invalidate(false);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(ScreenPixel(150, 50), kGreen);
  EXPECT_EQ(ScreenPixel(250, 50) & 0x00FFFFFF, 0x0000FFu);
  EXPECT_PRED2(Near, ScreenPixel(50, 50), 0xFF008080u);  // the blended child over the new green
}

TEST(Composition, WindowScreenshotShowsTheWindowAsComposed) {
  UseVirtualTime();
  TestWindow owner, child;
  owner.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kRed));
  };
  child.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(kGreen));
  };
  CreateTopLevel(owner, R(1000, 700, 400, 300));  // partly beyond the screen
  CreateChild(child, owner, R(300, 200, 50, 50), 1);
  auto shot = win::Screen::Get().CaptureWindow(owner);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetSize(), (gfx::Size{400, 300}));
  EXPECT_EQ(shot->PixelAt(10, 10), kRed);
  EXPECT_EQ(shot->PixelAt(320, 220), kGreen);  // beyond the screen's edge, still in the picture
  EXPECT_EQ(win::Screen::Get().CaptureWindow(nullptr), nullptr);
}

// The composed screen's pixels, byte for byte.
std::vector<std::uint8_t> ScreenBytes() {
  const gfx::Surface& surface = win::Screen::Get().Surface();
  const auto* data = surface.Data();
  return {data, data + static_cast<std::ptrdiff_t>(surface.Stride()) * surface.Height()};
}

std::vector<std::uint8_t> SurfaceBytes(const gfx::Surface& surface, const win::Rect& area) {
  std::vector<std::uint8_t> bytes;
  for (int y = area.Top(); y < area.Bottom(); ++y) {
    const auto* row = surface.Data() + static_cast<std::ptrdiff_t>(y) * surface.Stride() + area.Left() * 4;
    bytes.insert(bytes.end(), row, row + area.width * 4);
  }
  return bytes;
}

// Stripes six pixels high whose colours change with `generation`, translucent unless `alpha` is 0xFF,
// so that a part composed from the wrong pixels, or blended twice, shows.
void PaintStripes(TestWindow& w, std::uint32_t base, std::uint32_t alpha, const int& generation) {
  w.onMessage = [base, alpha, &generation](TestWindow& self, const win::Message& m, win::Result& r) {
    if (m.id != Msg::Paint) return false;
    win::PaintScope paint(self);
    const win::Rect client = paint.ClientRect();
    for (int y = 0; y < client.height; y += 6) {
      const std::uint32_t shade = static_cast<std::uint32_t>((y * 7 + generation * 40) & 0xFF);
      paint.Canvas().FillRect(R(0, y, client.width, 6), Argb((alpha << 24) | (base ^ (shade * 0x010101u))));
    }
    return win::Handled(r, 0);
  };
}

TEST(Composition, APartialCompositionShowsWhatAFullOneShows) {
  UseVirtualTime();
  win::Screen::Get().SetDesktopColour(gfx::Colour::FromGdi(0x204060));
  int generation = 0;
  TestWindow other, back, translucent, tile, dialog, content, button, popup;
  PaintStripes(other, 0x00C0C0, 0x90, generation);
  PaintStripes(back, 0x802000, 0xFF, generation);
  PaintStripes(translucent, 0x0000FF, 0x80, generation);
  PaintStripes(tile, 0x00FF00, 0xFF, generation);
  PaintStripes(dialog, 0xFFFFFF, 0xE0, generation);
  PaintStripes(content, 0xFF8000, 0xFF, generation);
  PaintStripes(button, 0x4000FF, 0x60, generation);
  PaintStripes(popup, 0xFF00FF, 0xFF, generation);
  back.SetOpaque(true);
  tile.SetOpaque(true);
  content.SetOpaque(true);
  popup.SetOpaque(true);
  CreateTopLevel(other, R(300, 0, 200, 500));
  CreateTopLevel(back, R(0, 0, 600, 400));
  CreateChild(translucent, back, R(50, 50, 200, 150), 1);
  CreateChild(tile, back, R(400, 50, 150, 100), 2);
  // An owned dialog with rounded corners; its opaque content and that one's translucent child reach
  // into the corners, where the dialog's region clips them.
  dialog.Create(back, R(150, 100, 400, 250), u"", win::Style::Popup | win::Style::Visible);
  win::SetWindowRegion(dialog, win::Region::RoundRect(R(0, 0, 400, 250), 31, 40));
  CreateChild(content, dialog, R(4, 3, 392, 245), 3);
  CreateChild(button, content, R(-10, 200, 120, 60), 4);
  // A popup of the dialog, opaque with rounded corners, over the unrelated window's part below.
  popup.Create(dialog, R(450, 300, 200, 150), u"", win::Style::Popup | win::Style::Visible);
  win::SetWindowRegion(popup, win::Region::RoundRect(R(0, 0, 200, 150), 60, 60));
  win::SetZOrder(other, win::ZOrder::Top);
  win::SetZOrder(back, win::ZOrder::Top);
  win::RunLoop::Get().RunUntilIdle();
  // The dialog's corner clips its opaque content: what lies beneath shows there.
  EXPECT_EQ(ScreenPixel(150, 349), win::GetBackingSurface(back)->PixelAt(150, 349));
  EXPECT_EQ(ScreenPixel(549, 100), win::GetBackingSurface(tile)->PixelAt(149, 50));
  EXPECT_EQ(ScreenPixel(300, 200), win::GetBackingSurface(content)->PixelAt(146, 97));

  const auto composedAgain = [] {
    win::Screen::Get().Redraw();
    return ScreenBytes();
  };
  const std::vector<std::function<void()>> changes = {
      [&] { back.InvalidateRect(R(140, 90, 30, 30), false); },  // beneath the dialog's corner
      [&] { content.InvalidateRect(R(370, 200, 40, 60), false); },
      [&] { button.Invalidate(false); },
      [&] {
        dialog.InvalidateRect(R(0, 0, 50, 50), false);
        translucent.InvalidateRect(R(190, 40, 30, 30), false);
        popup.InvalidateRect(R(0, 100, 60, 50), false);
      },
      [&] { win::MoveWindow(popup, R(520, 330, 200, 150)); },
      [&] { win::ShowWindow(tile, false); },
      [&] { win::ShowWindow(popup, false); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    ++generation;
    changes[i]();
    win::RunLoop::Get().RunUntilIdle();
    const std::vector<std::uint8_t> partial = ScreenBytes();
    EXPECT_TRUE(partial == composedAgain());
  }
  // A window's own picture is the same composition inside its rectangle.
  auto shot = win::Screen::Get().CaptureWindow(dialog);
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(SurfaceBytes(*shot, R(0, 0, 400, 250)) ==
              SurfaceBytes(win::Screen::Get().Surface(), R(150, 100, 400, 250)));
}

}  // namespace
