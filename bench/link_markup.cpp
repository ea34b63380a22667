// Link markup: parsing a text and laying it out in the link control must cost time linear in its
// length and in its anchors. Each benchmark doubles its input; the time per character (or per anchor)
// stays flat when the cost is linear.

#include <benchmark/benchmark.h>

#include <string>

#include "gfx/Canvas.h"
#include "gfx/StyledText.h"
#include "gfx/Surface.h"
#include "view/LinkMarkup.h"

namespace {

// A catalogue text without spaces (as Chinese is written) full of "<a href=" that never close: each
// bare value runs on to the next space or ">", and there is none.
std::u16string CatalogueText(std::size_t characters) {
  std::u16string text;
  const std::u16string piece = u"\u6b65\u9aa4<a href=\u503c\u3002";
  while (text.size() < characters) text += piece;
  text.resize(characters);
  return text;
}

// Many well-formed anchors (the support address repeated).
std::u16string ManyLinks(std::size_t links) {
  std::u16string text;
  for (std::size_t i = 0; i < links; ++i) text += u"mail <a href=\"mailto:support@example.com\">us</a>, ";
  return text;
}

void BM_ParseCatalogueText(benchmark::State& state) {
  const std::u16string text = CatalogueText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(view::ParseLinkMarkup(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseCatalogueText)->RangeMultiplier(2)->Range(12 << 10, 96 << 10)->Complexity(benchmark::oN);

void BM_ParseManyLinks(benchmark::State& state) {
  const std::u16string text = ManyLinks(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(view::ParseLinkMarkup(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseManyLinks)->RangeMultiplier(2)->Range(5000, 40000)->Complexity(benchmark::oN);

// What the link control does with a parsed text: its anchors become underlined, coloured runs of one
// layout.
void BM_LayOutManyLinks(benchmark::State& state) {
  const view::ParsedLinkText parsed =
      view::ParseLinkMarkup(ManyLinks(static_cast<std::size_t>(state.range(0))));
  std::vector<gfx::TextRun> runs;
  for (const view::LinkItem& link : parsed.links)
    runs.push_back(gfx::TextRun{link.begin, link.end, true, gfx::Colour::FromRgb(0, 0x66, 0xCC)});
  const gfx::Font font;
  for (auto _ : state) {
    gfx::StyledTextLayout layout(parsed.text, runs, font, 600);
    benchmark::DoNotOptimize(layout.Extent());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutManyLinks)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same text laid out and drawn, underlines and link colours included, into a surface of its size.
void BM_LayOutAndDrawManyLinks(benchmark::State& state) {
  const view::ParsedLinkText parsed =
      view::ParseLinkMarkup(ManyLinks(static_cast<std::size_t>(state.range(0))));
  std::vector<gfx::TextRun> runs;
  for (const view::LinkItem& link : parsed.links)
    runs.push_back(gfx::TextRun{link.begin, link.end, true, gfx::Colour::FromRgb(0, 0x66, 0xCC)});
  const gfx::Font font;
  for (auto _ : state) {
    gfx::StyledTextLayout layout(parsed.text, runs, font, 600);
    // One surface a layout's width wide and a slice of its lines high: the drawing walks every line,
    // the surface stays small.
    gfx::Surface surface(gfx::Size{600, 200});
    gfx::Canvas canvas(surface);
    canvas.DrawStyledText(layout, gfx::Colour::FromRgb(0, 0, 0), gfx::Point{0, 0});
    benchmark::DoNotOptimize(surface.Data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutAndDrawManyLinks)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
