/*
 * Checks where the module gets its fonts, addresses, names, images, colours, settings and
 * translations. Fonts, addresses and names are requested from the host by command, table images
 * are looked up in the host's map, and the rest comes from files in folders set through static
 * functions. The tests also pin down the answer when something is missing, and the length limits
 * on texts that come from the host.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "gfx/Bitmap.h"
#include "i18n/Translations.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "support/FakeHost.h"
#include "support/TestPaths.h"

namespace tarvel {
namespace {

using test::FakeHost;

class ResourcesTest : public testing::Test {
 protected:
  // Registration has to come first, as it gives the module the context through which it reaches
  // the host. Clearing the log afterwards lets the tests count their own requests from index 0.
  void SetUp() override {
    host_.Register();
    host_.ClearSent();
  }

  FakeHost host_;
};

TEST_F(ResourcesTest, FontsAndAddressesComeFromTheHostByKey) {
  gfx::Font* gdi = GetFont("font:16:normal");
  gfx::Font* gdiplus = GetGdiplusFont("font:gdiplus:17:bold");
  host_.SetUrl("url:privacy-policy", "https://example.com/privacy");
  const char* url = FindUrl("url:privacy-policy");

  // Fatal, because the loop below indexes three records. The table follows the order of the three
  // calls above.
  ASSERT_EQ(host_.Sent().size(), 3u);
  const struct {
    const char* name;
    const char* key;
  } expected[] = {{command::kGetFont, "font:16:normal"},
                  {command::kGetGdiplusFont, "font:gdiplus:17:bold"},
                  {command::kFindUrl, "url:privacy-policy"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(host_.Sent()[i].name, expected[i].name);
    EXPECT_EQ(host_.Sent()[i].text, expected[i].key);
    EXPECT_TRUE(host_.Sent()[i].reservedZero);
  }
  EXPECT_EQ(gdi, host_.FontFor("font:16:normal"));
  ASSERT_NE(gdiplus, nullptr);
  EXPECT_EQ(gdiplus->PixelSize(), 17);
  EXPECT_TRUE(gdiplus->IsBold());
  EXPECT_STREQ(url, "https://example.com/privacy");
}

TEST_F(ResourcesTest, MissingAnswersAreNull) {
  host_.SetFont("font:15:bold", std::nullopt);
  EXPECT_EQ(GetFont("font:15:bold"), nullptr);
  EXPECT_EQ(GetGdiplusFont("font:gdiplus:huge"), nullptr);
  EXPECT_EQ(FindUrl("url:nowhere"), nullptr);
  EXPECT_EQ(TableImage("common\\close-normal.png"), nullptr);
}

// The host allocates these texts for the module, which copies and frees them (a leak or a double
// release fails under ASan).
TEST_F(ResourcesTest, HostTextsAreCopiedAndReleased) {
  host_.SetAppName(u"Tarvel Suite");
  // The host answers this one with no text at all, which the module turns into an empty string.
  host_.SetProductAlias(std::nullopt);
  EXPECT_EQ(RequestHostText(command::kGetAppName), u"Tarvel Suite");
  EXPECT_EQ(RequestHostText(command::kGetProductAlias), u"");
  EXPECT_EQ(host_.SentNames(), (std::vector<std::string>{command::kGetAppName, command::kGetProductAlias}));
}

// A name is laid out inside wrapped sentences: the module keeps at most kLongestHostText units of it,
// never half of a surrogate pair, and still releases the host's whole text.
TEST_F(ResourcesTest, LongHostTextsAreCut) {
  const std::u16string bound(kLongestHostText, u'n');
  const std::u16string pair = u"\U0001F600";
  struct Case {
    std::u16string answer;
    std::u16string kept;
  };
  // With N as the bound, the fourth answer has N - 1 units and a pair, N + 1 in all; a cut at N
  // would keep half the pair, so N - 1 units remain. In the fifth, N - 2 units and the pair fill N
  // exactly, and the "z" is dropped.
  const Case cases[] = {
      {bound, bound},
      {bound + u"more", bound},
      {std::u16string(200000, u'x'), std::u16string(kLongestHostText, u'x')},
      {bound.substr(1) + pair, bound.substr(1)},  // the pair would straddle the bound
      {bound.substr(2) + pair + u"z", bound.substr(2) + pair},
  };
  for (const Case& c : cases) {
    host_.SetAppName(c.answer);
    host_.SetProductAlias(c.answer);
    EXPECT_EQ(RequestHostText(command::kGetAppName), c.kept) << c.answer.size() << " units";
    EXPECT_EQ(RequestHostText(command::kGetProductAlias), c.kept) << c.answer.size() << " units";
  }
}

// Addresses are shown as well as opened: an answer longer than any real address counts as none.
TEST_F(ResourcesTest, OverlongAddressesAreNone) {
  host_.SetUrl("url:apk_url", "https://example.com/" + std::string(kLongestAddress - 20, 'a'));
  host_.SetUrl("url:install:apk", "https://example.com/" + std::string(kLongestAddress - 19, 'a'));
  const char* longest = FindUrl("url:apk_url");
  // Must stop the test on null, since strlen reads through the pointer.
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(std::strlen(longest), kLongestAddress);
  EXPECT_EQ(FindUrl("url:install:apk"), nullptr);
}

TEST_F(ResourcesTest, ImagesOfTheHostTableAreFoundByTheirBackslashPath) {
  gfx::Bitmap close(4, 4);
  host_.Images()["common\\close-normal.png"] = &close;
  EXPECT_EQ(TableImage("common\\close-normal.png"), &close);
  // The key is matched as it is spelled; slashes are not converted, unlike in theme paths, where
  // backslashes lead to folders on disk.
  EXPECT_EQ(TableImage("common/close-normal.png"), nullptr);
}

TEST_F(ResourcesTest, ColoursAndSettingsComeFromTheUrlStore) {
  ZEVUserDefaults::SetSettingsFolder((test::SourceDir() / "assets/settings").string());
  // The value is laid out as 0xBBGGRR, so red 2B, green 7D and blue E9 become 0xE97D2B, the
  // reverse of the written order.
  EXPECT_EQ(GetColour("color:common:button:normal"), 0xE97D2Bu);  // "#2B7DE9"
  // A missing colour reads as 0, which is also black, so a caller cannot tell the two apart. A
  // missing setting gives null instead.
  EXPECT_EQ(GetColour("color:absent"), 0u);
  EXPECT_STREQ(GetSetting("email:support"), "support@example.com");
  EXPECT_EQ(GetSetting("email:absent"), nullptr);
}

TEST_F(ResourcesTest, ThemeImagesLoadFromTheThemeFolder) {
  // One folder per process: several test runs may share the machine.
  const std::string name = "tarvel-resources-theme-" + std::to_string(::getpid());
  const std::filesystem::path theme = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(theme / "connect/permission");
  gfx::Bitmap picture(6, 3);
  ASSERT_TRUE(picture.WritePng((theme / "connect/permission/allow.png").string()));
  // Set for the whole process, not for this fixture.
  ZEVUtilityApp::SetProductThemesDir(theme.string());

  auto loaded = LoadThemeImage(u"connect\\permission\\allow.png");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), 6);
  EXPECT_EQ(LoadThemeImage(u"connect\\permission\\absent.png"), nullptr);
  // This path climbs out of the theme folder and comes back to the very file loaded above. The
  // file exists, so the null shows that the path itself is refused.
  const std::u16string outside =
      u"..\\" + std::u16string(name.begin(), name.end()) + u"\\connect\\permission\\allow.png";
  EXPECT_EQ(LoadThemeImage(outside), nullptr);
  std::filesystem::remove_all(theme);
}

TEST_F(ResourcesTest, TextsAreTranslatedInTheTarvelDomain) {
  // The catalogue folder and the language are static settings too, so they are not undone with the
  // fixture.
  Translations::SetCatalogueFolder((test::BuildDir() / "assets/locale").string());
  Translations::SetLanguage("de");
  EXPECT_EQ(Translate("No Device"), std::u16string(wxGetTranslation("No Device", "Tarvel")));
  // Needed beside the check above, which would also hold if both lookups failed and returned the
  // English text. A text without a translation comes back unchanged, as the next check shows.
  EXPECT_NE(Translate("No Device"), u"No Device");
  EXPECT_EQ(Translate("a text nobody translated"), u"a text nobody translated");
}

}  // namespace
}  // namespace tarvel
