/*
 * Puts a recording script named xdg-open first on PATH, opens an address full of shell syntax
 * through ZEVUtilityApp, then reads back what the script received. The script runs in another
 * process, so the test waits for its log file to appear before it compares anything.
 */
#include "basic/ZEVUtilityApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../../support/Environment.h"
#include "TempFolder.h"

namespace {

// The desktop opener is started without a shell: a stand-in "xdg-open" on PATH receives the address as
// its only argument, and shell syntax inside it does nothing.
TEST(UtilityApp, TheDesktopOpenerGetsTheAddressAsOneArgument) {
  TempFolder folder;
  const auto log = folder.Path() / "arguments";
  // The script writes to a .tmp name and renames it at the end, so the wait below, which looks
  // only for the final name, cannot read a half-written log.
  const auto script =
      folder.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + log.string() +
                                       ".tmp\"\nmv \"" + log.string() + ".tmp\" \"" + log.string() + "\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const std::string path = (folder.Path() / "bin").string() + ":" + std::getenv("PATH");
  tarvel::test::SetEnvironment("PATH", path.c_str());
  const auto marker = folder.Path() / "pwned";
  const std::string url =
      "https://example.com/?q=$(touch${IFS}" + marker.string() + ")';touch${IFS}" + marker.string();

  ASSERT_TRUE(ZEVUtilityApp::OpenUrl(url.c_str()));
  // Up to 500 waits of 10 ms, about 5 seconds, before the opener counts as not started.
  for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(log)) << "the opener did not run";
  std::ifstream in(log);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
