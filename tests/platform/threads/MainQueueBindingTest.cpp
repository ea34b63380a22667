#include <gtest/gtest.h>

#include <thread>

#include "view/DispatchQueue.h"
#include "view/MainQueueBinding.h"
#include "win/Dialog.h"
#include "win/RunLoop.h"

namespace {

// Tasks posted to the main queue from another thread run on the UI thread inside a modal loop.
TEST(MainQueueBinding, ModalLoopsDrainTheMainQueueAndPostsFromAnotherThreadWakeThem) {
  view::BindMainQueueToRunLoop();
  view::BindMainQueueToRunLoop();  // once is enough; twice changes nothing
  win::RunLoop::Get().UseRealClock();
  const auto uiThread = std::this_thread::get_id();
  int ran = 0;
  win::Dialog dialog;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      DispatchQueue::DispatchAsync(DispatchQueue::DispatchGetMainQueue(), [&] {
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
        if (++ran == 3) dialog.EndDialog(0);
      });
    }
  });
  // The loop waits without a timer: only the posts' wake-ups end the wait.
  EXPECT_EQ(dialog.RunModal(nullptr), 0);
  poster.join();
  EXPECT_EQ(ran, 3);
}

}  // namespace
