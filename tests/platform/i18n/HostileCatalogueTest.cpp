// Compiled catalogues cut short or with offsets that point anywhere: refused with the reason, never
// read beyond.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "i18n/MoCatalogue.h"

namespace {

void Put(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// A little-endian .mo of the given pairs: header, source descriptors at 28, translation descriptors,
// then the strings.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::size_t n = pairs.size();
  std::string out(28 + 16 * n, '\0');
  Put(out, 0, 0x950412de);
  Put(out, 8, static_cast<std::uint32_t>(n));
  Put(out, 12, 28);
  Put(out, 16, static_cast<std::uint32_t>(28 + 8 * n));
  for (std::size_t i = 0; i < n; ++i) {
    for (int side = 0; side < 2; ++side) {
      const std::string& text = side == 0 ? pairs[i].first : pairs[i].second;
      const std::size_t descriptor = 28 + 8 * n * static_cast<std::size_t>(side) + 8 * i;
      Put(out, descriptor, static_cast<std::uint32_t>(text.size()));
      Put(out, descriptor + 4, static_cast<std::uint32_t>(out.size()));
      out += text;
      out += '\0';
    }
  }
  return out;
}

// Each refusal says what is wrong, so that a host can name it with the file.
TEST(HostileCatalogue, CutOrMisdirectedCataloguesAreRefusedWithTheReason) {
  const std::string good = Catalogue({{"Retry", "Erneut"}, {"Cancel", "Abbrechen"}});
  ASSERT_TRUE(MoCatalogue::Parse(good).has_value());
  auto with = [&](std::size_t at, std::uint32_t value) {
    std::string bad = good;
    Put(bad, at, value);
    return bad;
  };
  std::string swapped = good;  // the magic of the other byte order, the rest left as it is
  Put(swapped, 0, 0xde120495);
  const std::string size = std::to_string(good.size());
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"three bytes", good.substr(0, 3), "not a compiled catalogue"},
      {"only the magic", good.substr(0, 4), "cut short in its header (4 bytes)"},
      {"cut in the header", good.substr(0, 19), "cut short in its header (19 bytes)"},
      {"cut in the descriptors", good.substr(0, 40),
       "its table of 2 entries at byte 28 lies past the end of the file (40 bytes)"},
      {"cut in the last text", good.substr(0, good.size() - 3),
       "the translation of entry 2 (9 bytes at byte " + std::to_string(good.size() - 10) +
           ") lies past the end of the file (" + std::to_string(good.size() - 3) + " bytes)"},
      {"another magic", with(0, 0x12345678), "not a compiled catalogue"},
      {"the other byte order's magic", swapped, "its table of 33554432 entries"},
      {"four thousand million entries", with(8, 0xFFFFFFFF), "its table of 4294967295 entries"},
      {"source table beyond the end", with(12, 0xFFFFFFF0), "entries at byte 4294967280 lies past the end"},
      {"translation table beyond the end", with(16, static_cast<std::uint32_t>(good.size())),
       "entries at byte " + size + " lies past the end"},
      {"a text's offset beyond the end", with(32, 0xFFFFFFF0),
       "the source text of entry 1 (5 bytes at byte 4294967280)"},
      {"a length that wraps past the end", with(28, 0xFFFFFFFF),
       "the source text of entry 1 (4294967295 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem = "stale";
    EXPECT_FALSE(MoCatalogue::Parse(c.bytes, &problem).has_value());
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  }
  std::string problem = "stale";
  EXPECT_TRUE(MoCatalogue::Parse(good, &problem).has_value());
  EXPECT_EQ(problem, "");
}

// A catalogue of many descriptors for one long text: each descriptor after the first is a duplicate,
// skipped before its text is read (bench/mo_catalogue.cpp has the time). Descriptors for ever shorter
// tails of one text would keep gigabytes from a small file: refused.
TEST(HostileCatalogue, DescriptorsSharingOrOverlappingOneTextCostItsSizeOnce) {
  constexpr std::uint32_t kEntries = 4000;
  const std::string text(100'000, 't');
  std::string shared(28 + 16 * std::size_t{kEntries}, '\0');
  Put(shared, 0, 0x950412de);
  Put(shared, 8, kEntries);
  Put(shared, 12, 28);
  Put(shared, 16, 28 + 8 * kEntries);
  const auto textAt = static_cast<std::uint32_t>(shared.size());
  shared += text;
  std::string overlapping = shared;
  for (std::uint32_t i = 0; i < 2 * kEntries; ++i) {
    Put(shared, 28 + 8 * std::size_t{i}, static_cast<std::uint32_t>(text.size()));
    Put(shared, 32 + 8 * std::size_t{i}, textAt);
    Put(overlapping, 28 + 8 * std::size_t{i}, static_cast<std::uint32_t>(text.size()) - i % kEntries);
    Put(overlapping, 32 + 8 * std::size_t{i}, textAt + i % kEntries);
  }
  const std::optional<MoCatalogue> catalogue = MoCatalogue::Parse(shared);
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_EQ(catalogue->Size(), 1u);
  ASSERT_NE(catalogue->Find(text), nullptr);
  EXPECT_EQ(catalogue->Find(text)->size(), text.size());

  std::string problem;
  EXPECT_FALSE(MoCatalogue::Parse(overlapping, &problem).has_value());
  EXPECT_NE(problem.find("its entries' texts overlap (entry 2 brings them past twice the file's"),
            std::string::npos)
      << problem;
}

}  // namespace
