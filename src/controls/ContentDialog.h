#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/Rect.h"
#include "win/WindowHandle.h"

namespace gfx {
class Colour;
class Font;
}  // namespace gfx
namespace view {
class SwitchButton;
}  // namespace view
namespace win {
class Window;
}  // namespace win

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

// PanelWindow::Create of a content window that paints its whole client area: `window` created with
// the given values, as an opaque window, with the style child, visible, clip siblings and clip
// children when `style` is 0.
win::WindowHandle CreateContentWindow(win::Window& window, win::WindowHandle parent, const gfx::Rect& rect,
                                      std::u16string_view name, std::uint32_t style, std::uint32_t exStyle,
                                      int id, void* createParam);

// The "ok" button of a content window: white text on the button colours, margins 30 and 6, rounded by 6,
// its bottom-right corner 44 from the content's right edge and `bottomGap` from its bottom (base
// lengths, scaled here).
void CreateContentOkButton(view::SwitchButton& button, win::WindowHandle parent, const gfx::Font* font,
                           int id, int bottomGap, const gfx::Colour& normal, const gfx::Colour& pressed);

}  // namespace tarvel
