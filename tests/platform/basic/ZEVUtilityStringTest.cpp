#include "basic/ZEVUtilityString.h"

#include <gtest/gtest.h>

#include <string>

#include "basic/Helper.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

TEST(UtilityString, Utf8ToUnicodeTable) {
  const Utf8Case cases[] = {
      {"ascii", "Connect", u"Connect"},
      {"empty", "", u""},
      {"two and three bytes", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", u"Gr\u00FC\u00DF \u20AC"},
      {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"stray continuation byte",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"invalid lead byte",
       "a\xFF"
       "b",
       u"a\uFFFDb"},
  };
  for (const Utf8Case& c : cases) {
    char16_t* wide = ZEVUtilityString::ConvertUtf8ToUnicode(c.utf8.c_str());
    ASSERT_NE(wide, nullptr) << c.name;
    const std::u16string got(wide);
    ZEVUtilityString::Free(wide);
    EXPECT_EQ(got, c.utf16) << c.name;
    EXPECT_EQ(Helper::Utf8ToWString(c.utf8), got) << c.name;
  }
}

TEST(UtilityString, ATruncatedSequenceIsReplacedAndTheTextBeforeItKept) {
  char16_t* wide = ZEVUtilityString::ConvertUtf8ToUnicode("ab\xE2\x82");
  ASSERT_NE(wide, nullptr);
  const std::u16string got(wide);
  ZEVUtilityString::Free(wide);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.substr(0, 2), u"ab");
  EXPECT_EQ(got.find_first_not_of(u'\uFFFD', 2), std::u16string::npos);
}

TEST(UtilityString, UnicodeToUtf8RoundTripsAndReplacesLoneSurrogates) {
  const std::u16string text = u"Gr\u00FC\u00DF \U0001F600";
  char* utf8 = ZEVUtilityString::ConvertUnicodeToUtf8(text.c_str());
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(std::string(utf8), "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
  ZEVUtilityString::Free(utf8);

  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  char* replaced = ZEVUtilityString::ConvertUnicodeToUtf8(lone);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(std::string(replaced),
            "a\xEF\xBF\xBD"
            "b");
  ZEVUtilityString::Free(replaced);
}

TEST(UtilityString, NullInputGivesNull) {
  EXPECT_EQ(ZEVUtilityString::ConvertUtf8ToUnicode(nullptr), nullptr);
  EXPECT_EQ(ZEVUtilityString::ConvertUnicodeToUtf8(nullptr), nullptr);
  ZEVUtilityString::Free(nullptr);
}

}  // namespace
