#pragma once

namespace view {

// Connects the main dispatch queue (DispatchQueue) to the window system's run loop: every turn of the
// loop, modal loops included, drains the queue, and a post from any thread wakes a waiting loop.
// The shared platform library binds itself when it is loaded; code linked against the static platform
// libraries calls this once before running the loop. Calling it again does nothing.
void BindMainQueueToRunLoop();

}  // namespace view
