// The host tears its window down (the device panel ends) while eight host threads keep delivering
// replies of the phone app: the threads see the panel or no panel, never a panel half gone, and the
// tasks they posted for the ended panel do nothing. Built under ThreadSanitizer too (ctest -L threads).

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

#include "module/Commands.h"
#include "module/Module.h"
#include "support/PermissionFixture.h"

namespace tarvel::test {
namespace {

using namespace replies;

constexpr int kThreads = 8;
constexpr int kRepliesPerThread = 60;
constexpr int kRepliesBeforeTeardown = 120;

class TeardownWhileRepliesArriveTest : public PermissionFixture {};

TEST_F(TeardownWhileRepliesArriveTest, RepliesFromEightThreadsRaceTheTeardownSafely) {
  const std::u16string phone = u"PHONE-A";
  Connect(phone);
  host.ClearSent();

  const std::string texts[3] = {kAllRefused, kContactsGranted, R"({"method":"check","result":{}})"};
  std::atomic<int> delivered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRepliesPerThread; ++i) {
        const std::string& text = texts[(t + i) % 3];
        const bool status = (t + i) % 2 == 0;
        CommandRequest r = FakeHost::NewRequest(status ? command::kUpdateAppPermissionAccessStatus
                                                       : command::kRequestAppPermissionAccess);
        r.wideText = phone.c_str();
        r.data = const_cast<char*>(text.data());
        r.replyLength = static_cast<std::int64_t>(text.size());
        host.Deliver(r);
        delivered.fetch_add(1);
      }
    });
  }
  // The window thread serves the replies for a while, tears the page down while the threads go on,
  // and serves what was posted for it afterwards.
  while (delivered.load() < kRepliesBeforeTeardown) Pump();
  frame.DestroyWindow();
  while (delivered.load() < kThreads * kRepliesPerThread) Pump();
  for (std::thread& thread : threads) thread.join();
  Pump();

  EXPECT_EQ(g_devicePanel.load(), nullptr);
  // Nothing was sent for replies that came after the panel ended.
  host.ClearSent();
  Pump();
  EXPECT_TRUE(host.Sent().empty());
}

}  // namespace
}  // namespace tarvel::test
