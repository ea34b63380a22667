// Files read from outside are read only when they are regular files within their kind's size: what is
// not (a folder, a FIFO, a device, a sparse giant) is refused at once with the file and the limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "basic/InputFile.h"

namespace {

namespace fs = std::filesystem;

TEST(InputFile, ReadsRegularFilesAndRefusesEverythingElseAtOnce) {
  const TempFolder dir;
  const fs::path text = dir.Write("store.json", "{\"a\": 1}");
  fs::create_symlink(text, dir.Path() / "link.json");
  fs::create_symlink("/dev/zero", dir.Path() / "zero.json");
  fs::create_directories(dir.Path() / "folder.json");
  ASSERT_EQ(mkfifo((dir.Path() / "fifo.json").c_str(), 0600), 0);
  fs::resize_file(dir.Write("sparse.json", ""), std::uintmax_t{2} << 30);  // 2 GB of nothing
  const struct {
    const char* name;
    InputFile::Status status;
    const char* reason;
  } cases[] = {
      {"store.json", InputFile::Status::Read, ""},
      {"link.json", InputFile::Status::Read, ""},  // a link to a regular file is followed
      {"none.json", InputFile::Status::Missing, "no such file"},
      {"zero.json", InputFile::Status::Refused, "a character device, not a regular file"},
      {"folder.json", InputFile::Status::Refused, "a folder, not a regular file"},
      {"fifo.json", InputFile::Status::Refused, "a FIFO, not a regular file"},  // never waited on
      {"sparse.json", InputFile::Status::Refused,
       "2147483648 bytes, more than the 4 MiB a settings store may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.Path() / c.name).string();
    const InputFile file = ReadInputFile(path, InputKind::SettingsStore);
    EXPECT_EQ(file.status, c.status);
    EXPECT_EQ(file.reason, c.reason);
    if (file.Read()) {
      EXPECT_EQ(file.bytes, "{\"a\": 1}");
    } else {
      EXPECT_EQ(file.problem, path + ": " + c.reason);
      EXPECT_EQ(file.bytes, "");
    }
  }
}

TEST(InputFile, EachKindHasItsLimitAndAFileAtTheLimitIsRead) {
  const TempFolder dir;
  const struct {
    InputKind kind;
    const char* named;
  } kinds[] = {{InputKind::SettingsStore, "the 4 MiB a settings store may have"},
               {InputKind::ThemeImage, "the 16 MiB a theme image may have"},
               {InputKind::Catalogue, "the 16 MiB a catalogue may have"},
               {InputKind::Scenario, "the 4 MiB a scenario may have"},
               {InputKind::OutputManifest, "the 1 MiB an output manifest may have"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.named);
    const std::uintmax_t limit = InputLimit(k.kind);
    const fs::path file = dir.Write("file", std::string(static_cast<std::size_t>(limit), 'x'));
    const InputFile atLimit = ReadInputFile(file.string(), k.kind);
    ASSERT_TRUE(atLimit.Read()) << atLimit.problem;
    EXPECT_EQ(atLimit.bytes.size(), limit);
    fs::resize_file(file, limit + 1);
    const InputFile over = ReadInputFile(file.string(), k.kind);
    EXPECT_EQ(over.status, InputFile::Status::Refused);
    EXPECT_EQ(over.reason, std::to_string(limit + 1) + " bytes, more than " + k.named);
  }
}

}  // namespace
