// The texts of the protocol with the phone app, as pure functions: requests, count queries, and the
// replies that are taken or refused.

#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "permission/PermissionMessages.h"
#include "support/HeapBytes.h"

namespace tarvel {
namespace {

TEST(PermissionMessages, RequestTextsNameEachGroupInListOrder) {
  const struct {
    const char* method;
    std::vector<PermissionType> groups;
    const char* text;
  } cases[] = {
      {"check",
       {0, 1, 2, 3},
       R"({"method":"check","permissionTypes":["ReadExternalStorage","WriteExternalStorage","ReadContact",)"
       R"("WriteContact","GetAccount","ReadCallLog","WriteCallLog","ReadMessage","SendMessage"]})"},
      {"request",
       {1},
       R"({"method":"request","permissionTypes":["ReadContact","WriteContact","GetAccount"]})"},
      {"request",
       {3, 3},
       R"({"method":"request","permissionTypes":["ReadMessage","SendMessage","ReadMessage","SendMessage"]})"},
      {"check", {-1}, R"({"method":"check","permissionTypes":[]})"},
      {"check", {4, 2, 99}, R"({"method":"check","permissionTypes":["ReadCallLog","WriteCallLog"]})"},
      {"check", {}, R"({"method":"check","permissionTypes":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildPermissionRequestText(c.method, c.groups), c.text);
}

TEST(PermissionMessages, CountQueriesAndLoadCodes) {
  EXPECT_EQ(BuildCountQueryText(ToCountQueryCodes({0, 1, 2, 3})), "[5,6,7,4,1,2,3]");
  EXPECT_EQ(BuildCountQueryText(ToCountQueryCodes({3, 0})), "[3,5,6,7,4]");
  EXPECT_EQ(BuildCountQueryText(ToCountQueryCodes({-1, 4})), "[]");
  EXPECT_EQ(BuildCountQueryText({0}), "[0]");

  const std::pair<std::int32_t, PermissionType> codes[] = {{5, Contact}, {6, CallLog}, {7, Sms}, {8, Photo},
                                                           {10, Photo},  {13, Photo},  {9, -1},  {4, -1},
                                                           {14, -1},     {0, -1},      {-5, -1}};
  for (const auto& [code, group] : codes) EXPECT_EQ(GroupOfLoadCode(code), group) << code;
  EXPECT_EQ(MapResultValue(1), Granted);
  EXPECT_EQ(MapResultValue(0), Refused);
  EXPECT_EQ(MapResultValue(2), Pending);
  EXPECT_EQ(MapResultValue(-1), Pending);
}

std::optional<PermissionReply> Parse(const std::string& text) {
  return ParsePermissionReply(text.data(), static_cast<std::int64_t>(text.size()));
}

TEST(PermissionMessages, MalformedRepliesAreRefused) {
  const char* const cases[] = {
      "not json",
      "",
      R"([{"method":"check"}])",
      R"("check")",
      R"({"result":{"ReadContact":1}})",
      R"({"method":1,"result":{"ReadContact":1}})",
      R"({"method":null})",
      R"({"method":"check","result":[1,2]})",
      R"({"method":"check","result":"ReadContact"})",
      R"({"method":"check","result":{"ReadContact":"1"}})",
      R"({"method":"check","result":{"ReadContact":1.0}})",
      R"({"method":"check","result":{"ReadContact":true}})",
      R"({"method":"check","result":{"ReadContact":null}})",
      R"({"method":"check","result":{"ReadContact":{"a":1}}})",
      R"({"method":"check","result":{}} trailing)",
      R"({"method":"check","result":{"ReadContact":1})",
  };
  for (const char* text : cases) EXPECT_FALSE(Parse(text).has_value()) << text;
  EXPECT_FALSE(ParsePermissionReply(nullptr, 5).has_value());
}

TEST(PermissionMessages, TheLengthBoundsTheText) {
  const std::string full = R"({"method":"check","result":{"ReadContact":1}})";
  // A length of 0 or less, and one that cuts the text short.
  EXPECT_FALSE(ParsePermissionReply(full.data(), 0).has_value());
  EXPECT_FALSE(ParsePermissionReply(full.data(), -1).has_value());
  EXPECT_FALSE(ParsePermissionReply(full.data(), static_cast<std::int64_t>(full.size()) - 1).has_value());
  // A valid text followed by more bytes than the length covers: only the length counts.
  const std::string padded = full + R"(,"x":[)";
  ASSERT_TRUE(ParsePermissionReply(padded.data(), static_cast<std::int64_t>(full.size())).has_value());

  // The text ends at its zero byte: a length that counts the terminator, or one far beyond the text,
  // reads the same text (AddressSanitizer sees a read past the zero of this block of exactly that size).
  auto terminated = std::make_unique<char[]>(full.size() + 1);
  std::memcpy(terminated.get(), full.c_str(), full.size() + 1);
  for (const std::int64_t length : {static_cast<std::int64_t>(full.size()) + 1, std::int64_t{1} << 40,
                                    std::numeric_limits<std::int64_t>::max()}) {
    const auto reply = ParsePermissionReply(terminated.get(), length);
    ASSERT_TRUE(reply.has_value()) << length;
    EXPECT_EQ(reply->resultMembers, 1);
  }
  // A zero within the length ends the text there, also when it cuts it short.
  const std::string cut = R"({"method":"check")" + std::string(1, '\0') + R"(,"result":{}})";
  EXPECT_FALSE(ParsePermissionReply(cut.data(), static_cast<std::int64_t>(cut.size())).has_value());

  // A text without a terminator, in a block of exactly its size (AddressSanitizer sees any over-read).
  auto block = std::make_unique<char[]>(full.size());
  std::memcpy(block.get(), full.data(), full.size());
  const auto reply = ParsePermissionReply(block.get(), static_cast<std::int64_t>(full.size()));
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->isCheck);
  EXPECT_EQ(reply->resultMembers, 1);
}

TEST(PermissionMessages, RepliesAndTheirGroups) {
  const auto reply =
      Parse(R"({"method":"check","result":{"ReadExternalStorage":1,"ReadContact":0,"WriteContact":2,)"
            R"("GetAccount":1,"ReadMessage":1,"SendMessage":1,"Unknown":1}})");
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->isCheck);
  EXPECT_EQ(reply->resultMembers, 7);
  EXPECT_EQ(reply->grantedMembers, 5);  // "Unknown" and "GetAccount" count

  const auto photo = reply->Group(Photo);  // the second name missing reads as refused
  ASSERT_TRUE(photo.has_value());
  EXPECT_EQ(photo->first, Granted);
  EXPECT_EQ(photo->second, Refused);
  const auto contact = reply->Group(Contact);
  ASSERT_TRUE(contact.has_value());
  EXPECT_EQ(contact->first, Refused);
  EXPECT_EQ(contact->second, Pending);
  EXPECT_FALSE(reply->Group(CallLog).has_value());
  EXPECT_FALSE(reply->Group(7).has_value());

  // Any integer other than 0 and 1 is Pending, also beyond the 64-bit range (signed or not).
  const auto large = Parse(R"({"method":"request","result":{"ReadExternalStorage":18446744073709551615,)"
                           R"("WriteExternalStorage":-9223372036854775809,"ReadContact":1,)"
                           R"("WriteContact":123456789012345678901234567890}})");
  ASSERT_TRUE(large.has_value());
  const auto largePhoto = large->Group(Photo);
  ASSERT_TRUE(largePhoto.has_value());
  EXPECT_EQ(largePhoto->first, Pending);
  EXPECT_EQ(largePhoto->second, Pending);
  EXPECT_EQ(large->Group(Contact)->second, Pending);
  EXPECT_EQ(large->grantedMembers, 1);

  // "check" is compared exactly; no "result" is a reply with no members.
  EXPECT_FALSE(Parse(R"({"method":"Check","result":{}})")->isCheck);
  const auto bare = Parse(R"({"method":"request"})");
  ASSERT_TRUE(bare.has_value());
  EXPECT_FALSE(bare->isCheck);
  EXPECT_EQ(bare->resultMembers, 0);
  EXPECT_EQ(bare->grantedMembers, 0);
  EXPECT_FALSE(bare->Group(Photo).has_value());
}

// A reply waits in the window thread's queue for as long as that thread is busy, and the phone app may
// deliver thousands meanwhile: what a parsed reply keeps is a small multiple of its text at most.
TEST(PermissionMessages, AParsedReplyKeepsLittleMoreThanItsText) {
  const std::string text =
      R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":0,)"
      R"("WriteContact":0,"GetAccount":0,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":0,"SendMessage":0}})";
  constexpr std::ptrdiff_t kReplies = 256;
  std::vector<std::optional<PermissionReply>> replies;
  replies.reserve(kReplies);
  const auto before = static_cast<std::ptrdiff_t>(test::LiveHeapBytes());
  for (std::ptrdiff_t i = 0; i < kReplies; ++i) replies.push_back(Parse(text));
  const std::ptrdiff_t perReply = (static_cast<std::ptrdiff_t>(test::LiveHeapBytes()) - before) / kReplies;
  ASSERT_TRUE(replies.back().has_value());
  EXPECT_LE(perReply, 4 * static_cast<std::ptrdiff_t>(text.size())) << "bytes held by each parsed reply";
}

}  // namespace
}  // namespace tarvel
