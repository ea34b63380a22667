#pragma once

#include <functional>

#include "controls/MessageDialog.h"
#include "win/WindowHandle.h"

namespace tarvel {

class GuideWindow;

// A guide window in the MessageDialog that hosts it (content 900 x 580, scaled), created hidden with
// its owner and then shown and hidden as often as needed. The guide's "ok" and the dialog's close
// button both hide it.
class GuideDialog {
 public:
  static constexpr gfx::Size kContentSize{900, 580};

  // `guide` lives at least as long as this dialog (its owner keeps both).
  GuideDialog(GuideWindow& guide, const char* titleKey);
  ~GuideDialog();
  GuideDialog(const GuideDialog&) = delete;
  GuideDialog& operator=(const GuideDialog&) = delete;

  // Creates the dialog, hidden, owned by `owner`, and the guide window inside it.
  win::WindowHandle Create(win::WindowHandle owner);
  // Hands the guide the callable its "ok" runs once (none: "ok" only closes), then shows the dialog
  // over `owner`, which it disables, moved down when it would come close to the owner's right or bottom
  // edge. The guide loads its pictures at the first showing and lays itself out at every one.
  void Show(win::WindowHandle owner, std::function<void()> okCallback = {});
  // Hides the dialog when it is shown and re-enables its owner; the callable handed to the guide is
  // dropped, unrun.
  void Close();

  bool IsShown() const { return dialog_.IsShown(); }
  MessageDialog& Dialog() { return dialog_; }
  GuideWindow& Guide() { return guide_; }

 private:
  GuideWindow& guide_;
  const char* titleKey_;
  MessageDialog dialog_;
};

}  // namespace tarvel
