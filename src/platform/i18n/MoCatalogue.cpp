#include "i18n/MoCatalogue.h"

#include <cstdint>

#include "basic/InputFile.h"
#include "gfx/Utf.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

class Reader {
 public:
  Reader(std::string_view bytes, bool swap) : bytes_(bytes), swap_(swap) {}

  std::optional<std::uint32_t> Word(std::size_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + offset);
    std::uint32_t w = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                      std::uint32_t{p[3]} << 24;
    if (swap_) w = (w >> 24) | (w >> 8 & 0xFF00) | (w << 8 & 0xFF0000) | (w << 24);
    return w;
  }

  // The string of a (length, offset) descriptor, or nothing when it lies outside the file.
  std::optional<std::string_view> String(std::size_t descriptor) const {
    auto length = Word(descriptor);
    auto offset = Word(descriptor + 4);
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length)
      return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  std::string_view bytes_;
  bool swap_;
};

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Load(const std::string& path, std::string* problem) {
  const InputFile file = ReadInputFile(path, InputKind::Catalogue);
  std::optional<MoCatalogue> catalogue;
  if (file.Read()) catalogue = Parse(file.bytes);
  if (problem != nullptr) {
    *problem =
        file.Read() ? (catalogue ? "" : path + ": not a compiled catalogue, or corrupt") : file.problem;
  }
  return catalogue;
}

std::optional<MoCatalogue> MoCatalogue::Parse(std::string_view bytes) {
  auto magic = Reader(bytes, false).Word(0);
  if (!magic) return std::nullopt;
  bool swap;
  if (*magic == kMagic)
    swap = false;
  else if (*magic == 0xde120495)
    swap = true;
  else
    return std::nullopt;
  const Reader reader(bytes, swap);
  auto count = reader.Word(8);
  auto sources = reader.Word(12);
  auto translations = reader.Word(16);
  if (!count || !sources || !translations) return std::nullopt;

  MoCatalogue catalogue;
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto source = reader.String(std::size_t{*sources} + 8 * std::size_t{i});
    auto translation = reader.String(std::size_t{*translations} + 8 * std::size_t{i});
    if (!source || !translation) return std::nullopt;
    // A plural entry holds its forms NUL-separated; the first is the singular.
    const std::string_view key = source->substr(0, source->find('\0'));
    const std::string_view text = translation->substr(0, translation->find('\0'));
    if (key.empty() || text.empty()) continue;
    catalogue.entries_.emplace(std::string(key), gfx::ToUtf16(text));
  }
  return catalogue;
}

const std::u16string* MoCatalogue::Find(std::string_view source) const {
  auto it = entries_.find(std::string(source));
  return it == entries_.end() ? nullptr : &it->second;
}
