/*
 * Checks how a ZEVSubject notifies its observers: in order of attachment, once per attachment, and
 * not at all on destruction. The recording observers append to one shared log, so a single
 * comparison covers order, data and event.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "module/ZEVObserver.h"
#include "module/ZEVSubject.h"

namespace tarvel {
namespace {

struct Call {
  int observer;
  void* data;
  std::int32_t event;
  // Lets a whole log be compared with an expected vector.
  friend bool operator==(const Call&, const Call&) = default;
};

class RecordingObserver : public ZEVObserver {
 public:
  // Keeps a reference to the log, which must therefore outlive the observer.
  RecordingObserver(int id, std::vector<Call>& calls) : id_(id), calls_(calls) {}
  void Update(void* data, std::int32_t event) override { calls_.push_back({id_, data, event}); }

 private:
  int id_;
  std::vector<Call>& calls_;
};

TEST(Observer, NotifyCallsEveryAttachmentInOrderWithDataFirst) {
  std::vector<Call> calls;
  RecordingObserver a(1, calls), b(2, calls);
  ZEVSubject subject;
  subject.Attach(&a);
  subject.Attach(&b);
  subject.Attach(&a);  // a list, not a set
  int payload = 0;
  subject.Notify(&payload, 8);
  EXPECT_EQ(calls, (std::vector<Call>{{1, &payload, 8}, {2, &payload, 8}, {1, &payload, 8}}));

  calls.clear();
  subject.Detach(&a);  // removes both attachments
  subject.Notify(nullptr, 9);
  EXPECT_EQ(calls, (std::vector<Call>{{2, nullptr, 9}}));

  calls.clear();
  subject.Detach(&a);  // not attached: nothing changes
  subject.Detach(&b);
  subject.Notify(nullptr, 10);
  EXPECT_TRUE(calls.empty());
}

TEST(Observer, TheBaseUpdateDoesNothingAndDestructionNotifiesNobody) {
  std::vector<Call> calls;
  ZEVObserver plain;
  RecordingObserver watcher(1, calls);
  {
    ZEVSubject subject;
    subject.Attach(&plain);
    subject.Attach(&watcher);
    // The plain observer comes first and adds nothing to the log. The subject dies at the end of
    // this block while both observers still live, so a call from its destructor would show up as a
    // second entry.
    subject.Notify(nullptr, 0);
  }
  EXPECT_EQ(calls, (std::vector<Call>{{1, nullptr, 0}}));
}

}  // namespace
}  // namespace tarvel
