#include "basic/ZEVUtilityApp.h"

#include <gtest/gtest.h>

#include <vector>

#include "basic/ZEVUtilityString.h"

namespace {

TEST(UtilityApp, OnlyAbsoluteWebAddressesAreOpened) {
  std::vector<std::string> opened;
  ZEVUtilityApp::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.com/help/usb-debugging", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a?b=c#d", true},
      {"https://example.com/?q=$(touch${IFS}x);y|z&w'`id`", true},  // the opener gets it as one argument
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:support@example.com", false},
      {"example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a@b", true},  // an @ in the path is no user-info
      {"https://example.com@evil.example/", false},
      {"https://user:pass@example.com/", false},
      {"https://@example.com/", false},
      {"https://example.com\\@evil.example/", false},
      {"https://evil.example\\.example.com/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nx", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZEVUtilityApp::OpenUrl(c.url), c.opens) << c.url;
  }
  EXPECT_FALSE(ZEVUtilityApp::OpenUrl(nullptr));
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    if (c.opens) expected.push_back(c.url);
  }
  EXPECT_EQ(opened, expected);
  ZEVUtilityApp::SetUrlOpener(nullptr);
}

TEST(UtilityApp, ThemePathsStayInsideTheThemeFolder) {
  ZEVUtilityApp::SetProductThemesDir("/themes/default");
  EXPECT_EQ(ZEVUtilityApp::ProductThemesDir(), "/themes/default/");
  const struct {
    const char* relative;
    const char* file;  // null: refused
  } cases[] = {
      {"connect\\phone.png", "/themes/default/connect/phone.png"},
      {"connect\\debug\\back-normal.png", "/themes/default/connect/debug/back-normal.png"},
      {"connect/phone.png", "/themes/default/connect/phone.png"},
      {"a..b\\c...png", "/themes/default/a..b/c...png"},
      {"..\\secret.png", nullptr},
      {"connect\\..\\..\\secret.png", nullptr},
      {"connect\\..", nullptr},
      {"/etc/passwd", nullptr},
      {"\\etc\\passwd", nullptr},
      {"C:\\Windows\\x.png", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto file = ZEVUtilityApp::ThemeFilePath(c.relative);
    if (c.file == nullptr) {
      EXPECT_FALSE(file.has_value()) << c.relative;
    } else {
      EXPECT_EQ(file.value_or("<refused>"), c.file) << c.relative;
    }
  }
}

TEST(UtilityApp, TheThemeFolderComesAsANewWidePath) {
  char16_t* before = ZEVUtilityApp::GetProductThemesDir();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(std::u16string(before), u"");
  ZEVUtilityString::Free(before);
  EXPECT_FALSE(ZEVUtilityApp::ThemeFilePath("connect\\phone.png").has_value()) << "no folder, no file";

  ZEVUtilityApp::SetProductThemesDir("/th\xC3\xA8mes");
  char16_t* folder = ZEVUtilityApp::GetProductThemesDir();
  EXPECT_EQ(std::u16string(folder), u"/th\u00E8mes/");
  ZEVUtilityString::Free(folder);
}

}  // namespace
