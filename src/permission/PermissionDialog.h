#pragma once

#include <cstdint>

#include "controls/MessageDialog.h"
#include "permission/AppPermissionWindow.h"
#include "permission/PermissionTypes.h"

namespace tarvel {

// A connection window's permission dialog: a message dialog titled "grant-permissions" around the
// device's AppPermissionWindow (content 900 x 540, scaled), created hidden with its owner and shown
// centred over it. It keeps what the permission flow needs of the phone besides the window: the
// connection window that owns it and the group whose request is in flight.
class PermissionDialog {
 public:
  static constexpr gfx::Size kContentSize{900, 540};

  PermissionDialog() = default;
  ~PermissionDialog();
  PermissionDialog(const PermissionDialog&) = delete;
  PermissionDialog& operator=(const PermissionDialog&) = delete;

  // Sets the dialog up and creates it, hidden, owned by `owner` (the connection window).
  void Create(win::WindowHandle owner);
  // Shows it centred over its owner, which it disables until it closes.
  void Show() { dialog_.Show(owner_, true); }
  // Closes it when it was shown: the window's OnHide, hidden, the owner enabled and forgotten.
  void Close() { dialog_.Close(); }

  AppPermissionWindow& Window() { return window_; }
  MessageDialog& Dialog() { return dialog_; }
  // The connection window given to Create (sent with the answer to a load check).
  win::WindowHandle Owner() const { return owner_; }

  // The group whose "request" is in flight, -1 when none.
  PermissionType RequestingType() const { return requestingType_; }
  void SetRequestingType(PermissionType type) { requestingType_ = type; }

 private:
  // The window first: the dialog, destroyed before it, takes the window's HWND with its own.
  AppPermissionWindow window_;
  MessageDialog dialog_;
  win::WindowHandle owner_ = nullptr;
  PermissionType requestingType_ = kNoPermissionType;
};

}  // namespace tarvel
