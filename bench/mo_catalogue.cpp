// Compiled catalogues: parsing must cost time linear in the file's size, whatever its descriptors point
// at. Each benchmark doubles the file; the time per byte stays flat when the cost is linear.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "i18n/MoCatalogue.h"

namespace {

void Put(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// A little-endian .mo of about `bytes` bytes: half of it descriptors, every one of them for the same
// text, which fills the other half.
std::string OneTextForEveryEntry(std::size_t bytes) {
  const auto entries = static_cast<std::uint32_t>(bytes / 2 / 16);
  std::string out(28 + 16 * std::size_t{entries}, '\0');
  Put(out, 0, 0x950412de);
  Put(out, 8, entries);
  Put(out, 12, 28);
  Put(out, 16, 28 + 8 * entries);
  const auto textAt = static_cast<std::uint32_t>(out.size());
  const std::size_t length = bytes - out.size();
  for (std::uint32_t i = 0; i < 2 * entries; ++i) {
    Put(out, 28 + 8 * std::size_t{i}, static_cast<std::uint32_t>(length));
    Put(out, 32 + 8 * std::size_t{i}, textAt);
  }
  out += std::string(length, 't');
  return out;
}

// A well-formed catalogue of distinct short entries, as msgfmt writes one.
std::string DistinctEntries(std::size_t bytes) {
  const auto entries = static_cast<std::uint32_t>(bytes / 48);
  std::string out(28 + 16 * std::size_t{entries}, '\0');
  Put(out, 0, 0x950412de);
  Put(out, 8, entries);
  Put(out, 12, 28);
  Put(out, 16, 28 + 8 * entries);
  for (std::uint32_t i = 0; i < entries; ++i) {
    for (int side = 0; side < 2; ++side) {
      const std::string text = (side == 0 ? "Source text " : "Übersetzung ") + std::to_string(i);
      const std::size_t descriptor = 28 + 8 * std::size_t{entries} * static_cast<std::size_t>(side) + 8 * i;
      Put(out, descriptor, static_cast<std::uint32_t>(text.size()));
      Put(out, descriptor + 4, static_cast<std::uint32_t>(out.size()));
      out += text;
      out += '\0';
    }
  }
  return out;
}

void BM_ParseOneTextForEveryEntry(benchmark::State& state) {
  const std::string bytes = OneTextForEveryEntry(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MoCatalogue::Parse(bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseOneTextForEveryEntry)
    ->RangeMultiplier(2)
    ->Range(96 << 10, 768 << 10)
    ->Complexity(benchmark::oN);

void BM_ParseDistinctEntries(benchmark::State& state) {
  const std::string bytes = DistinctEntries(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MoCatalogue::Parse(bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseDistinctEntries)->RangeMultiplier(2)->Range(96 << 10, 768 << 10)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
