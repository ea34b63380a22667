/*
 * Checks how the module reads and releases the records a host hands over: string objects, the
 * device information block and the Wi-Fi code record. Each test builds a record as a host would,
 * reads it back through the module's functions and, where the heap is involved, releases it, so
 * that a sanitizer build also checks ownership.
 */
#include <gtest/gtest.h>

#include "module/DeviceInfo.h"
#include "module/HostAbi.h"
#include "module/HostString.h"
#include "support/FakeHost.h"

namespace tarvel {
namespace {

TEST(HostString, ShortTextsStayInlineAndLongOnesGoToTheHeap) {
  // Both sides of the inline limit: seven wide units and a terminator fill 16 bytes, so "1234567"
  // stays inline and "12345678" needs the heap.
  const struct {
    std::u16string text;
    bool inlined;
  } cases[] = {{u"", true}, {u"1234567", true}, {u"12345678", false}, {u"a much longer device name", false}};
  for (const auto& c : cases) {
    HostWideString s = MakeHostString<char16_t>(c.text);
    EXPECT_EQ(s.IsInline(), c.inlined) << c.text.size();
    EXPECT_EQ(s.length, c.text.size());
    EXPECT_EQ(ReadHostString(s), c.text);
    ReleaseHostString(s);  // a double release or a leak fails under ASan
    // Release leaves the object an empty string, so reading it afterwards is defined.
    EXPECT_EQ(ReadHostString(s), u"");
  }
  // Fifteen narrow characters and a terminator fill the same 16 bytes.
  HostNarrowString narrow = MakeHostString<char>("fifteen chars!!");
  EXPECT_TRUE(narrow.IsInline());
  EXPECT_EQ(ReadHostString(narrow), "fifteen chars!!");
  ReleaseHostString(narrow);
}

TEST(HostString, DamagedObjectsReadSafely) {
  HostWideString s = MakeHostString<char16_t>(u"abc");
  s.length = 1000;  // longer than the inline buffer
  // The length is cut to the seven units the buffer holds before its terminator: "abc" and four
  // zeros. The expected string needs its explicit 7, or it would end at the first zero.
  EXPECT_EQ(ReadHostString(s), std::u16string(u"abc\0\0\0\0", 7));
  HostWideString heapless{};
  // A capacity of 100 is beyond the inline buffer, so the text would be on the heap; with a null
  // pointer there it reads as empty.
  heapless.capacity = 100;
  heapless.heap = nullptr;
  heapless.length = 5;
  EXPECT_EQ(ReadHostString(heapless), u"");
  HostWideString onHeap = MakeHostString<char16_t>(u"a longer device name");
  onHeap.length = 1000;  // longer than its block
  EXPECT_EQ(ReadHostString(onHeap), u"a longer device name");
  ReleaseHostString(onHeap);
}

TEST(DeviceInfo, FieldsAreReadAtTheirOffsetsFromAnUnalignedBlock) {
  test::HostDeviceInfo info;
  info.SetDeviceId(u"R58M12ABCDE-serial")
      .SetVendorKey("samsung")
      .SetNarrow(DeviceInfo::kSecondNarrow, "second narrow text")
      .SetThirdName(u"SM-G991B")
      .SetSecondName(u"Galaxy S21")
      .SetFirstName(u"")
      .SetRenameName(u"Anna's phone");
  const DeviceInfoView view(info.Get());
  EXPECT_EQ(view.DeviceId(), u"R58M12ABCDE-serial");
  EXPECT_EQ(view.VendorKey(), "samsung");
  EXPECT_EQ(view.SecondNarrow(), "second narrow text");
  EXPECT_EQ(view.ThirdName(), u"SM-G991B");
  EXPECT_EQ(view.SecondName(), u"Galaxy S21");
  EXPECT_EQ(view.FirstName(), u"");
  EXPECT_EQ(view.RenameName(), u"Anna's phone");
  EXPECT_EQ(view.DisplayName(), u"Galaxy S21") << "the first non-empty choice";
  // The view was made before this change and still sees it: it reads the record at each call and
  // keeps no copy, so the record must outlive it.
  info.SetFirstName(u"Pixel");
  EXPECT_EQ(view.DisplayName(), u"Pixel");

  const DeviceInfoView none(nullptr);
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.DeviceId(), u"");
  EXPECT_EQ(none.DisplayName(), u"");
}

TEST(DeviceInfo, AFreshHostRecordReadsEmptyInEveryField) {
  test::HostDeviceInfo info;
  const DeviceInfoView view(info.Get());
  EXPECT_EQ(view.DeviceId(), u"");
  EXPECT_EQ(view.VendorKey(), "");
  EXPECT_EQ(view.SecondNarrow(), "");
  EXPECT_EQ(view.ThirdName(), u"");
  EXPECT_EQ(view.SecondName(), u"");
  EXPECT_EQ(view.FirstName(), u"");
  EXPECT_EQ(view.RenameName(), u"");
}

TEST(WifiCodeUpdate, TheReceiverReleasesStringAndRecord) {
  // Allocated with new because the release function frees the record as well as its string; it
  // also accepts null.
  auto* update = new WifiCodeUpdate;
  update->address = MakeHostString<char16_t>(u"192.168.1.20 long enough for the heap");
  update->number = 4711;
  EXPECT_EQ(ReadHostString(update->address), u"192.168.1.20 long enough for the heap");
  ReleaseWifiCodeUpdate(update);
  ReleaseWifiCodeUpdate(nullptr);
}

}  // namespace
}  // namespace tarvel
