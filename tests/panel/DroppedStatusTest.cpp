// The status texts a host allocates for the module (status 7 at offset 20, status 14 at offset 40) are
// released on every path that drops their record: before the panel exists, with an event code that is
// not a status's, and for a key of no entry.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "module/Commands.h"
#include "support/HandedBlocks.h"

namespace tarvel::test {
namespace {

class DroppedStatusTest : public PanelFixture {
 protected:
  // Sends a status 7 and a status 14, each with its text, with this event code and key.
  void SendBoth(std::int64_t eventCode, win::WindowHandle key) {
    host.SwitchConnect(eventCode, [&](CommandRequest& r) {
      r.statusCode = 7;
      r.window = key;
      r.text = handed::MallocText(std::string("narrow status text"), "a status 7 text");
    });
    host.SwitchConnect(eventCode, [&](CommandRequest& r) {
      r.statusCode = 14;
      r.window = key;
      r.pointer = handed::MallocText(std::u16string(u"driver failure text"), "a status 14 text");
    });
  }

  void ExpectAllReleased(const char* path) {
    EXPECT_TRUE(handed::Unreleased().empty()) << path << ": " << handed::Unreleased().front();
  }
};

TEST_F(DroppedStatusTest, TextsOfDroppedStatusesAreReleased) {
  SendBoth(1, nullptr);  // no panel yet
  ExpectAllReleased("before the panel");
  OpenPanel();
  const win::WindowHandle firstEntry = Panel().Entries().front()->Handle();
  SendBoth(2, firstEntry);  // the code of a bind: the record is not device information
  ExpectAllReleased("with a bind's event code");
  SendBoth(3, reinterpret_cast<win::WindowHandle>(0x7777));  // a key of no entry
  ExpectAllReleased("for a key of no entry");
  SendBoth(1, firstEntry);  // applied: the connection window releases them itself
  ExpectAllReleased("applied");
}

}  // namespace
}  // namespace tarvel::test
