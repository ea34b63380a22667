/*
 * Wraps the permission window in its message dialog, and detaches the two before either member is
 * destroyed.
 */
#include "permission/PermissionDialog.h"

#include "controls/ContentDialog.h"

namespace tarvel {

PermissionDialog::~PermissionDialog() { window_.Detach(&dialog_); }

void PermissionDialog::Create(win::WindowHandle owner) {
  owner_ = owner;
  CreateContentDialog(dialog_, window_, window_, "grant-permissions", kContentSize, owner);
}

}  // namespace tarvel
