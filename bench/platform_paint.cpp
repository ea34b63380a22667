// Paint and composition of a window tree the size and shape of the device page (a 1280 x 800 panel with
// a bar of buttons and a connection pane), against the floor: a bare fill of a surface of that size
// plus its copy to the screen. Also the repaint of a 100 x 100 invalid rectangle against a full repaint.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "gfx/Canvas.h"
#include "gfx/Font.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace {

using tarvel::bench::RepaintEach;

constexpr int kWidth = tarvel::bench::kPageWidth, kHeight = tarvel::bench::kPageHeight, kBar = 60;

class Panel : public win::Window {
 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    switch (m.id) {
      case win::Msg::Paint: Paint(); return win::Handled(result, 0);
      case win::Msg::EraseBackground: return win::Handled(result, 1);
    }
    return false;
  }

 private:
  void Paint() {
    win::PaintScope paint(*this);
    gfx::Canvas& canvas = paint.Canvas();
    const win::Rect client = paint.ClientRect();
    canvas.FillRect(win::Rect{0, 0, client.width, kBar}, gfx::Colour::FromGdi(0xF2EDE8));
    canvas.FillRect(win::Rect{0, kBar, client.width, client.height - kBar}, gfx::Colour::FromGdi(0xFFFFFF));
    canvas.DrawLine(0, 0, client.width, 0, gfx::Pen{gfx::Colour::FromGdi(0xD08020), 6});
  }
};

class Button : public win::Window {
 public:
  explicit Button(std::u16string text) : text_(std::move(text)) {}

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id != win::Msg::Paint) return false;
    win::PaintScope paint(*this);
    gfx::Canvas& canvas = paint.Canvas();
    const win::Rect client = paint.ClientRect();
    canvas.FillRoundRect(client, 10, gfx::Colour::FromGdi(0xD08020));
    canvas.DrawText(text_, font_, gfx::Colour::FromGdi(0xFFFFFF), client,
                    gfx::TextFormat::SingleLine(gfx::HAlign::Center));
    return win::Handled(result, 0);
  }

 private:
  std::u16string text_;
  gfx::Font font_{16, gfx::FontWeight::Bold};
};

class Pane : public win::Window {
 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::EraseBackground) return win::Handled(result, 1);
    if (m.id != win::Msg::Paint) return false;
    win::PaintScope paint(*this);
    gfx::Canvas& canvas = paint.Canvas();
    const win::Rect client = paint.ClientRect();
    canvas.FillRect(client, gfx::Colour::FromGdi(0xFFFFFF));
    canvas.FillRect(win::Rect{0, 0, 240, client.height}, gfx::Colour::FromGdi(0xF7F7F7));
    canvas.DrawRectangle(win::Rect{400, 120, 600, 300}, gfx::Pen{gfx::Colour::FromGdi(0xC8C8C8), 1},
                         gfx::Colour::FromGdi(0xFAFAFA));
    canvas.FillEllipse(win::Rect{640, 200, 120, 120}, gfx::Colour::FromGdi(0x40A040));
    return win::Handled(result, 0);
  }
};

// The tree, created once per process on the virtual clock with the headless screen.
struct Tree {
  Panel panel;
  Pane pane;
  std::vector<std::unique_ptr<Button>> buttons;

  Tree() {
    tarvel::bench::UseHeadlessScreen();
    // The panel and the pane fill their backgrounds, as the device page's windows do.
    panel.SetOpaque(true);
    pane.SetOpaque(true);
    panel.Create(nullptr, win::Rect{0, 0, kWidth, kHeight}, u"panel",
                 win::Style::Popup | win::Style::Visible | win::Style::ClipChildren);
    pane.Create(panel, win::Rect{0, kBar, kWidth, kHeight - kBar}, u"",
                win::Style::StandardChild | win::Style::Visible);
    const char16_t* names[] = {u"Pixel 7", u"Galaxy S23", u"No Device", u"Connect via Wi-Fi"};
    for (int i = 0; i < 4; ++i) {
      buttons.push_back(std::make_unique<Button>(names[i]));
      const int x = i < 3 ? 10 + i * 170 : kWidth - 10 - 200;
      buttons.back()->Create(panel, win::Rect{x, 8, i < 3 ? 160 : 200, 44}, u"",
                             win::Style::StandardChild | win::Style::Visible, 0, 5000 + i);
    }
    win::RunLoop::Get().RunUntilIdle();
  }

  void InvalidateAll() {
    panel.Invalidate(false);
    pane.Invalidate(false);
    for (auto& b : buttons) b->Invalidate(false);
  }
};

Tree& TheTree() {
  static Tree* tree = new Tree();
  return *tree;
}

// The floor: fill a surface of the window's size and copy it to the screen.
void BM_Floor_FillAndCopy(benchmark::State& state) { tarvel::bench::FillAndCopyFloor(state); }
BENCHMARK(BM_Floor_FillAndCopy)->Unit(benchmark::kMicrosecond);

// Every window of the tree invalid: the paint pass, then the composition of the whole screen.
void BM_FullPaintAndComposition(benchmark::State& state) {
  Tree& tree = TheTree();
  RepaintEach(state, [&] { tree.InvalidateAll(); });
}
BENCHMARK(BM_FullPaintAndComposition)->Unit(benchmark::kMicrosecond);

// The panel's whole client area invalid (its children keep their pixels), painted and composed.
void BM_PanelFullRepaint(benchmark::State& state) {
  Tree& tree = TheTree();
  RepaintEach(state, [&] { tree.panel.Invalidate(false); });
}
BENCHMARK(BM_PanelFullRepaint)->Unit(benchmark::kMicrosecond);

