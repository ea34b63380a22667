#include "i18n/MoCatalogue.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "basic/InputFile.h"
#include "gfx/Utf.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
// Magic, revision, count, the two table offsets.
constexpr std::size_t kHeaderSize = 20;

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

 private:
  std::string_view bytes_;
  bool swap_;
};

// A (length, offset) descriptor of one text.
struct Descriptor {
  std::uint32_t length = 0;
  std::uint32_t offset = 0;
  std::uint64_t Key() const { return std::uint64_t{offset} << 32 | length; }
};

struct ParseError {
  std::string what;
};

class Parser {
 public:
  explicit Parser(std::string_view bytes) : bytes_(bytes) {}

  std::unordered_map<std::string, std::u16string> Entries() {
    if (bytes_.empty()) throw ParseError{"the file is empty"};
    const std::optional<std::uint32_t> magic = Reader(bytes_, false).Word(0);
    if (!magic || (*magic != kMagic && *magic != kSwappedMagic)) {
      throw ParseError{"not a compiled catalogue (it does not begin with the magic number of a .mo file)"};
    }
    if (bytes_.size() < kHeaderSize) {
      throw ParseError{"cut short in its header (" + std::to_string(bytes_.size()) + " bytes)"};
    }
    const Reader reader(bytes_, *magic == kSwappedMagic);
    const std::uint32_t count = *reader.Word(8);
    const std::uint32_t sources = *reader.Word(12);
    const std::uint32_t translations = *reader.Word(16);
    // Every descriptor takes 8 bytes of the file: a count the tables cannot hold is refused at once.
    for (const std::uint32_t table : {sources, translations}) {
      if (table > bytes_.size() || (bytes_.size() - table) / 8 < count) {
        throw ParseError{"its table of " + std::to_string(count) + " entries at byte " +
                         std::to_string(table) + " lies past the end of the file (" +
                         std::to_string(bytes_.size()) + " bytes)"};
      }
    }
    std::unordered_map<std::string, std::u16string> entries;
    // A descriptor given again is a duplicate, skipped before its text is looked at: a catalogue whose
    // descriptors all name one long text costs its size once, not once per entry.
    std::unordered_set<std::uint64_t> sourcesSeen;
    std::size_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const Descriptor source = DescriptorAt(reader, sources + std::size_t{8} * i);
      const Descriptor translation = DescriptorAt(reader, translations + std::size_t{8} * i);
      const std::string_view sourceText = Text(source, i, "source text");
      const std::string_view translationText = Text(translation, i, "translation");
      if (!sourcesSeen.insert(source.Key()).second) continue;
      // A plural entry holds its forms NUL-separated; the first is the singular.
      const std::string_view key = sourceText.substr(0, sourceText.find('\0'));
      const std::string_view text = translationText.substr(0, translationText.find('\0'));
      if (key.empty() || text.empty()) continue;
      // The texts of a catalogue are stored one after another, so what its entries keep stays within
      // the file's size, twice that where an entry's source and translation share their bytes. Only
      // texts that overlap go further, which would let a small file claim gigabytes.
      kept += key.size() + text.size();
      if (kept > 2 * bytes_.size()) {
        throw ParseError{"its entries' texts overlap (entry " + std::to_string(i + 1) +
                         " brings them past twice the file's " + std::to_string(bytes_.size()) + " bytes)"};
      }
      auto [it, inserted] = entries.try_emplace(std::string(key));
      if (inserted) it->second = gfx::ToUtf16(text);
    }
    return entries;
  }

 private:
  static Descriptor DescriptorAt(const Reader& reader, std::size_t at) {
    return {*reader.Word(at), *reader.Word(at + 4)};  // inside the file: the tables were checked
  }

  std::string_view Text(const Descriptor& d, std::uint32_t index, const char* which) const {
    if (d.offset > bytes_.size() || bytes_.size() - d.offset < d.length) {
      throw ParseError{"the " + std::string(which) + " of entry " + std::to_string(index + 1) + " (" +
                       std::to_string(d.length) + " bytes at byte " + std::to_string(d.offset) +
                       ") lies past the end of the file (" + std::to_string(bytes_.size()) + " bytes)"};
    }
    return bytes_.substr(d.offset, d.length);
  }

  std::string_view bytes_;
};

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Load(const std::string& path, std::string* problem) {
  const InputFile file = ReadInputFile(path, InputKind::Catalogue);
  if (!file.Read()) {
    if (problem != nullptr) *problem = file.problem;
    return std::nullopt;
  }
  std::string reason;
  std::optional<MoCatalogue> catalogue = Parse(file.bytes, &reason);
  if (problem != nullptr) *problem = catalogue ? "" : path + ": " + reason;
  return catalogue;
}

std::optional<MoCatalogue> MoCatalogue::Parse(std::string_view bytes, std::string* problem) {
  if (problem != nullptr) problem->clear();
  try {
    MoCatalogue catalogue;
    catalogue.entries_ = Parser(bytes).Entries();
    return catalogue;
  } catch (const ParseError& error) {
    if (problem != nullptr) *problem = error.what;
    return std::nullopt;
  }
}

const std::u16string* MoCatalogue::Find(std::string_view source) const {
  auto it = entries_.find(std::string(source));
  return it == entries_.end() ? nullptr : &it->second;
}
