#pragma once

// Dialogs without a caption are dragged by any point of their surface.

#include "win/Message.h"
#include "win/Window.h"

namespace tarvel {

// A left-button press on the dialog's own surface goes on as a press on a caption, which starts the
// window system's move loop.
inline void DragBySurface(win::WindowHandle dialog, const win::Message& press) {
  win::PostMessage(dialog, win::Msg::NcLButtonDown, win::HitTest::Caption, press.lParam);
}

}  // namespace tarvel
