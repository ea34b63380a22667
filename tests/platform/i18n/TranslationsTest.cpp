/*
 * Looks texts up through wxGetTranslation in compiled gettext catalogues built for the tests, and
 * feeds the catalogue parser whole, cut and hand-made files. Folder and language are process-wide
 * state of Translations, so a lookup names neither and a test must set the language before it
 * asks. The fixture sets the folder for its own tests. The later tests hand bytes to MoCatalogue
 * directly or set the folder themselves.
 */
#include "i18n/Translations.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "../../support/Environment.h"
#include "../../support/TestPaths.h"
#include "i18n/MoCatalogue.h"

namespace {

std::string TestCatalogues() { return (tarvel::test::BuildDir() / "tests/platform/i18n/locale").string(); }

std::u16string Tr(const char* text) { return wxGetTranslation(text, "Tarvel"); }

class TranslationsTest : public testing::Test {
 protected:
  // Set again before each test, since TextsStayValidAfterTheLanguageChanges leaves the folder at a
  // path that does not exist.
  void SetUp() override { Translations::SetCatalogueFolder(TestCatalogues()); }
};

TEST_F(TranslationsTest, TheChosenLanguageTranslatesKeysAndSourceTexts) {
  Translations::SetLanguage("fr");
  EXPECT_EQ(Tr("permission_granted_tip"), u"Autorisation accordée");
  EXPECT_EQ(Tr("Retry"), u"Réessayer");
  EXPECT_EQ(Tr("app-guide-step-[1]"), u"Étape [1]") << "placeholders are the caller's";
  EXPECT_EQ(Tr("one file"), u"un fichier") << "the singular of a plural entry";
  EXPECT_EQ(Tr("emoji"), u"\U0001F600");
  Translations::SetLanguage("en");
  EXPECT_EQ(Tr("permission_granted_tip"), u"Permission granted");
}

TEST_F(TranslationsTest, WhatTheCatalogueLacksComesBackAsItself) {
  Translations::SetLanguage("en");
  EXPECT_EQ(Tr("No such text"), u"No such text");
  EXPECT_EQ(Tr("untranslated"), u"untranslated") << "an empty translation";
  Translations::SetLanguage("fr");
  EXPECT_EQ(Tr("fuzzy text"), u"fuzzy text") << "fuzzy entries are not compiled";
  EXPECT_EQ(wxGetTranslation("Retry", "OtherDomain"), std::u16string(u"Retry"));
  Translations::SetLanguage("xx");
  EXPECT_EQ(Tr("Retry"), u"Retry");
  // Joined to the folder as it stands, "fr/../fr" would lead to the French catalogue, so getting
  // "Retry" back shows that such a name is not followed.
  for (const char* escaping : {"../fr", "..", "fr/../fr", ""}) {
    Translations::SetLanguage(escaping);
    EXPECT_EQ(Tr("Retry"), u"Retry") << escaping;
  }
  EXPECT_EQ(wxGetTranslation(nullptr, "Tarvel"), nullptr);
}

TEST_F(TranslationsTest, TheProcessLocaleDoesNotMatter) {
  // The environment asks for English and the C locale, so French can come from SetLanguage alone.
  tarvel::test::SetEnvironment("LANGUAGE", "en");
  tarvel::test::SetEnvironment("LC_ALL", "C");
  std::setlocale(LC_ALL, "C");
  Translations::SetLanguage("fr");
  EXPECT_EQ(Tr("Retry"), u"Réessayer");
}

TEST_F(TranslationsTest, TextsStayValidAfterTheLanguageChanges) {
  Translations::SetLanguage("fr");
  // The bare pointers are kept instead of string copies, so that the checks at the end read the
  // very storage the lookups returned, for a text not found as well.
  const char16_t* french = wxGetTranslation("Retry", "Tarvel");
  const char16_t* missing = wxGetTranslation("No such text", "Tarvel");
  Translations::SetLanguage("en");
  Translations::SetCatalogueFolder("/nonexistent");
  EXPECT_EQ(std::u16string(french), u"Réessayer");
  EXPECT_EQ(std::u16string(missing), u"No such text");
}

TEST(MoCatalogue, DamagedFilesAreRefused) {
  const std::string path = TestCatalogues() + "/fr/LC_MESSAGES/Tarvel.mo";
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(MoCatalogue::Parse(bytes).has_value());
  // The five are the keys that the French lookups above find.
  EXPECT_EQ(MoCatalogue::Parse(bytes)->Size(), 5u);
  for (std::size_t cut :
       {std::size_t{0}, std::size_t{3}, std::size_t{20}, bytes.size() / 2, bytes.size() - 6}) {
    EXPECT_FALSE(MoCatalogue::Parse(std::string_view(bytes).substr(0, cut)).has_value()) << cut;
  }
  std::string wrongMagic = bytes;
  wrongMagic[0] = 'x';
  EXPECT_FALSE(MoCatalogue::Parse(wrongMagic).has_value());
  EXPECT_FALSE(MoCatalogue::Load("/nonexistent.mo").has_value());
}

TEST(MoCatalogue, BigEndianFilesRead) {
  // The table of a big-endian file with one entry "a" -> "b".
  std::string bytes;
  // Appends the most significant byte first: word(28) adds 00 00 00 1C.
  auto word = [&](std::uint32_t w) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(w >> shift & 0xFF));
  };
  word(0x950412de);
  word(0);   // revision
  word(1);   // entries
  word(28);  // source table
  word(36);  // translation table
  word(0);   // hash table size
  word(0);   // hash table offset
  // Each descriptor is a length and an offset. The header's seven words end at 28, the two
  // descriptors at 36 and 44, and "a" with its NUL at 46.
  word(1);
  word(44);  // "a"
  word(1);
  word(46);  // "b"
  // The length is given because a plain C string would end at the first NUL.
  bytes += std::string("a\0b\0", 4);
  auto catalogue = MoCatalogue::Parse(bytes);
  ASSERT_TRUE(catalogue.has_value());
  ASSERT_NE(catalogue->Find("a"), nullptr);
  EXPECT_EQ(*catalogue->Find("a"), u"b");
}

// The project's own catalogues: English and German for every text.
TEST(ProjectCatalogues, EnglishAndGermanLoad) {
  Translations::SetCatalogueFolder((tarvel::test::BuildDir() / "assets/locale").string());
  Translations::SetLanguage("en");
  EXPECT_EQ(Tr("No Device"), u"No Device");
  Translations::SetLanguage("de");
  // A missing catalogue would give the key back, so a different text shows that German loaded.
  EXPECT_NE(Tr("No Device"), u"No Device");
}

}  // namespace
