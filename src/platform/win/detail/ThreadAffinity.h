#pragma once

// Internal to the window system: the one window thread. Windows, their timers, painting, sends and the
// run loop belong to it; other threads may only post (PostMessage, RunLoop::PostTask, PostIdleTask,
// WakeUp, the main dispatch queue). A call from another thread is a programming error: it stops the
// program where assertions are on (debug and sanitizer builds), and elsewhere prints what happened on
// standard error and answers as if the window were gone.

namespace win::detail {

// Debug and sanitizer builds stop at a wrong-thread call; optimised builds report it and refuse it.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kWrongThreadStops = true;
#else
inline constexpr bool kWrongThreadStops = false;
#endif

// Makes the calling thread the window thread, unless one is already; the first window, the first run
// of the loop and the first timer bind it.
void BindWindowThread();
// True on the window thread (or while none is bound yet). Otherwise reports `call` (a function name
// such as "SendMessage") and answers false, when it does not stop the program.
bool OnWindowThread(const char* call);
// For the calls that cannot be refused (a window object's destructor, releasing a hook or a callback):
// refusing them would leave the window system calling into freed memory, so another thread than the
// window thread ends the process in every build, after the same report.
void RequireWindowThread(const char* call);

}  // namespace win::detail
