#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/Rect.h"
#include "win/WindowHandle.h"

namespace tarvel {

// A content window hosted by a MessageDialog. The dialog knows its content only through this
// interface: the owner sets `width` and `height` before the dialog is created, the dialog creates the
// content in its band-less area and tells it when it is shown and hidden.
class PanelWindow {
 public:
  virtual ~PanelWindow() = default;

  // Creates the content window as a child of `parent` (every content window implements it).
  virtual win::WindowHandle Create(win::WindowHandle parent, const gfx::Rect& rect, std::u16string_view name,
                                   std::uint32_t style, std::uint32_t exStyle, int id, void* createParam) = 0;
  // The host dialog is about to become visible.
  virtual void OnShow() {}
  // The host dialog has been closed or hidden.
  virtual void OnHide() {}
  // The owner wants the content repainted.
  virtual void Redraw() {}

  // The size the host dialog gives the content; a value of 0 is taken as 1.
  std::int32_t width = 0;
  std::int32_t height = 0;
};

}  // namespace tarvel
