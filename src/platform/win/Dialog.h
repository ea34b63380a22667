#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "win/Window.h"

namespace win {

// The dialog template every dialog of the module starts from: an empty popup with a system menu,
// 316 x 183 dialog units of the 8-point dialog font (474 x 297 pixels); dialogs size themselves when
// they initialise.
constexpr gfx::Size kDialogTemplateSize{474, 297};
constexpr std::uint32_t kDialogTemplateStyle = Style::Popup | Style::SysMenu | Style::ClipChildren;

// The base of dialogs. A dialog receives Create, then InitDialog, from either of:
// - RunModal: the dialog is owned by `owner`, whose top-level window is disabled while the nested loop
//   runs; the loop keeps serving posted messages, timers and dispatch-queue tasks until EndDialog. The
//   dialog is shown after InitDialog (if it did not show itself), destroyed when the loop ends, and
//   RunModal returns the EndDialog result (-1 when it could not be created).
// - CreateModeless: the dialog is created hidden (InitDialog may show it) and lives until destroyed.
//   EndDialog on a modeless dialog hides it and records the result.
//
// The dialog object may be deleted while its modal loop runs (from a timer of its owner, say): the loop
// then ends without touching the object, and RunModal returns the result EndDialog gave (-1 without).
class Dialog : public Window {
 public:
  Dialog();
  ~Dialog() override;

  int RunModal(WindowHandle owner,
               const Rect& rect = {0, 0, kDialogTemplateSize.width, kDialogTemplateSize.height});
  WindowHandle CreateModeless(WindowHandle owner, const Rect& rect = {0, 0, kDialogTemplateSize.width,
                                                                      kDialogTemplateSize.height});
  bool EndDialog(int result);

  // The control that Enter presses (DM_SETDEFID): a descendant's id, 0 for none.
  void SetDefaultButton(int id) { defaultButton_ = id; }
  int GetDefaultButton() const { return defaultButton_; }

  // The keyboard interface of dialogs (IsDialogMessage), for a key pressed while `focus` has the focus,
  // or with no focus (null) for the top-most shown, enabled dialog: unless the focused control answers
  // GetDlgCode with WantAllKeys, Esc sends the dialog Close (it closes as its close button would), Enter
  // presses the focused control when it answers DlgCode::PushButton (Msg::Click), else the default button
  // (a Command with its id and Code::Clicked to its parent), Space goes on to the focused control, and
  // Tab (Shift+Tab backwards) moves the focus to the next visible, enabled descendant with
  // Style::TabStop (with no focus: the first, or the last). True when a dialog took the key.
  static bool TranslateKey(WindowHandle focus, Key key, unsigned modifiers);

  bool IsRunningModal() const { return modal_ != nullptr && !modal_->ended; }
  std::optional<int> DialogResult() const { return result_; }

 protected:
  // Close ends the dialog with 2 (cancel). Being shown, the dialog takes the focus (its first tab stop,
  // else itself) unless the focus is in it already; hidden or destroyed, the window system gives the
  // focus back to where it came from (see SetFocus). Everything else as Window.
  Result DefaultProcessing(const Message& m) override;

 private:
  // What a running modal loop shares with the dialog object, which may go before the loop ends.
  struct ModalRun {
    bool ended = false;
    bool objectGone = false;
    std::optional<int> result;
  };
  bool PressDefaultButton();
  void MoveFocus(bool forward);
  std::vector<WindowHandle> TabStops() const;

  std::shared_ptr<ModalRun> modal_;
  std::optional<int> result_;
  int defaultButton_ = 0;
};

}  // namespace win
