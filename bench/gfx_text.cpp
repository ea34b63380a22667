// Costs of the drawing layer's common operations: text measuring and drawing through Pango, filling
// and scaling images through Cairo, on surfaces of a window's size.
#include <benchmark/benchmark.h>

#include "gfx/Canvas.h"
#include "gfx/Text.h"

namespace {

// One string serves both the measuring and the drawing benchmarks, so differences between their
// times don't come from the text.
const std::u16string kHint =
    u"Please insure that your phone and computer within the same network (192.168.1.X), and click "
    u"\"Allow access\" if the following window pops up.";

void MeasureOneLine(benchmark::State& state) {
  const gfx::Font font(22, gfx::FontWeight::Bold);
  for (auto _ : state) benchmark::DoNotOptimize(gfx::MeasureText(kHint, font));
}
BENCHMARK(MeasureOneLine);

// The limit of 300 makes the text wrap, which MeasureOneLine avoids by passing no width.
void MeasureWrapped(benchmark::State& state) {
  const gfx::Font font(22, gfx::FontWeight::Bold);
  for (auto _ : state) benchmark::DoNotOptimize(gfx::MeasureText(kHint, font, 300));
}
BENCHMARK(MeasureWrapped);

// The box ends at 310 x 190, inside the 400 x 200 surface. Nothing is cleared between iterations,
// so each pass draws over the last.
void DrawWrappedText(benchmark::State& state) {
  gfx::Surface surface(400, 200);
  gfx::Canvas canvas(surface);
  const gfx::Font font(17, gfx::FontWeight::Normal);
  for (auto _ : state)
    canvas.DrawText(kHint, font, gfx::Colour::FromGdi(0x7F7F7F), gfx::Rect{10, 10, 300, 180});
}
BENCHMARK(DrawWrappedText);

// Surface and canvas are made before the loop, so only the fill of 1,024,000 pixels is timed.
void FillWindow(benchmark::State& state) {
  gfx::Surface surface(1280, 800);
  gfx::Canvas canvas(surface);
  for (auto _ : state) canvas.FillRect(gfx::Rect{0, 0, 1280, 800}, gfx::Colour::FromGdi(0xFFFFFF));
}
BENCHMARK(FillWindow);

// Drawing 120 x 120 into 180 x 180 forces scaling by 1.5; the source is painted once, untimed.
void DrawScaledImage(benchmark::State& state) {
  gfx::Bitmap image(gfx::Size{120, 120});
  gfx::Canvas(image.Current()).FillRoundRect(gfx::Rect{0, 0, 120, 120}, 20, gfx::Colour::FromGdi(0xED7D23));
  gfx::Surface surface(400, 400);
  gfx::Canvas canvas(surface);
  for (auto _ : state) canvas.DrawImage(image, gfx::Rect{10, 10, 180, 180});
}
BENCHMARK(DrawScaledImage);

}  // namespace

BENCHMARK_MAIN();
