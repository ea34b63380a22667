#include "win/Dialog.h"

#include "win/RunLoop.h"

namespace win {

int Dialog::RunModal(WindowHandle owner, const Rect& rect) {
  if (IsWindow()) return -1;
  modal_ = true;
  ended_ = false;
  result_.reset();
  WindowHandle self = Create(owner, rect, {}, kDialogTemplateStyle);
  if (self == nullptr) {
    modal_ = false;
    return -1;
  }
  // As Win32: the owner's top-level window takes no input while the dialog runs.
  WindowHandle disabled = GetAncestorRoot(owner);
  if (disabled != nullptr && win::IsWindowEnabled(disabled)) {
    win::EnableWindow(disabled, false);
  } else {
    disabled = nullptr;
  }
  SendMessage(Msg::InitDialog, 0, 0);
  if (!ended_ && win::IsWindow(self) && !IsWindowVisible()) win::ShowWindow(self, true);
  RunLoop::Get().RunUntil([this, self] { return ended_ || !win::IsWindow(self); });
  // The owner comes back before the dialog goes, so it is usable as soon as the dialog disappears.
  if (disabled != nullptr) win::EnableWindow(disabled, true);
  win::DestroyWindow(self);
  modal_ = false;
  ended_ = true;
  return result_.value_or(-1);
}

WindowHandle Dialog::CreateModeless(WindowHandle owner, const Rect& rect) {
  if (IsWindow()) return nullptr;
  modal_ = false;
  ended_ = false;
  result_.reset();
  WindowHandle self = Create(owner, rect, {}, kDialogTemplateStyle);
  if (self == nullptr) return nullptr;
  SendMessage(Msg::InitDialog, 0, 0);
  return win::IsWindow(self) ? self : nullptr;
}

bool Dialog::EndDialog(int result) {
  if (!IsWindow()) return false;
  result_ = result;
  if (modal_) {
    ended_ = true;
    RunLoop::Get().WakeUp();
  } else {
    ShowWindow(false);
  }
  return true;
}

Result Dialog::DefaultProcessing(const Message& m) {
  if (m.id == Msg::Close) {
    EndDialog(2);
    return 0;
  }
  return Window::DefaultProcessing(m);
}

}  // namespace win
