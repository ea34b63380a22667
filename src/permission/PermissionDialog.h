#pragma once

#include "controls/MessageDialog.h"
#include "permission/AppPermissionWindow.h"

namespace tarvel {

// A connection window's permission dialog: a message dialog titled "grant-permissions" around the
// device's AppPermissionWindow (content 900 x 540, scaled), created hidden with its owner and shown
// centred over it.
class PermissionDialog {
 public:
  static constexpr gfx::Size kContentSize{900, 540};

  PermissionDialog() = default;
  ~PermissionDialog();
  PermissionDialog(const PermissionDialog&) = delete;
  PermissionDialog& operator=(const PermissionDialog&) = delete;

  // Sets the dialog up and creates it, hidden, owned by `owner` (the connection window).
  void Create(win::WindowHandle owner);
  // Shows it centred over `owner`, which it disables until it closes.
  void Show(win::WindowHandle owner) { dialog_.Show(owner, true); }
  // Closes it when it was shown: the window's OnHide, hidden, the owner enabled and forgotten.
  void Close() { dialog_.Close(); }

  AppPermissionWindow& Window() { return window_; }
  MessageDialog& Dialog() { return dialog_; }

 private:
  // The window first: the dialog, destroyed before it, takes the window's HWND with its own.
  AppPermissionWindow window_;
  MessageDialog dialog_;
};

}  // namespace tarvel
