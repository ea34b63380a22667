#include "basic/ZEVUtilityApp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Wine's winebrowser escapes some characters of an address (` as %60, | as %7C) before it hands it on;
// the address means the same.
std::string Unescaped(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

// ShellExecuteW gives the address to the system's handler as one argument, and no command interpreter
// parses it. Under Wine the handler is winebrowser, which hands the address to the Linux side's
// xdg-open: here the stand-in that tests/CMakeLists.txt puts on the PATH, which writes its arguments to
// TARVEL_OPENER_LOG. Shell syntax in the address must not run.
TEST(ShellOpener, TheHandlerGetsTheAddressAsOneArgument) {
  const char* logName = std::getenv("TARVEL_OPENER_LOG");
  ASSERT_NE(logName, nullptr) << "run by ctest, which names the stand-in opener's log";
  const std::filesystem::path log = logName;
  const std::filesystem::path marker = log.string() + ".pwned";
  std::filesystem::remove(log);
  std::filesystem::remove(marker);
  const std::string url = "https://example.com/?q=$(touch$IFS" + marker.generic_string() + ")';touch$IFS" +
                          marker.generic_string() + "&x=`touch$IFS" + marker.generic_string() + "`|y";

  ASSERT_TRUE(ZEVUtilityApp::OpenUrl(url.c_str()));
  for (int i = 0; i < 1000 && !std::filesystem::exists(log); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(log)) << "the handler did not run";
  EXPECT_EQ(Unescaped(ReadFile(log)), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
