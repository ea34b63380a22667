#pragma once

#include "gfx/Rect.h"
#include "win/WindowHandle.h"

namespace tarvel {

class MessageDialog;
class PanelWindow;
class ZEVSubject;

// The set-up every owner of a MessageDialog does before creating it, written once: the translated
// title, the content with its size (base lengths, scaled here), the shared close images of the host's
// table, hidden at creation, and the dialog observing the content (event 8 closes it). Then the dialog
// is created, owned by `owner`; returns its window.
win::WindowHandle CreateContentDialog(MessageDialog& dialog, PanelWindow& content, ZEVSubject& contentSubject,
                                      const char* titleKey, gfx::Size baseSize, win::WindowHandle owner);

}  // namespace tarvel
