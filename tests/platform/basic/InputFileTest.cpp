// Files read from outside are read only within their kind's size (the special files that are refused
// at once are in InputFileSpecialFilesTest.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "basic/InputFile.h"

namespace {

namespace fs = std::filesystem;

// The limits come from InputLimit while the messages are spelled out here, so changing a limit
// means changing its text in this table as well.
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
    // Filled to exactly the limit, which is still allowed: only a larger file is refused.
    const fs::path file = dir.Write("file", std::string(static_cast<std::size_t>(limit), 'x'));
    const InputFile atLimit = ReadInputFile(file.string(), k.kind);
    ASSERT_TRUE(atLimit.Read()) << atLimit.problem;
    EXPECT_EQ(atLimit.bytes.size(), limit);
    // The same file grows by one byte. For a settings store that is 4194305 bytes, and the reason
    // gives this exact size next to the rounded limit of 4 MiB.
    fs::resize_file(file, limit + 1);
    const InputFile over = ReadInputFile(file.string(), k.kind);
    EXPECT_EQ(over.status, InputFile::Status::Refused);
    EXPECT_EQ(over.reason, std::to_string(limit + 1) + " bytes, more than " + k.named);
  }
}

}  // namespace
