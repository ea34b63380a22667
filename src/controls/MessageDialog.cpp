#include "controls/MessageDialog.h"

#include <algorithm>
#include <map>

#include "controls/ControlColours.h"
#include "controls/PanelWindow.h"
#include "controls/PlainColours.h"
#include "controls/SurfaceDrag.h"
#include "gfx/Text.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "win/Region.h"

namespace tarvel {
namespace {

constexpr gfx::Colour kBorderGrey = gfx::Colour::FromGdi(0xC8C8C8);

// The distance a dialog is moved down when it would sit too close to its owner's right or bottom edge;
// taken once, at the first Show of the process.
int DropDistance() {
  static const int distance = Scaled(40);
  return distance;
}

// How many shown message dialogs disable each owner: an owner is enabled again when the last of them
// hides, whichever way it goes (hide sequence, Close, a close message, destruction, a Show over
// another owner).
std::map<win::WindowHandle, int>& DisabledOwners() {
  static std::map<win::WindowHandle, int> owners;
  return owners;
}

void DisableOwner(win::WindowHandle owner) {
  ++DisabledOwners()[owner];
  win::EnableWindow(owner, false);
}

void ReleaseOwner(win::WindowHandle owner) {
  auto& owners = DisabledOwners();
  const auto it = owners.find(owner);
  if (it != owners.end() && --it->second > 0) return;
  if (it != owners.end()) owners.erase(it);
  win::EnableWindow(owner, true);
}

}  // namespace

MessageDialog::MessageDialog() = default;

MessageDialog::~MessageDialog() {
  StopFollowing();
  DestroyWindow();
  ReleaseOwnerIfShown();
}

void MessageDialog::ReleaseOwnerIfShown() {
  if (!shown_) return;
  shown_ = false;
  ReleaseOwner(owner_);
}

void MessageDialog::SetCloseImages(const gfx::Bitmap* normal, const gfx::Bitmap* pressed) {
  closeNormal_ = normal;
  closePressed_ = pressed;
}

win::WindowHandle MessageDialog::Create(win::WindowHandle parent) {
  parent_ = parent;
  return CreateModeless(parent);
}

bool MessageDialog::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::InitDialog: return win::Handled(result, OnCreateDialog());
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::LButtonDown: DragBySurface(Handle(), m); return win::Handled(result, 0);
    case win::Msg::Command:
      if (m.CommandId() != kCloseButtonId || m.Sender() != closeButton_.Handle()) return false;
      OnCloseButton();
      return win::Handled(result, 0);
    case win::Msg::CtlColorStatic:
    case win::Msg::CtlColorButton: return win::Handled(result, Transparent(*m.Colours()));
    case win::Msg::Close: OnCloseMessage(); return win::Handled(result, 0);
    case win::Msg::WatchedWindowChanged:
      if ((m.wParam & (win::WindowChange::Shown | win::WindowChange::Hidden)) != 0) FollowOwnerVisibility();
      return win::Handled(result, 0);
    // The content may already be gone: only the owner is given back.
    case win::Msg::Destroy: ReleaseOwnerIfShown(); return false;
  }
  return false;
}

// A close from outside (the host ending the session, the window manager): as the hide sequence for an
// owned dialog, so that its owner is enabled again; a dialog never shown with Show ends with cancel.
void MessageDialog::OnCloseMessage() {
  if (owner_ != nullptr) {
    if (shown_) HideSequence();
  } else {
    EndUnowned(2);
  }
}

win::Result MessageDialog::OnCreateDialog() {
  bandHeight_ = Scaled(24);
  titleColour_ = GetGdiColour("color:title:background");

  const int contentWidth = content_ != nullptr && content_->width != 0 ? content_->width : 1;
  const int contentHeight = content_ != nullptr && content_->height != 0 ? content_->height : 1;
  const int border = Scaled(1);
  win::WindowHandle contentWindow = nullptr;
  if (content_ != nullptr) {
    contentWindow = content_->Create(
        Handle(),
        gfx::Rect::FromLTRB(border, bandHeight_ + border, contentWidth - border, contentHeight - border), {},
        win::Style::StandardChild | win::Style::Visible, 0, 0, nullptr);
  }
  const gfx::Rect contentClient = win::GetClientRect(contentWindow);
  width_ = contentClient.width;
  height_ = bandHeight_ + contentClient.height;

  MoveWindow(CentredOver(parent_), false);
  if (showOnCreate_) ShowWindow(true);
  SetWindowText(title_);

  closeButton_.SetDpiScale(g_dpiScale);
  closeButton_.CreateButton(Handle(), kCloseButtonId);
  closeButton_.Init(closeNormal_, -Scaled(6), Scaled(6), closePressed_);  // 6 from the right and top
  closeButton_.SetBkgColor(titleColour_);

  borderPen_ = gfx::Pen{kBorderGrey, static_cast<double>(border)};
  win::SetWindowRegion(Handle(),
                       win::Region::RoundRect(gfx::Rect{0, 0, width_, height_}, Scaled(6), Scaled(6)));

  titleFont_ = GetFont("font:15:bold");
  MeasureTitle();

  shadow_ = std::make_unique<view::ThemedShadowWnd>();
  shadow_->Create(Handle());
  shadow_->SetShadowSize(Scaled(12));
  return 1;
}

