/*
 * Checks the byte-size texts against a table, and the JsonUtil helpers by the text of the
 * documents they build. The size texts go through a small wrapper that takes over the returned
 * buffer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "basic/GetFormatSizeFromBytes.h"
#include "basic/JsonUtil.h"

namespace {

std::u16string Format(std::int64_t bytes) {
  // The returned buffer belongs to the caller and is released with std::free, so the text is
  // copied out first.
  char16_t* text = GetFormatSizeFromBytes(bytes);
  std::u16string copy(text);
  std::free(text);
  return copy;
}

// Values carry three significant digits, and rounding can move one to the next unit: 1048575 bytes
// are 1023.999 KB, which would round to 1024, so the text is 1.00 MB. INT64_MAX is one byte short
// of 8 EB and rounds up to it.
TEST(FormatSize, Table) {
  const struct {
    std::int64_t bytes;
    const char16_t* text;
  } cases[] = {
      {0, u"0 B"},
      {-5, u"0 B"},
      {1023, u"1023 B"},
      {1024, u"1.00 KB"},
      {1536, u"1.50 KB"},
      {10 * 1024, u"10.0 KB"},
      {1024 * 1024 - 1, u"1.00 MB"},  // never "1024 KB"
      {123 * 1024 * 1024LL, u"123 MB"},
      {5LL * 1024 * 1024 * 1024, u"5.00 GB"},
      {INT64_MAX, u"8.00 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.bytes), c.text) << c.bytes;
}

TEST(JsonUtil, BuildsRequestBodies) {
  rapidjson::Document document;
  document.SetObject();
  // Starts as null; the first push turns it into an array.
  rapidjson::Value types;
  JsonUtil::PushJsonArrayIntValue(document, types, 0);
  JsonUtil::PushJsonArrayIntValue(document, types, 3);
  JsonUtil::AddJsonDictStringValue(document, document, "method", "check");
  JsonUtil::AddJsonDictObjectValue(document, document, "permissionTypes", types);
  EXPECT_EQ(JsonUtil::ToString(document), R"({"method":"check","permissionTypes":[0,3]})");
  EXPECT_TRUE(types.IsNull()) << "the value was moved into the document";

  // The same key again replaces the member; texts are escaped.
  JsonUtil::AddJsonDictStringValue(document, document, "method", "re\"quest");
  EXPECT_EQ(JsonUtil::ToString(document), R"({"method":"re\"quest","permissionTypes":[0,3]})");
}

TEST(JsonUtil, TargetsOfTheWrongKindAreMadeRight) {
  rapidjson::Document document;
  // A number and a text stand where an array and an object are needed: the helpers replace the old
  // value instead of failing on it.
  rapidjson::Value names(7);
  JsonUtil::PushJsonArrayStringValue(document, names, "Photo");
  rapidjson::Value object("text");
  JsonUtil::AddJsonDictStringValue(document, object, "k", "v");
  EXPECT_EQ(JsonUtil::ToString(names), R"(["Photo"])");
  EXPECT_EQ(JsonUtil::ToString(object), R"({"k":"v"})");
}

}  // namespace
