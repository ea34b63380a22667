// Files read from outside are read only when they are regular files within their kind's size: what is
// not (a folder, a FIFO, a device, a sparse giant) is refused at once with the file and the limit. The
// cases are POSIX files (a FIFO, /dev/zero); the Windows build leaves this file out.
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

}  // namespace
