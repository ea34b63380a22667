#pragma once

// Internal to the window system: the run loop's entries for posted messages and window timers, which
// only the window functions (win::PostMessage, SetTimer, KillTimer, DestroyWindow) use.

#include <utility>

#include "win/Message.h"
#include "win/RunLoop.h"

namespace win::detail {

struct LoopAccess {
  static void PostWindowMessage(const Message& message, DropHandler releaseIfDropped) {
    RunLoop::Get().PostWindowMessage(message, std::move(releaseIfDropped));
  }
  static void SetWindowTimer(WindowHandle window, int id, int elapseMs) {
    RunLoop::Get().SetWindowTimer(window, id, elapseMs);
  }
  static bool KillWindowTimer(WindowHandle window, int id) {
    return RunLoop::Get().KillWindowTimer(window, id);
  }
  static void KillWindowTimers(WindowHandle window) { RunLoop::Get().KillWindowTimers(window); }
};

}  // namespace win::detail
