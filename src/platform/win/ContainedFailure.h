#pragma once

#include <functional>
#include <string>

namespace win {

// What a window's message handler or a task of the loop lets out is contained: the loop (and the
// program around it) goes on. Each such failure is written on standard error as one line and told to
// the listener, so that a program for which a half-done message is no success (the reference host's
// scenario runs) can fail what it was doing. Any thread; the listener runs on the failing thread.
using ContainedFailureListener = std::function<void(const std::string& what)>;
void SetContainedFailureListener(ContainedFailureListener listener);

// Called by the window system and the run loop of every back end: "window message 0x1 failed: ...".
void ReportContainedFailure(const std::string& what);

}  // namespace win
