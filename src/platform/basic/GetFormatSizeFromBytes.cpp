#include "basic/GetFormatSizeFromBytes.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

char16_t* GetFormatSizeFromBytes(std::int64_t bytes) {
  static constexpr std::array<const char*, 6> kUnits = {"B", "KB", "MB", "GB", "TB", "PB"};
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%lld B", static_cast<long long>(bytes < 0 ? 0 : bytes));
  } else {
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < kUnits.size()) {
      value /= 1024.0;
      ++unit;
    }
    // Three significant digits, and never "1024 KB": a value that rounds up to 1024 moves on a unit.
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::strtod(text, nullptr) >= 1024.0 && unit + 1 < kUnits.size()) {
      ++unit;
      std::snprintf(text, sizeof text, "%.2f", value / 1024.0);
    }
    std::string withUnit = std::string(text) + " " + kUnits[unit];
    std::snprintf(text, sizeof text, "%s", withUnit.c_str());
  }
  const std::string ascii(text);
  auto* block = static_cast<char16_t*>(std::malloc((ascii.size() + 1) * sizeof(char16_t)));
  if (block == nullptr) return nullptr;
  for (std::size_t i = 0; i < ascii.size(); ++i) block[i] = static_cast<char16_t>(ascii[i]);
  block[ascii.size()] = u'\0';
  return block;
}
