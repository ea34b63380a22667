#pragma once

namespace view {

// Connects the main dispatch queue (DispatchQueue) to the window system's run loop: its tasks join the
// loop's posted queue (served by every loop, modal loops included, in posting order with posted messages),
// and a post from any thread wakes a waiting loop.
// The shared platform library binds itself when it is loaded; code linked against the static platform
// libraries calls this once before running the loop. Calling it again does nothing.
void BindMainQueueToRunLoop();

}  // namespace view
