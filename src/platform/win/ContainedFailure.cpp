#include "win/ContainedFailure.h"

#include <cstdio>
#include <mutex>

namespace win {

namespace {

struct Listener {
  std::mutex mutex;
  ContainedFailureListener listener;
};

Listener& TheListener() {
  static Listener listener;
  return listener;
}

}  // namespace

void SetContainedFailureListener(ContainedFailureListener listener) {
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

}  // namespace win
