#include "basic/ZEVUserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/TestPaths.h"
#include "TempFolder.h"
#include "gfx/Utf.h"

namespace {

class UserDefaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("url.json", R"({
      "color:common:button:normal": "#2B7DE9",
      "color:lower": "#a0b1c2",
      "color:number": 1193046,
      "color:short": "#FFF",
      "color:bad": "#GG0000",
      "email:support": "support@example.com",
      "brand": {"Samsung": {"debug": {"a": "b"}}}
    })");
    folder_.Write("broken.json", R"({"a": )");
    ZEVUserDefaults::SetSettingsFolder(folder_.String());
  }

  TempFolder folder_;
};

TEST_F(UserDefaultsTest, ColoursAreStoredAsHexAndReturnedAsBgr) {
  ZEVUserDefaults* url = ZEVUserDefaults::GetUserDefaults("url");
  ASSERT_NE(url, nullptr);
  EXPECT_TRUE(url->IsLoaded());
  EXPECT_EQ(url->GetRGB("color:common:button:normal"), 0xE97D2Bu);
  EXPECT_EQ(url->GetRGB("color:lower"), 0xC2B1A0u);
  EXPECT_EQ(url->GetRGB("color:number"), 1193046u);  // numbers are already 0x00BBGGRR
  // Anything else gives the fallback.
  EXPECT_EQ(url->GetRGB("color:short", 7), 7u);
  EXPECT_EQ(url->GetRGB("color:bad", 7), 7u);
  EXPECT_EQ(url->GetRGB("email:support", 7), 7u);
  EXPECT_EQ(url->GetRGB("color:absent"), 0u);
  EXPECT_EQ(url->GetRGB(nullptr, 9), 9u);
}

TEST_F(UserDefaultsTest, TextsAndNodesBelongToTheStore) {
  ZEVUserDefaults* url = ZEVUserDefaults::GetUserDefaults("url");
  EXPECT_STREQ(url->GetString("email:support"), "support@example.com");
  EXPECT_EQ(url->GetString("brand"), nullptr);  // not a text
  EXPECT_EQ(url->GetString("absent"), nullptr);
  const rapidjson::Value* brand = url->GetValueObject("brand");
  ASSERT_NE(brand, nullptr);
  ASSERT_TRUE(brand->IsObject());
  EXPECT_TRUE((*brand)["Samsung"].HasMember("debug"));
  EXPECT_EQ(ZEVUserDefaults::GetUserDefaults("url"), url) << "one store per name";
}

TEST_F(UserDefaultsTest, MissingOrBrokenFilesGiveEmptyStores) {
  for (const char* name : {"absent", "broken"}) {
    ZEVUserDefaults* store = ZEVUserDefaults::GetUserDefaults(name);
    ASSERT_NE(store, nullptr) << name;
    EXPECT_FALSE(store->IsLoaded());
    EXPECT_EQ(store->GetString("a"), nullptr);
    EXPECT_EQ(store->GetValueObject("a"), nullptr);
  }
  EXPECT_EQ(ZEVUserDefaults::GetUserDefaults(nullptr), nullptr);
}

TEST_F(UserDefaultsTest, MovingTheFolderKeepsWhatWasHandedOut) {
  const char* before = ZEVUserDefaults::GetUserDefaults("url")->GetString("email:support");
  TempFolder other;
  other.Write("url.json", R"({"email:support": "other@example.com"})");
  ZEVUserDefaults::SetSettingsFolder(other.String());
  EXPECT_STREQ(ZEVUserDefaults::GetUserDefaults("url")->GetString("email:support"), "other@example.com");
  EXPECT_STREQ(before, "support@example.com");
}

TEST(UserDefaultsAssets, TheDefaultStoresParse) {
  ZEVUserDefaults::SetSettingsFolder((tarvel::test::SourceDir() / "assets/settings").string());
  EXPECT_TRUE(ZEVUserDefaults::GetUserDefaults("url")->IsLoaded());
  EXPECT_TRUE(ZEVUserDefaults::GetUserDefaults("UsbDebug")->IsLoaded());
  EXPECT_EQ(ZEVUserDefaults::GetUserDefaults("url")->GetRGB("color:common:button:normal"), 0xE97D2Bu);
}

}  // namespace

namespace {

// The folder is named in UTF-8; on Windows the store opens its file by the wide path, whatever the
// system's code page is.
TEST(UserDefaultsFolder, AFolderNamedInAnyScriptLoads) {
  TempFolder folder;
  const std::string name = "r\xC3\xA9glages \xE8\xA8\xAD\xE5\xAE\x9A";  // "réglages 設定"
  const std::filesystem::path dir = folder.Path() / gfx::Utf8Path(name);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "url.json", std::ios::binary) << R"({"email:support": "support@example.com"})";
  ZEVUserDefaults::SetSettingsFolder(folder.String() + "/" + name);
  ZEVUserDefaults* url = ZEVUserDefaults::GetUserDefaults("url");
  ASSERT_NE(url, nullptr);
  EXPECT_TRUE(url->IsLoaded()) << url->LoadError();
  EXPECT_STREQ(url->GetString("email:support"), "support@example.com");
}

}  // namespace
