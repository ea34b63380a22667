// Replies of the phone app delivered by many host threads at once while the window thread runs its
// loop: every reply is applied, and applied on the window thread. Built under ThreadSanitizer too
// (ctest -L threads).

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "module/Commands.h"
#include "support/PermissionFixture.h"

namespace tarvel::test {
namespace {

using namespace replies;

constexpr int kThreads = 8;
constexpr int kChecksPerPhone = 8;  // each queues all four groups
constexpr int kRepliesPerPhone = kChecksPerPhone * 4;

constexpr const char* kAllGrantedRequest =
    R"({"method":"request","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":1,)"
    R"("WriteContact":1,"GetAccount":1,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":1,"SendMessage":1}})";

class PermissionRepliesFromThreadsTest : public PermissionFixture {};

TEST_F(PermissionRepliesFromThreadsTest, RepliesForTwoPhonesFromEightThreadsAreAllAppliedOnTheWindowThread) {
  const std::u16string phones[2] = {u"PHONE-A", u"PHONE-B"};
  for (const std::u16string& phone : phones) {
    Connect(phone);
    // Each check queues the four groups again behind the request in flight.
    for (int check = 0; check < kChecksPerPhone; ++check) Reply(phone, kAllRefused);
    ASSERT_EQ(Permissions(phone).PendingTypes().size(), static_cast<std::size_t>(kRepliesPerPhone - 1));
  }
  host.ClearSent();

  // Every record the module sends from now on comes from an applied reply; note its thread.
  const std::thread::id windowThread = std::this_thread::get_id();
  std::mutex mutex;
  std::set<std::thread::id> sendingThreads;
  const auto noteThread = [&](CommandRequest&) {
    std::lock_guard lock(mutex);
    sendingThreads.insert(std::this_thread::get_id());
  };
  host.OnSend(command::kRequestAppPermissionAccess, noteThread);
  host.OnSend(command::kDoQueryTypeCountAndSize, noteThread);

  const std::string reply = kAllGrantedRequest;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread delivers its share for both phones, alternating.
      for (int i = t; i < 2 * kRepliesPerPhone; i += kThreads) {
        const std::u16string& phone = phones[i % 2];
        CommandRequest r = FakeHost::NewRequest(command::kRequestAppPermissionAccess);
        r.wideText = phone.c_str();
        r.data = const_cast<char*>(reply.data());
        r.replyLength = static_cast<std::int64_t>(reply.size());
        host.Deliver(r);
      }
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) Pump();  // the window thread serves the loop meanwhile
  for (std::thread& thread : threads) thread.join();
  Pump();

  EXPECT_THAT(sendingThreads, ::testing::ElementsAre(windowThread));
  for (const std::u16string& phone : phones) {
    // One request per queued group, then the count query of the last reply: none was lost.
    int requests = 0;
    int counts = 0;
    for (const SentCommand& sent : host.Sent()) {
      if (sent.wideText != phone) continue;
      if (sent.name == command::kRequestAppPermissionAccess) ++requests;
      if (sent.name == command::kDoQueryTypeCountAndSize) ++counts;
    }
    EXPECT_EQ(requests, kRepliesPerPhone - 1);
    EXPECT_EQ(counts, 1);
    EXPECT_TRUE(Permissions(phone).PendingTypes().empty());
    EXPECT_EQ(Window(phone).RequestingType(), -1);
    EXPECT_FALSE(DialogShown(phone));
  }
}

// Load checks from many threads: each installs its callback and sends its check on the window thread.
TEST_F(PermissionRepliesFromThreadsTest, LoadChecksFromEightThreadsAreAllSentFromTheWindowThread) {
  const std::u16string phones[2] = {u"PHONE-A", u"PHONE-B"};
  for (const std::u16string& phone : phones) Connect(phone);
  host.ClearSent();
  const std::thread::id windowThread = std::this_thread::get_id();
  std::mutex mutex;
  std::set<std::thread::id> sendingThreads;
  host.OnSend(command::kRequestAppPermissionAccess, [&](CommandRequest&) {
    std::lock_guard lock(mutex);
    sendingThreads.insert(std::this_thread::get_id());
  });

  constexpr int kChecksPerThread = 8;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kChecksPerThread; ++i) {
        const std::u16string& phone = phones[(t + i) % 2];
        CommandRequest r = FakeHost::NewRequest(command::kDoCheckTypePermissionForLoad);
        r.text = "LOAD_REPLY";
        r.wideText = phone.c_str();
        r.integer = 5;
        host.Deliver(r);
      }
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) Pump();
  for (std::thread& thread : threads) thread.join();
  Pump();

  EXPECT_THAT(sendingThreads, ::testing::ElementsAre(windowThread));
  EXPECT_EQ(host.CountSent(command::kRequestAppPermissionAccess),
            static_cast<std::size_t>(kThreads * kChecksPerThread));
  // The latest callback answers the host once the contacts are granted.
  Reply(phones[0], R"({"method":"check","result":{"ReadContact":1,"WriteContact":1,"GetAccount":1}})");
  EXPECT_EQ(host.CountSent("LOAD_REPLY"), 1u);
}

}  // namespace
}  // namespace tarvel::test
