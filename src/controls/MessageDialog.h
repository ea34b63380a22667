#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Rect.h"
#include "module/ZEVObserver.h"
#include "module/ZEVSubject.h"
#include "view/ImgButton.h"
#include "view/ThemedShadowWnd.h"
#include "win/Dialog.h"

namespace gfx {
class Bitmap;
class Font;
}  // namespace gfx

namespace tarvel {

class PanelWindow;

// A borderless popup with rounded corners and a drop shadow that hosts one content window below a
// coloured title band with the title and a close button. It is created once, hidden, with its owner
// and then shown and hidden as often as needed; while shown it disables the owner, so it behaves like
// a modal dialog without running a modal loop.
//
// Set-up before Create: SetTitle, SetContent, SetCloseImages, the content's width and height,
// SetShowOnCreate(false), and attach the dialog to the content's subject (event 8 closes it).
class MessageDialog : public win::Dialog, public ZEVSubject, public ZEVObserver {
 public:
  static constexpr int kCloseButtonId = 5000;
  // Observer events: 6 and 7 close or hide it; 8 comes from the content, and goes out from the close
  // button with a pointer to a one-byte flag that an observer may clear to keep the dialog open.
  static constexpr std::int32_t kEventCancel = 6;
  static constexpr std::int32_t kEventOk = 7;
  static constexpr std::int32_t kEventClose = 8;

  MessageDialog();
  ~MessageDialog() override;

  void SetTitle(std::u16string title) { title_ = std::move(title); }
  const std::u16string& Title() const { return title_; }
  void SetContent(PanelWindow* content) { content_ = content; }
  void SetCloseImages(const gfx::Bitmap* normal, const gfx::Bitmap* pressed);
  void SetShowOnCreate(bool show) { showOnCreate_ = show; }

  // Creates the modeless dialog, owned by `parent`.
  win::WindowHandle Create(win::WindowHandle parent);
  // Shows the dialog centred over `owner` and disables the owner. Unless `centreOnly`, a dialog that
  // would come within the drop distance of the owner's right or bottom edge is moved down by it.
  // The dialog belongs to its owner's page: while shown, it is on screen only while the owner is (the
  // owner and every window it lies in visible), so it hides with the owner and comes back with it.
  void Show(win::WindowHandle owner, bool centreOnly);
  // Hides the dialog, re-enables the owner and forgets it (no owner recorded: nothing happens).
  void Close();

  void Update(void* data, std::int32_t event) override;

  bool IsShown() const { return shown_; }
  win::WindowHandle Owner() const { return owner_; }
  const gfx::Rect& TitleRect() const { return titleRect_; }
  int BandHeight() const { return bandHeight_; }
  const view::ImgButton& CloseButton() const { return closeButton_; }
  const view::ThemedShadowWnd* Shadow() const { return shadow_.get(); }

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  win::Result OnCreateDialog();
  void Paint();
  void OnCloseButton();
  void HideSequence();
  void OnCloseMessage();
  // Enables the owner again (unless another shown dialog still disables it) if this one is shown.
  void ReleaseOwnerIfShown();
  // Ends a dialog that was never shown with Show: it is hidden and the result recorded.
  void EndUnowned(int result);
  void MeasureTitle();
  gfx::Rect CentredOver(win::WindowHandle over) const;
  static gfx::Rect KeptWithin(const gfx::Rect& placed, const gfx::Rect& frame);
  // Watches the owner and the windows it lies in, so that the dialog follows their visibility.
  void FollowOwner(win::WindowHandle owner);
  void StopFollowing();
  // On screen while shown and the owner is on screen.
  void FollowOwnerVisibility();

  bool shown_ = false;
  view::ImgButton closeButton_;
  std::u16string title_;
  PanelWindow* content_ = nullptr;
  const gfx::Bitmap* closeNormal_ = nullptr;
  const gfx::Bitmap* closePressed_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  gfx::Colour titleColour_;
  gfx::Pen borderPen_;
  std::unique_ptr<view::ThemedShadowWnd> shadow_;
  const gfx::Font* titleFont_ = nullptr;
  gfx::Rect titleRect_;
  win::WindowHandle owner_ = nullptr;
  win::WindowHandle parent_ = nullptr;
  bool showOnCreate_ = true;
  std::int32_t bandHeight_ = 0;
  std::vector<win::WindowHandle> followed_;  // the owner and its parents, watched
};

}  // namespace tarvel