// A 100 x 100 invalid rectangle of the panel: only that part is painted and composed.
void BM_PanelRepaint100x100(benchmark::State& state) {
  Tree& tree = TheTree();
  RepaintEach(state, [&] { tree.panel.InvalidateRect(win::Rect{600, 300, 100, 100}, false); });
}
BENCHMARK(BM_PanelRepaint100x100)->Unit(benchmark::kMicrosecond);

// The parts of the full paint: the pane alone, the four buttons alone (their text), and the composition
// of the whole screen without any paint.
void BM_Part_PanePaint(benchmark::State& state) {
  Tree& tree = TheTree();
  RepaintEach(state, [&] { tree.pane.Invalidate(false); });
}
BENCHMARK(BM_Part_PanePaint)->Unit(benchmark::kMicrosecond);

void BM_Part_ButtonsPaint(benchmark::State& state) {
  Tree& tree = TheTree();
  RepaintEach(state, [&] {
    for (auto& button : tree.buttons) button->Invalidate(false);
  });
}
BENCHMARK(BM_Part_ButtonsPaint)->Unit(benchmark::kMicrosecond);

void BM_Part_CompositionOnly(benchmark::State& state) {
  TheTree();
  RepaintEach(state, [&] { win::Screen::Get().Redraw(); });
}
BENCHMARK(BM_Part_CompositionOnly)->Unit(benchmark::kMicrosecond);

// --- Many hidden windows -----------------------------------------------------------------------------
// The device panel at its limit: 1 001 device entries, each with a hidden connection pane full of
// controls (two of them tool buttons, each owning a hidden top-most tooltip popup), beside the one pane
// that shows. What the user does should cost what is visible or invalid, not what is hidden.

constexpr int kHiddenPanes = 1001, kControlsPerPane = 30;

class Plain : public win::Window {
 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::EraseBackground) return win::Handled(result, 1);
    if (m.id == win::Msg::Timer) return win::Handled(result, 0);
    if (m.id != win::Msg::Paint) return false;
    win::PaintScope paint(*this);
    paint.Canvas().FillRect(paint.ClientRect(), gfx::Colour::FromGdi(0xFFFFFF));
    return win::Handled(result, 0);
  }
};

struct ManyHiddenTree {
  Plain panel;
  Plain visiblePane;
  std::vector<std::unique_ptr<Plain>> windows;  // the hidden panes, their controls and tooltips

  ManyHiddenTree() {
    TheTree();  // the same clock and screen as the other benchmarks
    panel.SetOpaque(true);
    visiblePane.SetOpaque(true);
    panel.Create(nullptr, win::Rect{0, 0, kWidth, kHeight}, u"many",
                 win::Style::Popup | win::Style::Visible | win::Style::ClipChildren);
    // The pane that shows lies below the hidden ones, as the first entry's pane does.
    const win::Rect paneRect{0, kBar, kWidth, kHeight - kBar};
    visiblePane.Create(panel, paneRect, u"", win::Style::StandardChild | win::Style::Visible);
    visiblePane.SetTimer(1, 10);
    for (int i = 0; i < kHiddenPanes; ++i) {
      auto pane = std::make_unique<Plain>();
      pane->Create(panel, paneRect, u"", win::Style::StandardChild, 0, 7000 + i);
      const win::WindowHandle paneHandle = *pane;
      windows.push_back(std::move(pane));
      for (int c = 0; c < kControlsPerPane; ++c) {
        auto control = std::make_unique<Plain>();
        control->Create(paneHandle, win::Rect{20 + (c % 6) * 200, 20 + (c / 6) * 100, 180, 80}, u"",
                        win::Style::StandardChild | win::Style::Visible, 0, 100 + c);
        const win::WindowHandle owner = *control;
        windows.push_back(std::move(control));
        if (c < 2) {
          auto tooltip = std::make_unique<Plain>();
          tooltip->Create(owner, win::Rect{}, u"", win::Style::Popup,
                          win::ExStyle::TopMost | win::ExStyle::Transparent);
          windows.push_back(std::move(tooltip));
        }
      }
    }
    win::RunLoop::Get().RunUntilIdle();
  }
};

ManyHiddenTree& TheManyHiddenTree() {
  static ManyHiddenTree* tree = new ManyHiddenTree();
  return *tree;
}

// A click on the visible pane: hit-testing and the button messages, then the loop until idle.
void BM_ManyHidden_Click(benchmark::State& state) {
  TheManyHiddenTree();
  const gfx::Point at{640, 400};
  RepaintEach(state, [&] {
    win::Screen::Get().MouseDown(at);
    win::Screen::Get().MouseUp(at);
  });
}
BENCHMARK(BM_ManyHidden_Click)->Unit(benchmark::kMicrosecond);

// A 100 x 100 invalid rectangle of the visible pane, painted and composed.
void BM_ManyHidden_Repaint100x100(benchmark::State& state) {
  ManyHiddenTree& tree = TheManyHiddenTree();
  RepaintEach(state, [&] { tree.visiblePane.InvalidateRect(win::Rect{600, 300, 100, 100}, false); });
}
BENCHMARK(BM_ManyHidden_Repaint100x100)->Unit(benchmark::kMicrosecond);

// One tick of the visible pane's 10 ms timer (its handler does nothing) on the virtual clock.
void BM_ManyHidden_TimerTick(benchmark::State& state) {
  TheManyHiddenTree();
  for (auto _ : state) win::RunLoop::Get().AdvanceBy(10);
}
BENCHMARK(BM_ManyHidden_TimerTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
