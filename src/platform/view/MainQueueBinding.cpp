#include "view/MainQueueBinding.h"

#include <mutex>

#include "view/DispatchQueue.h"
#include "win/RunLoop.h"

namespace view {

void BindMainQueueToRunLoop() {
  static std::once_flag once;
  std::call_once(once, [] {
    win::RunLoop& loop = win::RunLoop::Get();
    loop.AddTaskSource([] { return DispatchQueue::DrainMainQueue() > 0; });
    DispatchQueue::SetMainQueueWakeup([] { win::RunLoop::Get().WakeUp(); });
  });
}

namespace {

// Binding at load time: a host and the module get a draining run loop without asking for it.
const bool kBoundAtLoad = (BindMainQueueToRunLoop(), true);

}  // namespace

}  // namespace view
