#include "basic/InputFile.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "gfx/Utf.h"

namespace {

namespace fs = std::filesystem;

struct KindLimit {
  const char* name;  // for messages: "... a settings store may have"
  std::uintmax_t bytes;
};

constexpr std::uintmax_t kMiB = 1 << 20;

// In the order of InputKind. Each is hundreds of times what the bundled files of that kind need.
constexpr std::array<KindLimit, 5> kLimits = {{
    {"a settings store", 4 * kMiB},
    {"a theme image", 16 * kMiB},
    {"a catalogue", 16 * kMiB},
    {"a scenario", 4 * kMiB},
    {"an output manifest", 1 * kMiB},
}};

const KindLimit& LimitOf(InputKind kind) { return kLimits[static_cast<std::size_t>(kind)]; }

const char* TypeName(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "not a file";
  }
}

InputFile Refused(const std::string& file, const std::string& reason) {
  return {InputFile::Status::Refused, {}, reason, file + ": " + reason};
}

// "the 4 MiB a settings store may have"
std::string LimitText(const KindLimit& limit) {
  return "the " + std::to_string(limit.bytes / kMiB) + " MiB " + limit.name + " may have";
}

}  // namespace

std::uintmax_t InputLimit(InputKind kind) { return LimitOf(kind).bytes; }

InputFile ReadInputFile(const std::string& utf8Path, InputKind kind) {
  const KindLimit& limit = LimitOf(kind);
  const fs::path path = gfx::Utf8Path(utf8Path);  // wide on Windows
  std::error_code ec;
  // Looked at before it is opened: opening a FIFO would wait for a writer.
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    return {InputFile::Status::Missing, {}, "no such file", utf8Path + ": no such file"};
  }
  if (ec) return Refused(utf8Path, "cannot be read: " + ec.message());
  if (status.type() != fs::file_type::regular) {
    return Refused(utf8Path, std::string(TypeName(status.type())) + ", not a regular file");
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return Refused(utf8Path, "cannot be read: " + ec.message());
  if (size > limit.bytes)
    return Refused(utf8Path, std::to_string(size) + " bytes, more than " + LimitText(limit));

  std::ifstream in(path, std::ios::binary);
  if (!in) return Refused(utf8Path, "cannot be opened");
  InputFile file{InputFile::Status::Read, {}, {}, {}};
  file.bytes.reserve(static_cast<std::size_t>(size));
  // The file may grow while it is read: never more than the limit is taken in.
  std::array<char, 64 * 1024> chunk;
  while (in) {
    in.read(chunk.data(), chunk.size());
    file.bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (file.bytes.size() > limit.bytes)
      return Refused(utf8Path, "grew while read to more than " + LimitText(limit));
  }
  if (in.bad()) return Refused(utf8Path, "cannot be read");
  return file;
}
