// A url.json that cannot be read leaves the page on the module's own colours, the bundled ones, rather
// than on 0 (a black bar under dark text).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "basic/ZEVUserDefaults.h"
#include "module/Resources.h"
#include "support/TestPaths.h"

namespace tarvel {
namespace {

namespace fs = std::filesystem;

TEST(DefaultColours, AStoreThatDoesNotParseKeepsTheBundledColours) {
  std::ifstream in(test::SourceDir() / "assets/settings/url.json");
  std::ostringstream text;
  text << in.rdbuf();
  const ZEVUserDefaults bundled("url", text.str(), "url.json");
  ASSERT_TRUE(bundled.IsLoaded());

  const fs::path folder =
      fs::temp_directory_path() / ("tarvel-default-colours-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "url.json") << "[\"not\", \"an\", \"object\"]";
  ZEVUserDefaults::SetSettingsFolder(folder.string());
  testing::internal::CaptureStderr();
  int colours = 0;
  rapidjson::Document document;
  document.Parse(text.str().c_str());
  for (const auto& member : document.GetObject()) {
    const std::string key = member.name.GetString();
    if (key.rfind("color:", 0) != 0) continue;
    ++colours;
    EXPECT_EQ(GetColour(key.c_str()), bundled.GetRGB(key.c_str())) << key;
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("keeps its defaults"), std::string::npos);
  EXPECT_EQ(colours, 7);
  EXPECT_EQ(GetColour("color:absent"), 0u);  // a key of no default
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tarvel
