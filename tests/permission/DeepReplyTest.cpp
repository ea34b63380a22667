// A forged reply nested 200 000 levels deep is refused; the parse does not recurse into it (it runs on
// whatever thread delivers the reply, whose stack is not ours to spend).
#include <gtest/gtest.h>

#include <string>

#include "permission/PermissionMessages.h"

namespace tarvel {
namespace {

TEST(DeepReply, NestingBeyondTheBoundIsRefusedAndAnOrdinaryReplyStillParses) {
  const std::string deep = R"({"method":"check","result":{"read_contacts":)" + std::string(200'000, '[') +
                           std::string(200'000, ']') + "}}";
  EXPECT_FALSE(ParsePermissionReply(deep.c_str(), static_cast<std::int64_t>(deep.size())).has_value());

  const std::string ordinary = R"({"method":"check","result":{"read_contacts":1,"write_contacts":0}})";
  const auto reply = ParsePermissionReply(ordinary.c_str(), static_cast<std::int64_t>(ordinary.size()));
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->isCheck);
  EXPECT_EQ(reply->resultMembers, 2);
}

}  // namespace
}  // namespace tarvel
