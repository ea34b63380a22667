// The output folder: the host replaces or writes into a folder only when everything in it is a file
// it wrote there itself (its manifest lists them), and removes nothing else, whatever the names.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

const char* const kManifest = "tarvel-manifest.txt";

// A folder of a person's own files, one of them named like the host's transcript.
void MakePersonalFolder(const fs::path& dir) {
  fs::create_directories(dir / "sub");
  WriteText(dir / "precious.txt", "x\n");
  WriteText(dir / "sub" / "kept.txt", "y\n");
  WriteText(dir / "transcript.jsonl", "{}\n");
}

void ExpectPersonalFolderIntact(const fs::path& dir) {
  EXPECT_EQ(ReadText(dir / "precious.txt"), "x\n");
  EXPECT_EQ(ReadText(dir / "sub" / "kept.txt"), "y\n");
  EXPECT_EQ(ReadText(dir / "transcript.jsonl"), "{}\n");
}

class OutputFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = TempFolder("output-folder");
    WriteText(work_ / "one.json", R"({"steps": [{"do": "screenshot", "name": "one"}]})");
    WriteText(work_ / "two.json", R"({"steps": [{"do": "screenshot", "name": "two"}]})");
  }
  ProcessResult Play(const char* scenario, const fs::path& out, const fs::path& from) {
    return RunHost({"--scenario", (work_ / scenario).string(), "--out", out.string()}, from);
  }
  fs::path work_;
};

TEST_F(OutputFolder, AFolderOfSomeoneElsesFilesIsRefusedAndKept) {
  const fs::path mine = work_ / "v";
  MakePersonalFolder(mine);
  const ProcessResult r = Play("one.json", mine, work_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(mine.string() + " is not an output folder of tarvel-host"), std::string::npos)
      << r.err;
  ExpectPersonalFolderIntact(mine);
  EXPECT_FALSE(fs::exists(mine / "01-one.png"));

  // The same from inside it, as "--out .": the host's stdout.txt and stderr.txt land there too.
  const ProcessResult here = RunHost({"--scenario", (work_ / "one.json").string(), "--out", "."}, mine);
  EXPECT_EQ(here.exitCode, 1);
  EXPECT_NE(here.err.find("not an output folder of tarvel-host"), std::string::npos) << here.err;
  ExpectPersonalFolderIntact(mine);

  // And as the interactive mode's folder, refused before any display is needed.
  const ProcessResult interactive = RunHost({"--interactive", "--out", mine.string()}, work_);
  EXPECT_EQ(interactive.exitCode, 1);
  EXPECT_NE(interactive.err.find("not writing into it"), std::string::npos) << interactive.err;
  ExpectPersonalFolderIntact(mine);
}

TEST_F(OutputFolder, AnEarlierOutputIsReplacedWhole) {
  const fs::path out = work_ / "out";
  ASSERT_EQ(Play("one.json", out, work_).exitCode, 0);
  EXPECT_TRUE(fs::exists(out / kManifest));
  const ProcessResult again = Play("two.json", out, work_);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_FALSE(fs::exists(out / "01-one.png"));
  EXPECT_TRUE(fs::exists(out / "01-two.png"));
  EXPECT_TRUE(fs::exists(out / "contact-sheet.png"));
}

// The manifest is the list of what may go; anything else that found its way in keeps the folder.
TEST_F(OutputFolder, AnEarlierOutputWithOtherFilesIsKept) {
  const struct {
    const char* what;
    std::string manifest;  // written over the host's, when given
    const char* named;     // in the refusal
  } cases[] = {
      {"a file put beside the output", "", "notes.txt"},
      {"a manifest without the host's first line", "transcript.jsonl\nnotes.txt\n", kManifest},
      {"a manifest naming a path out of the folder",
       "tarvel-host output files, one name a line\n../precious.txt\nnotes.txt\n", kManifest},
      {"a manifest naming a folder", "tarvel-host output files, one name a line\nnotes.txt\nsub\n", "sub/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = work_ / "out";
    fs::remove_all(out);
    ASSERT_EQ(Play("one.json", out, work_).exitCode, 0);
    WriteText(out / "notes.txt", "keep");
    fs::create_directories(out / "sub");
    WriteText(out / "sub" / "kept.txt", "keep");
    WriteText(work_ / "precious.txt", "keep");
    if (!c.manifest.empty()) WriteText(out / kManifest, c.manifest);
    const ProcessResult r = Play("two.json", out, work_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(out / "notes.txt"), "keep");
    EXPECT_EQ(ReadText(out / "sub" / "kept.txt"), "keep");
    EXPECT_EQ(ReadText(work_ / "precious.txt"), "keep");
    EXPECT_TRUE(fs::exists(out / "01-one.png"));
  }
}

// A failed run keeps its files as "<out>.failed", replacing only an earlier failed run's.
TEST_F(OutputFolder, AFailedRunReplacesOnlyAnEarlierFailedRun) {
  WriteText(work_ / "fails.json",
            R"({"steps": [{"do": "screenshot", "name": "first"}, {"do": "click", "id": 4242}]})");
  const fs::path failed = work_ / "out.failed";
  MakePersonalFolder(failed);
  const ProcessResult kept = Play("fails.json", work_ / "out", work_);
  EXPECT_EQ(kept.exitCode, 1);
  ExpectPersonalFolderIntact(failed);
  EXPECT_FALSE(fs::exists(failed / "01-first.png"));

  fs::remove_all(failed);
  ASSERT_EQ(Play("fails.json", work_ / "out", work_).exitCode, 1);
  ASSERT_TRUE(fs::exists(failed / "01-first.png"));
  ASSERT_EQ(Play("fails.json", work_ / "out", work_).exitCode, 1);
  EXPECT_TRUE(fs::exists(failed / "01-first.png"));
  EXPECT_TRUE(fs::exists(failed / kManifest));
}

}  // namespace
}  // namespace tarvel::test
