/*
 * Turns a byte count into a short text with a binary unit, then widens it character by character
 * into a zero-terminated malloc block.
 */
#include "basic/GetFormatSizeFromBytes.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string FormatSize(std::int64_t bytes) {
  static constexpr std::array<const char*, 7> kUnits = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1024) return std::to_string(bytes < 0 ? 0 : bytes) + " B";
  // The largest count, about 2^63, ends as 8.00 EB after six divisions, the last unit in the
  // table.
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < kUnits.size()) {
    value /= 1024.0;
    ++unit;
  }
  // Three significant digits. A value that rounds up to 1024 reads as 1.00 of the next unit.
  const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
  char number[32];
  std::snprintf(number, sizeof number, "%.*f", decimals, value);
  // 1048575 bytes come to 1023.999 KB, which prints as "1024"; reading the text back catches this
  // and gives "1.00 MB".
  if (std::strtod(number, nullptr) >= 1024.0 && unit + 1 < kUnits.size()) {
    ++unit;
    std::snprintf(number, sizeof number, "%.2f", value / 1024.0);
  }
  return std::string(number) + " " + kUnits[unit];
}

}  // namespace

char16_t* GetFormatSizeFromBytes(std::int64_t bytes) {
  const std::string ascii = FormatSize(bytes);
  auto* block = static_cast<char16_t*>(std::malloc((ascii.size() + 1) * sizeof(char16_t)));
  if (block == nullptr) return nullptr;
  for (std::size_t i = 0; i < ascii.size(); ++i) block[i] = static_cast<char16_t>(ascii[i]);
  block[ascii.size()] = u'\0';
  return block;
}
