/*
 * Ties a guide window to the dialog hosting it: creation wires the two together, and each showing
 * passes on a fresh callable.
 */
#include "controls/GuideDialog.h"

#include <utility>

#include "controls/ContentDialog.h"
#include "controls/GuideWindow.h"

namespace tarvel {

GuideDialog::GuideDialog(GuideWindow& guide, const char* titleKey) : guide_(guide), titleKey_(titleKey) {}

win::WindowHandle GuideDialog::Create(win::WindowHandle owner) {
  return CreateContentDialog(dialog_, guide_, guide_, titleKey_, kContentSize, owner);
}

void GuideDialog::Show(win::WindowHandle owner, std::function<void()> okCallback) {
  guide_.okCallback = std::move(okCallback);
  dialog_.Show(owner, false);
}

// The guide may outlive this dialog, so it must stop notifying `dialog_` before that member is
// destroyed.
GuideDialog::~GuideDialog() { guide_.Detach(&dialog_); }

void GuideDialog::Close() {
  guide_.okCallback = nullptr;
  if (dialog_.IsShown()) dialog_.Close();
}

}  // namespace tarvel
