// Every write of a run's output is checked: a transcript that cannot be written whole (a full disk,
// a file-size limit) fails the run with the file's name instead of leaving it cut without a word.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// The host under a file-size limit of `kib` KiB, its signal ignored, so that a write past the limit
// fails with EFBIG as a write to a full disk fails with ENOSPC.
ProcessResult RunHostWithFileLimit(int kib, const std::vector<std::string>& args, const fs::path& work) {
  std::string command = "cd '" + work.string() + "' && trap '' XFSZ && ulimit -f " + std::to_string(kib) +
                        " && timeout 120 '" + HostProgram().string() + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " >'" + (work / "stdout.txt").string() + "' 2>'" + (work / "stderr.txt").string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(work / "stdout.txt"),
          ReadText(work / "stderr.txt")};
}

TEST(WriteErrors, ATranscriptThatCannotBeWrittenWholeFailsTheRun) {
  const fs::path work = TempFolder("write-errors");
  // Two status texts of 50 000 characters: the transcript passes 64 KiB, nothing else does.
  const std::string status =
      R"({"do": "status", "device": "p", "code": 19, "text": ")" + std::string(50'000, 'x') + "\"}";
  WriteText(work / "s.json", R"({"devices": {"p": {"id": "S1", "name": "Phone"}}, "steps": [)"
                             R"({"do": "bind", "device": "p"}, )" +
                                 status + ", " + status + "]}");
  const ProcessResult r = RunHostWithFileLimit(
      64, {"--scenario", (work / "s.json").string(), "--out", (work / "out").string()}, work);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("tarvel-host: cannot write " + (work / ".out.partial-").string()), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("transcript.jsonl: File too large"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work / "out"));
  EXPECT_TRUE(fs::exists(work / "out.failed/transcript.jsonl"));

  // The same run without the limit plays: the limit is what failed it.
  const ProcessResult free =
      RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "out").string()}, work);
  EXPECT_EQ(free.exitCode, 0) << free.err;
}

}  // namespace
}  // namespace tarvel::test
