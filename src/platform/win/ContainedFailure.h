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

// Runs `task`, containing what it throws as "<failure>: <reason>" (or "<failure>"). True when it
// returned normally.
bool RunContained(const std::function<void()>& task, const char* failure);
// `task` wrapped so that what it throws is contained by the code that wraps it. Whoever hands a task
// to the run loop wraps it first: in a process with two copies of this library (a Windows host's and
// tarvel.dll's) the other copy may run it, and an exception must never unwind from the code of one
// copy into the frames of the other (each statically linked copy has its own unwinder).
std::function<void()> ContainTask(std::function<void()> task, const char* failure);

}  // namespace win