void MessageDialog::MeasureTitle() {
  const gfx::Size text = titleFont_ != nullptr ? gfx::MeasureText(title_, *titleFont_).Ceil() : gfx::Size{};
  const int left = Scaled(8);
  const int top = (bandHeight_ - text.height) / 2;
  titleRect_ = gfx::Rect{left, top, text.width, text.height};
}

// Moved as little as it takes to lie within `frame` (the host's window), so that a dialog larger than
// the room below its owner's centre keeps its buttons on screen; one larger than the frame is centred.
gfx::Rect MessageDialog::KeptWithin(const gfx::Rect& placed, const gfx::Rect& frame) {
  const auto along = [](int at, int size, int begin, int room) {
    if (size > room) return begin + (room - size) / 2;
    return std::clamp(at, begin, begin + room - size);
  };
  if (frame.IsEmpty()) return placed;
  return gfx::Rect{along(placed.x, placed.width, frame.x, frame.width),
                   along(placed.y, placed.height, frame.y, frame.height), placed.width, placed.height};
}

gfx::Rect MessageDialog::CentredOver(win::WindowHandle over) const {
  const gfx::Rect outer = win::GetWindowRect(over);
  return gfx::Rect{outer.x + (outer.width - width_) / 2, outer.y + (outer.height - height_) / 2, width_,
                   height_};
}

void MessageDialog::Show(win::WindowHandle owner, bool centreOnly) {
  // Shown over another owner while shown: the first one is given back.
  if (shown_ && owner != owner_) ReleaseOwnerIfShown();
  owner_ = owner;
  SetWindowText(title_);
  MeasureTitle();
  if (content_ != nullptr) content_->OnShow();

  gfx::Rect placed = CentredOver(owner);
  if (!centreOnly) {
    const gfx::Rect outer = win::GetWindowRect(owner);
    const int drop = DropDistance();
    if (outer.Right() - placed.Right() < drop || outer.Bottom() - placed.Bottom() < drop) {
      placed = placed.Offset(0, drop);
    }
  }
  MoveWindow(KeptWithin(placed, win::GetWindowRect(win::GetAncestorRoot(owner))), true);
  if (!shown_) DisableOwner(owner);
  shown_ = true;
  FollowOwner(owner);
  FollowOwnerVisibility();
}

void MessageDialog::FollowOwner(win::WindowHandle owner) {
  if (!followed_.empty() && followed_.front() == owner) return;
  StopFollowing();
  // The owner and the windows it lies in, up to its top-level window (a child's visibility is its
  // own and its parents'; an owned window's owner is not one of them).
  for (win::WindowHandle window = owner; window != nullptr;
       window = (win::GetStyle(window) & win::Style::Child) != 0 ? win::GetParent(window) : nullptr) {
    if (win::WatchWindow(Handle(), window)) followed_.push_back(window);
  }
}

void MessageDialog::StopFollowing() {
  for (win::WindowHandle window : followed_) win::UnwatchWindow(Handle(), window);
  followed_.clear();
}

void MessageDialog::FollowOwnerVisibility() {
  if (!shown_) return;
  const bool onScreen = win::IsWindowVisible(owner_);
  if (onScreen != IsWindowVisible()) ShowWindow(onScreen);
}

void MessageDialog::Close() {
  if (owner_ == nullptr) return;
  if (content_ != nullptr) content_->OnHide();
  ShowWindow(false);
  ReleaseOwnerIfShown();
  owner_ = nullptr;
}

void MessageDialog::HideSequence() {
  if (content_ != nullptr) content_->OnHide();
  ShowWindow(false);
  if (shown_) {
    ReleaseOwnerIfShown();
  } else if (!DisabledOwners().contains(owner_)) {
    // Run again while hidden (event 8 from the content): the owner is enabled unless another shown
    // dialog holds it.
    win::EnableWindow(owner_, true);
  }
}

void MessageDialog::EndUnowned(int result) { EndDialog(result); }

void MessageDialog::Update(void* /*data*/, std::int32_t event) {
  if (event != kEventCancel && event != kEventOk && event != kEventClose) return;
  if (owner_ != nullptr) {
    HideSequence();
    return;
  }
  switch (event) {
    case kEventCancel: EndUnowned(2); break;
    case kEventOk: EndUnowned(1); break;
    case kEventClose:
      if (IsWindowVisible()) EndUnowned(8);
      break;
  }
}

void MessageDialog::OnCloseButton() {
  bool keepGoing = true;
  Notify(&keepGoing, kEventClose);
  if (!keepGoing) return;
  if (owner_ == nullptr) {
    EndUnowned(8);
  } else {
    HideSequence();
  }
}

void MessageDialog::Paint() {
  win::PaintScope paint(Handle());
  gfx::Canvas& canvas = paint.Canvas();
  const gfx::Rect client = paint.ClientRect();
  canvas.DrawRectangle(client, borderPen_, kWhite);
  canvas.FillRect(gfx::Rect{client.x, client.y, client.width, bandHeight_}, titleColour_);
  if (titleFont_ != nullptr) {
    canvas.DrawText(title_, *titleFont_, kWhite, titleRect_,
                    gfx::TextFormat::SingleLine(gfx::HAlign::Left, gfx::VAlign::Top));
  }
}

}  // namespace tarvel
