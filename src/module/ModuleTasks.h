#pragma once

// The module's side of the threads the host may call it on: the host calls that are running, and the
// tasks the module has posted to the main dispatch queue that have not run yet. Unloading the module
// waits for the calls to return and runs the queued tasks, so that none of its code is left on a
// queue or a stack when the library goes.

#include <functional>

namespace tarvel {

// Counts one host call into the module for its lifetime (any thread).
class HostCallScope {
 public:
  HostCallScope();
  ~HostCallScope();
  HostCallScope(const HostCallScope&) = delete;
  HostCallScope& operator=(const HostCallScope&) = delete;
};

// Posts `task` to the main dispatch queue, counted until it has run or been dropped (any thread).
void PostModuleTask(std::function<void()> task);

// Waits until no host call is running in the module and runs the main loop until no task the module
// posted is queued. On the window thread, as the library's unloading is.
void DrainModuleTasks();

}  // namespace tarvel
