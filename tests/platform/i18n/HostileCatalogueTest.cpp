// Compiled catalogues cut short or with offsets that point anywhere: refused, never read beyond.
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

TEST(HostileCatalogue, CutOrMisdirectedCataloguesAreRefused) {
  const std::string good = Catalogue({{"Retry", "Erneut"}, {"Cancel", "Abbrechen"}});
  ASSERT_TRUE(MoCatalogue::Parse(good).has_value());
  auto with = [&](std::size_t at, std::uint32_t value) {
    std::string bad = good;
    Put(bad, at, value);
    return bad;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"only the magic", good.substr(0, 4)},
      {"cut in the header", good.substr(0, 19)},
      {"cut in the descriptors", good.substr(0, 40)},
      {"cut in the last text", good.substr(0, good.size() - 3)},
      {"another magic", with(0, 0x12345678)},
      {"four thousand million entries", with(8, 0xFFFFFFFF)},
      {"source table beyond the end", with(12, 0xFFFFFFF0)},
      {"translation table beyond the end", with(16, static_cast<std::uint32_t>(good.size()))},
      {"a text's offset beyond the end", with(32, 0xFFFFFFF0)},
      {"a length that wraps past the end", with(28, 0xFFFFFFFF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(MoCatalogue::Parse(c.bytes).has_value());
  }
}

}  // namespace
