#include "win/Dialog.h"

#include "win/RunLoop.h"

namespace win {

Dialog::Dialog() = default;

Dialog::~Dialog() {
  if (modal_) modal_->objectGone = true;
}

int Dialog::RunModal(WindowHandle owner, const Rect& rect) {
  if (IsWindow()) return -1;
  // Everything the loop and the code after it use lives here, not in the object.
  const std::shared_ptr<ModalRun> run = std::make_shared<ModalRun>();
  modal_ = run;
  result_.reset();
  WindowHandle self = Create(owner, rect, {}, kDialogTemplateStyle);
  if (self == nullptr) {
    if (!run->objectGone) modal_.reset();
    return -1;
  }
  // As Win32: the owner's top-level window takes no input while the dialog runs.
  WindowHandle disabled = GetAncestorRoot(owner);
  if (disabled != nullptr && win::IsWindowEnabled(disabled)) {
    win::EnableWindow(disabled, false);
  } else {
    disabled = nullptr;
  }
  win::SendMessage(self, Msg::InitDialog, 0, 0);
  if (!run->ended && win::IsWindow(self) && !win::IsWindowVisible(self)) win::ShowWindow(self, true);
  RunLoop::Get().RunUntil([run, self] { return run->ended || !win::IsWindow(self); });
  // The owner comes back before the dialog goes, so it is usable as soon as the dialog disappears.
  if (disabled != nullptr) win::EnableWindow(disabled, true);
  win::DestroyWindow(self);
  if (!run->objectGone) {
    run->ended = true;
    modal_.reset();
  }
  return run->result.value_or(-1);
}

WindowHandle Dialog::CreateModeless(WindowHandle owner, const Rect& rect) {
  if (IsWindow()) return nullptr;
  modal_.reset();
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
    modal_->ended = true;
    modal_->result = result;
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
