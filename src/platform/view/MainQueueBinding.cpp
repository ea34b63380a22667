#include "view/MainQueueBinding.h"

#include <mutex>

#include "view/DispatchQueue.h"
#include "win/RunLoop.h"

namespace view {

void BindMainQueueToRunLoop() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The queue and the loop are the process's: another copy of the platform in it may have bound them.
    if (DispatchQueue::HasMainQueueSink()) return;
    // PostTask wakes the loop and queues the task behind whatever the posting thread posted before.
    DispatchQueue::SetMainQueueSink(
        [](DispatchQueue::Task task) { win::RunLoop::Get().PostTask(std::move(task)); });
  });
}

namespace {

// Binding at load time: a host and the module get a draining run loop without asking for it.
const bool kBoundAtLoad = (BindMainQueueToRunLoop(), true);

}  // namespace

}  // namespace view
