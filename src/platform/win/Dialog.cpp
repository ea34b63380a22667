#include "win/Dialog.h"

#include <algorithm>
#include <functional>

#include "win/RunLoop.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

Dialog::Dialog() = default;

Dialog::~Dialog() {
  // The modal loop reads what it shares with the object on the window thread.
  if (Handle() != nullptr) detail::RequireWindowThread("~Window");
  if (modal_) modal_->objectGone = true;
}

int Dialog::RunModal(WindowHandle owner, const Rect& rect) {
  if (!detail::OnWindowThread("Dialog::RunModal") || IsWindow()) return -1;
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
  // The owner comes back before the dialog goes, so it is usable as soon as the dialog disappears (and
  // the focus goes back into it, where it came from).
  if (disabled != nullptr) win::EnableWindow(disabled, true);
  win::DestroyWindow(self);
  if (!run->objectGone) {
    run->ended = true;
    modal_.reset();
  }
  return run->result.value_or(-1);
}

WindowHandle Dialog::CreateModeless(WindowHandle owner, const Rect& rect) {
  if (!detail::OnWindowThread("Dialog::CreateModeless") || IsWindow()) return nullptr;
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
  switch (m.id) {
    case Msg::Close: EndDialog(2); return 0;
    case Msg::ShowWindow: {
      // Being shown, it takes the focus unless it has it (set in InitDialog). Where the focus goes back
      // when it is hidden or destroyed is the window system's (see SetFocus).
      const WindowHandle focus = GetFocus();
      if (m.wParam != 0 && focus != Handle() && !IsChild(Handle(), focus)) {
        // The default button when it is a tab stop (Enter then presses it, as before the focus moved),
        // else the first tab stop, else the dialog.
        const std::vector<WindowHandle> stops = TabStops();
        const WindowHandle preferred =
            defaultButton_ != 0 ? FindDescendant(Handle(), defaultButton_) : nullptr;
        const bool preferredIsStop = std::find(stops.begin(), stops.end(), preferred) != stops.end();
        SetFocus(preferredIsStop ? preferred : (stops.empty() ? Handle() : stops.front()));
      }
      return 0;
    }
  }
  return Window::DefaultProcessing(m);
}

// Visible and enabled as the dialog's controls (their own styles, and their parents' up to the dialog),
// so that a dialog being shown finds them before it is visible itself.
std::vector<WindowHandle> Dialog::TabStops() const {
  std::vector<WindowHandle> stops;
  std::function<void(WindowHandle)> visit = [&](WindowHandle parent) {
    for (WindowHandle child : GetChildWindows(parent)) {
      if ((GetStyle(child) & Style::Visible) == 0 || !win::IsWindowEnabled(child)) continue;
      if ((GetStyle(child) & Style::TabStop) != 0) stops.push_back(child);
      visit(child);
    }
  };
  visit(Handle());
  return stops;
}

void Dialog::MoveFocus(bool forward) {
  const std::vector<WindowHandle> stops = TabStops();
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), GetFocus());
  std::size_t next = 0;
  if (at == stops.end()) {
    next = forward ? 0 : stops.size() - 1;
  } else {
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  }
  SetFocus(stops[next]);
}

bool Dialog::PressDefaultButton() {
  if (defaultButton_ == 0) return false;
  const WindowHandle button = FindDescendant(Handle(), defaultButton_);
  if (button == nullptr || !win::IsWindowVisible(button) || !win::IsWindowEnabled(button)) return false;
  NotifyParentCommand(button, Code::Clicked);
  return true;
}

namespace {

// The dialog that keys go to while no window has the focus.
WindowHandle TopMostEnabledDialog() {
  const std::vector<WindowHandle> tops = GetTopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (IsWindowVisible(*it) && IsWindowEnabled(*it) && dynamic_cast<Dialog*>(FromHandle(*it)) != nullptr)
      return *it;
  }
  return nullptr;
}

}  // namespace

bool Dialog::TranslateKey(WindowHandle focus, Key key, unsigned modifiers) {
  const WindowHandle root = focus != nullptr ? GetAncestorRoot(focus) : TopMostEnabledDialog();
  auto* dialog = dynamic_cast<Dialog*>(FromHandle(root));
  if (dialog == nullptr) return false;
  const Result wants = focus != nullptr && focus != root
                           ? win::SendMessage(focus, Msg::GetDlgCode, static_cast<WParam>(key), modifiers)
                           : 0;
  if ((wants & DlgCode::WantAllKeys) != 0) return false;
  switch (key) {
    // The dialog may be gone when Close returns: nothing of it is used after.
    case Key::Escape: win::SendMessage(root, Msg::Close, 0, 0); return true;
    case Key::Return:
      // A focused push button is the default while it has the focus, as on Win32.
      if ((wants & DlgCode::PushButton) != 0) {
        win::SendMessage(focus, Msg::Click, 0, 0);
        return true;
      }
      return dialog->PressDefaultButton();
    case Key::Tab:
      if ((wants & DlgCode::WantTab) != 0) return false;
      dialog->MoveFocus((modifiers & Modifier::Shift) == 0);
      return true;
    default: return false;
  }
}

}  // namespace win
