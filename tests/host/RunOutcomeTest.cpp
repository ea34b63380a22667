// A run is a success only when everything in it worked: a message handler that fails while the run
// plays leaves a half-built page, so the run fails with the failure and its step.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// A copy of the host beside the test module that wraps the real one (tests/fixtures/FailingModule.cpp),
// which makes a window whose Create handler throws std::bad_alloc 150 ms into the run.
ProcessResult RunWithFailingModule(const fs::path& work, const std::string& scenario) {
  fs::create_directories(work / "bin");
  fs::copy_file(HostProgram(), work / "bin" / "tarvel-host");
  fs::copy_file(BuildDir() / "tests/failing-module/libtarvel.so", work / "bin" / "libtarvel.so");
  WriteText(work / "s.json", scenario);
  const std::string command =
      "cd '" + work.string() + "' && timeout 120 bin/tarvel-host --scenario s.json --out out --theme '" +
      (BuildDir() / "assets/theme").string() + "' --settings '" + (SourceDir() / "assets/settings").string() +
      "' --locale '" + (BuildDir() / "assets/locale").string() + "' >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(work / "stdout.txt"),
          ReadText(work / "stderr.txt")};
}

TEST(RunOutcome, AMessageHandlerThatFailsFailsTheRunAndNamesTheStep) {
  const fs::path work = TempFolder("failing-handler");
  const ProcessResult r = RunWithFailingModule(
      work,
      R"({"steps": [{"do": "wait", "ms": 100}, {"do": "wait", "ms": 100}, {"do": "screenshot", "name": "a"}]})");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("tarvel-host: s.json: step 2 (wait): window message 0x1 failed: std::bad_alloc"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("the run failed; its partial output is in"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work / "out"));
  EXPECT_TRUE(fs::exists(work / "out.failed" / "01-a.png"));
}

// The same module in a run that ends before the handler fails plays as usual: the copy of the host
// and the wrapper are sound, so the failure above is the handler's.
TEST(RunOutcome, TheWrappedModulePlaysWhenNothingFails) {
  const fs::path work = TempFolder("failing-handler-unreached");
  const ProcessResult r = RunWithFailingModule(work, R"({"steps": [{"do": "screenshot", "name": "a"}]})");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(work / "out" / "01-a.png"));
}

}  // namespace
}  // namespace tarvel::test
