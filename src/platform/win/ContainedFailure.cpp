#include "win/ContainedFailure.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "process/ProcessShared.h"

namespace win {

namespace {

struct Listener {
  std::mutex mutex;
  ContainedFailureListener listener;
};

Listener& TheListener() { return process::Shared<Listener>(process::Slot::FailureListener); }

}  // namespace

void SetContainedFailureListener(ContainedFailureListener listener) {
  // The listener may be called by the code of another copy of this library: what it throws stays here.
  if (listener) {
    listener = [inner = std::move(listener)](const std::string& what) {
      try {
        inner(what);
      } catch (...) {
        std::fputs("a contained-failure listener failed\n", stderr);
      }
    };
  }
  Listener& l = TheListener();
  std::lock_guard lock(l.mutex);
  l.listener = std::move(listener);
}

void ReportContainedFailure(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  Listener& l = TheListener();
  ContainedFailureListener listener;
  {
    std::lock_guard lock(l.mutex);
    listener = l.listener;
  }
  // Called outside the lock: a listener may set another one.
  if (listener) listener(what);
}

bool RunContained(const std::function<void()>& task, const char* failure) {
  try {
    task();
    return true;
  } catch (const std::exception& e) {
    ReportContainedFailure(std::string(failure) + ": " + e.what());
  } catch (...) {
    ReportContainedFailure(failure);
  }
  return false;
}

std::function<void()> ContainTask(std::function<void()> task, const char* failure) {
  if (!task) return task;
  return [task = std::move(task), failure] { RunContained(task, failure); };
}

}  // namespace win
