// Settings files as a hostile user may leave them: each either loads as it should or is refused with
// the file and the reason, and the store then answers like an empty one (its callers' defaults).
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "basic/JsonParse.h"
#include "basic/ZEVUserDefaults.h"

namespace {

// The arrays sit inside the root object, which is a level too: Nested(63) is 64 levels deep and
// just fits the limit of 64, while Nested(64) would exceed it.
std::string Nested(int levels) {
  return "{\"brand\": " + std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']') + "}";
}

// The two texts with a NUL byte are built with an explicit length (5 and 24 bytes), because a
// std::string made from the bare literal would end at the NUL and the case would test a shorter
// text.
TEST(HostileSettings, EachFileLoadsOrIsRefusedWithItsReason) {
  const struct {
    const char* what;
    std::string json;
    const char* reason;  // null: the store loads
  } cases[] = {
      {"200 000 levels deep", Nested(200'000), "nested deeper than 64 levels"},
      {"63 levels below the root", Nested(63), nullptr},
      {"empty", "", "The document is empty."},
      {"an array", "[]", "the settings must be one JSON object of keys"},
      {"a text", "\"#FFFFFF\"", "the settings must be one JSON object of keys"},
      {"truncated", "{\"email:support\": ", "Invalid value."},
      {"a NUL byte after the object", std::string("{}\0{}", 5), "a NUL character outside a text"},
      {"a NUL byte inside a text", std::string("{\"email:support\": \"a\0b\"}", 24),
       "Missing a closing quotation mark"},
      {"invalid UTF-8", "{\"email:support\": \"\xC3\x28\"}", "Invalid encoding in string."},
      {"a number beyond a double", "{\"color:x\": 1e400}", "Number too big to be stored in double."},
      {"a very long text", "{\"email:support\": \"" + std::string(1 << 20, 'a') + "\"}", nullptr},
      {"the same key twice", R"({"email:support": "a", "email:support": "b"})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The third argument is the name that the error text puts in front of the reason.
    const ZEVUserDefaults store("url", c.json, "url.json");
    if (c.reason == nullptr) {
      EXPECT_TRUE(store.IsLoaded());
      EXPECT_EQ(store.LoadError(), "");
    } else {
      EXPECT_FALSE(store.IsLoaded());
      // rfind with position 0 matches only at the start, so this checks that the error begins with
      // the file name.
      EXPECT_EQ(store.LoadError().rfind("url.json: ", 0), 0u) << store.LoadError();
      EXPECT_NE(store.LoadError().find(c.reason), std::string::npos) << store.LoadError();
      // A refused store still answers lookups: null for a text, the caller's own value for a
      // colour.
      EXPECT_EQ(store.GetString("email:support"), nullptr);
      EXPECT_EQ(store.GetRGB("color:title:background", 0x123456), 0x123456u);
    }
  }
}

// One bad value does not spoil the file: the store loads, and only the lookup of that key falls
// back. 16777216 is 0x1000000, one more than the largest 24-bit colour 0xFFFFFF, and -1 is just
// below the range.
TEST(HostileSettings, WrongTypesGiveTheCallersFallback) {
  const ZEVUserDefaults store("url", R"({
    "color:array": ["#FFFFFF"], "color:negative": -1, "color:big": 16777216, "color:true": true,
    "color:null": null, "color:fraction": 1.5, "email:support": 42
  })",
                              "url.json");
  ASSERT_TRUE(store.IsLoaded());
  for (const char* key :
       {"color:array", "color:negative", "color:big", "color:true", "color:null", "color:fraction"}) {
    EXPECT_EQ(store.GetRGB(key, 0xABCDEF), 0xABCDEFu) << key;
  }
  EXPECT_EQ(store.GetString("email:support"), nullptr);
}

// Stores fetched by name read their file from the settings folder on first use, so the folder is
// set and the files are written before the first GetUserDefaults call. The capture of stderr
// starts before that call too, since the report is printed while the store loads.
TEST(HostileSettings, AStoreFileThatDoesNotParseIsReportedOnceWithFileAndReason) {
  TempFolder folder;
  folder.Write("url.json", "[1, 2]");
  // Joined with a plain slash, as the store does it, because the error text is compared character
  // for character below.
  const std::string file = folder.String() + "/url.json";  // the store's own name of its file
  folder.Write("UsbDebug.json", Nested(1000));
  ZEVUserDefaults::SetSettingsFolder(folder.String());
  testing::internal::CaptureStderr();
  ZEVUserDefaults* url = ZEVUserDefaults::GetUserDefaults("url");
  ZEVUserDefaults::GetUserDefaults("url");  // read once: no second report
  ZEVUserDefaults* usb = ZEVUserDefaults::GetUserDefaults("UsbDebug");
  // A store without a file is still returned as an object, so its callers need no null check for
  // that case.
  ZEVUserDefaults* missing = ZEVUserDefaults::GetUserDefaults("absent");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(url->LoadError(), file + ": the settings must be one JSON object of keys");
  EXPECT_NE(usb->LoadError().find("nested deeper than 64 levels at byte "), std::string::npos);
  EXPECT_EQ(missing->LoadError(), "");  // no file is no error
  // The whole captured output is compared, so a repeated report for "url" or any line about
  // "absent" would fail here.
  EXPECT_EQ(err, "settings store \"url\" keeps its defaults: " + url->LoadError() + "\n" +
                     "settings store \"UsbDebug\" keeps its defaults: " + usb->LoadError() + "\n");
}

// With a limit of 3 the root object is level 1 and the two arrays in {"a": [[1]]} are levels 2 and
// 3, so it parses; one more array is level 4 and is refused. The number inside adds no level.
// Names are compared within one object only.
TEST(JsonParse, StrictNamesRefuseDuplicatesAndNulsAndDepthCountsTheRoot) {
  const JsonParseLimits strict{3, true};
  const struct {
    std::string text;
    const char* reason;  // null: parses
  } cases[] = {
      {R"({"a": [[1]]})", nullptr},
      {R"({"a": [[[1]]]})", "nested deeper than 3 levels"},
      {R"({"a": 1, "b": {"a": 2}})", nullptr},  // the same name in another object
      {R"({"a": 1, "b": 2, "a": 3})", "the member \"a\" appears twice"},
      {std::string("{\"a\\u0000b\": 1}"), "a member name holds a NUL character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    rapidjson::Document document;
    // The result is empty on success and holds the reason on failure.
    const auto error = ParseJson(document, c.text, strict);
    if (c.reason == nullptr) {
      EXPECT_FALSE(error.has_value());
      EXPECT_TRUE(document.IsObject());
    } else {
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->reason, c.reason);
      // A failed parse leaves the document null, so no partly read members can be used by mistake.
      EXPECT_TRUE(document.IsNull());
    }
  }
  // Without strict names the first of two members is the one found.
  rapidjson::Document lenient;
  // The default limits accept the repeated name, which is why a settings store with the same key
  // twice loads above.
  ASSERT_FALSE(ParseJson(lenient, R"({"a": 1, "a": 2})"));
  EXPECT_EQ(lenient["a"].GetInt(), 1);
}

}  // namespace
