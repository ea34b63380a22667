// The host records as a 32-bit host lays them out: every field written through the header's members
// lands at its documented byte offset, and nowhere else. The offsets are those of 32-bit pointers, so
// the test runs in the i386 build (preset "i386"); the 64-bit build skips it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "module/HostAbi.h"

namespace tarvel {
namespace {

// Distinct byte patterns, so that a field read at a shifted offset cannot match.
template <typename T>
T Pattern(std::uintptr_t bits) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(bits);
  } else {
    return static_cast<T>(bits);
  }
}

constexpr std::uintptr_t kPointerBits = 0x5A3C1E0F;
constexpr std::int64_t kWideBits = 0x0102030405060708;

// Writes `value` through `member` into a zeroed record and expects exactly the bytes of `value` at
// `offset`, every other byte still zero.
template <typename Record, typename Value>
void ExpectAt(const char* field, std::size_t offset, Value Record::*member, Value value) {
  ASSERT_LE(offset + sizeof(Value), sizeof(Record)) << field;
  Record record;
  std::memset(&record, 0, sizeof record);
  record.*member = value;
  unsigned char expected[sizeof(Record)] = {};
  std::memcpy(expected + offset, &value, sizeof value);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  const auto actual =
      static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(record.*member)) - bytes);
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof record), 0)
      << field << " is documented at byte " << offset << ", the header puts it at " << actual;
}

class HostRecordLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sizeof(void*) != 4) GTEST_SKIP() << "the documented offsets are those of 32-bit pointers";
  }
};

TEST_F(HostRecordLayout, ModuleContext) {
  EXPECT_EQ(sizeof(ModuleContext), 16u);
  ExpectAt("sendCommand", 0, &ModuleContext::sendCommand, Pattern<CommandFunction>(kPointerBits));
  ExpectAt("commandCallback", 4, &ModuleContext::commandCallback, Pattern<CommandFunction>(kPointerBits));
  ExpectAt("registrationValue", 8, &ModuleContext::registrationValue, std::int32_t{0x7A11});
  ExpectAt("imageTable", 12, &ModuleContext::imageTable, Pattern<void*>(kPointerBits));
}

TEST_F(HostRecordLayout, CommandRequest) {
  EXPECT_EQ(sizeof(CommandRequest), 104u);
  using R = CommandRequest;
  ExpectAt("kind", 12, &R::kind, std::int32_t{1});
  ExpectAt("name", 16, &R::name, Pattern<const char*>(kPointerBits));
  ExpectAt("text", 20, &R::text, Pattern<const char*>(kPointerBits));
  ExpectAt("wideText", 24, &R::wideText, Pattern<const char16_t*>(kPointerBits));
  ExpectAt("integer", 32, &R::integer, kWideBits);
  ExpectAt("pointer", 40, &R::pointer, Pattern<void*>(kPointerBits));
  ExpectAt("data", 56, &R::data, Pattern<void*>(kPointerBits));
  ExpectAt("statusCode", 64, &R::statusCode, std::int32_t{23});
  ExpectAt("replyLength", 64, &R::replyLength, kWideBits);
  ExpectAt("window", 72, &R::window, Pattern<win::WindowHandle>(kPointerBits));
  ExpectAt("registrationValue", 76, &R::registrationValue, std::int32_t{0x7A11});
  ExpectAt("totalBytes", 88, &R::totalBytes, kWideBits);
  ExpectAt("doneBytes", 96, &R::doneBytes, kWideBits);
}

TEST_F(HostRecordLayout, WifiCodeUpdateAndItsString) {
  EXPECT_EQ(sizeof(WifiCodeUpdate), 28u);
  EXPECT_EQ(sizeof(HostWideString), 24u);
  ExpectAt("number", 24, &WifiCodeUpdate::number, std::int32_t{65535});
  ExpectAt("length", 16, &HostWideString::length, std::uint32_t{0x11223344});
  ExpectAt("capacity", 20, &HostWideString::capacity, std::uint32_t{0x55667788});
  ExpectAt("heap", 0, &HostWideString::heap, Pattern<char16_t*>(kPointerBits));
}

TEST_F(HostRecordLayout, BindingRecord) {
  EXPECT_EQ(sizeof(BindingRecord), 320u);
  ExpectAt("entryButton", 312, &BindingRecord::entryButton, Pattern<win::WindowHandle>(kPointerBits));
  ExpectAt("connectWindow", 316, &BindingRecord::connectWindow, Pattern<win::WindowHandle>(kPointerBits));
}

TEST_F(HostRecordLayout, FeatureSectionTable) {
  EXPECT_EQ(sizeof(FeatureSection), 20u);
  EXPECT_EQ(sizeof(FeatureSectionTable), 320u);
  ExpectAt("id", 0, &FeatureSection::id, std::int32_t{4});
  ExpectAt("parentId", 4, &FeatureSection::parentId, std::int32_t{2});
  ExpectAt("minusOne", 8, &FeatureSection::minusOne, std::int32_t{-1});
  ExpectAt("icon", 12, &FeatureSection::icon, Pattern<gfx::Bitmap*>(kPointerBits));
  ExpectAt("label", 16, &FeatureSection::label, Pattern<const char16_t*>(kPointerBits));
  ExpectAt("one", 300, &FeatureSectionTable::one, std::int32_t{1});
  ExpectAt("fourteen", 304, &FeatureSectionTable::fourteen, std::int32_t{14});
  ExpectAt("deviceKey", 312, &FeatureSectionTable::deviceKey, Pattern<win::WindowHandle>(kPointerBits));
  ExpectAt("window", 316, &FeatureSectionTable::window, Pattern<win::WindowHandle>(kPointerBits));

  // The rows follow each other from byte 40 on, 20 bytes apart.
  FeatureSectionTable table;
  std::memset(&table, 0, sizeof table);
  for (int i = 0; i < FeatureSectionTable::kSectionCount; ++i) table.sections[i].id = 100 + i;
  for (int i = 0; i < FeatureSectionTable::kSectionCount; ++i) {
    std::int32_t id = 0;
    std::memcpy(&id, reinterpret_cast<const unsigned char*>(&table) + 40 + 20 * i, sizeof id);
    EXPECT_EQ(id, 100 + i) << "row " << i;
  }
}

}  // namespace
}  // namespace tarvel
