#include "permission/PermissionDialog.h"

#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel {

void PermissionDialog::Create(win::WindowHandle owner) {
  dialog_.SetTitle(Translate("grant-permissions"));
  dialog_.SetContent(&window_);
  dialog_.SetCloseImages(TableImage("common\\close-normal.png"), TableImage("common\\close-pressed.png"));
  window_.width = kWidth;
  window_.height = kHeight;
  dialog_.SetShowOnCreate(false);
  window_.Attach(&dialog_);
  dialog_.Create(owner);
}

}  // namespace tarvel
