/*
 * Shows permission rows with the state of each access and turns clicks into callbacks and events.
 * OnCreate prepares fonts, texts and links; AddPermissionRow fills rows_, and OnShow loads the
 * images, lays the rows out and starts the timer that animates the status column. SetAccessState
 * derives a row's status from its accesses, and UpdateRetryLink shows or hides the row's retry
 * link to match. OnNotify hands link clicks to requestTypeCallback and openSettingsCallback, which
 * OnHide drops together with the rows, so both must be set up again for the next showing.
 */
#include "permission/AppPermissionWindow.h"

#include <algorithm>

#include "basic/ZEVUtilityApp.h"
#include "controls/ContentDialog.h"
#include "controls/ControlColours.h"
#include "controls/PlainColours.h"
#include "gfx/Utf.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "permission/AppPermissionParts.h"
#include "permission/PermissionLinks.h"
#include "view/Utils.h"

namespace tarvel {
namespace {

// The same value as the band's colour in AppPermissionPaint.cpp: retry links lie on the band, and
// their ground would stand out if the two differed.
constexpr gfx::Colour kBandColour = gfx::Colour::FromGdi(0xFAF3F0);

// The privacy-policy address of the host, as wide text (empty without one).
std::u16string PrivacyAddress() {
  const char* url = FindUrl("url:privacy-policy");
  return url != nullptr ? gfx::ToUtf16(url) : std::u16string();
}

}  // namespace

AppPermissionWindow::AppPermissionWindow() : images_(std::make_unique<Images>()) {}

AppPermissionWindow::~AppPermissionWindow() {
  DestroyWindow();  // the children go first, while their objects still exist
}

win::WindowHandle AppPermissionWindow::Create(win::WindowHandle parent, const gfx::Rect& rect,
                                              std::u16string_view name, std::uint32_t style,
                                              std::uint32_t exStyle, int id, void* createParam) {
  return CreateContentWindow(*this, parent, rect, name, style, exStyle, id, createParam);
}

bool AppPermissionWindow::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create: return win::Handled(result, OnCreate());
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::Timer: OnTimer(); return win::Handled(result, 0);
    case win::Msg::CtlColorStatic:
    case win::Msg::CtlColorButton: return win::Handled(result, OnControlColour(m));
    // Reported as erased without drawing, since Paint covers the invalid part from the still
    // layer; erasing first would flicker.
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::Notify: return OnNotify(m, result);
    case win::Msg::Command:
      if (m.CommandId() != kOkButtonId) return false;
      OnOk();
      return win::Handled(result, 0);
  }
  return false;
}

// --- Creation ---

win::Result AppPermissionWindow::OnCreate() {
  fonts_.text = GetGdiplusFont("font:gdiplus:17:normal");
  fonts_.bold = GetGdiplusFont("font:gdiplus:17:bold");
  fonts_.button = GetGdiplusFont("font:gdiplus:18:normal");
  // The link controls use these two fonts, so Layout measures their texts with GetTextExtent
  // instead of the GDI+ measuring used for text and bold.
  fonts_.link = GetFont("font:17:normal");
  fonts_.retry = GetFont("font:17:bold");

  tipText_ = Translate("permission_granted_tip");
  descriptionText_ = Translate("allow_permission_access_desc");
  appName_ = RequestHostText(command::kGetAppName);
  privacyAddress_ = PrivacyAddress();
  buttonNormal_ = GetGdiColour("color:common:button:normal");
  buttonPressed_ = GetGdiColour("color:common:button:pressed");

  CreateOkButton();
  settingsTemplate_ = Translate("link_open_permission_setting_desc_[1]_[2]");
  CreateLink(settingsLink_, kSettingsLinkId, LinkMarkup(settingsTemplate_, kSettingsLinkTarget), fonts_.link);
  privacyTemplate_ = Translate("link_app_open_privacy_policy_[1]_[2]_[3]");
  CreateLink(privacyLink_, kPrivacyLinkId, LinkMarkup(privacyTemplate_, privacyAddress_, appName_),
             fonts_.link);

  // The order must follow the AccessKind values, as the layout and the painting index
  // accessLabels_ by kind.
  const char* const labels[3] = {"permission_read", "permission_write", "permission_send"};
  for (int kind = 0; kind < 3; ++kind) accessLabels_[kind] = Translate(labels[kind]);
  retryTemplate_ = Translate("[1]permission_retry[2]");
  guide_.dialog.Create(Handle());
  return 0;
}

void AppPermissionWindow::CreateOkButton() {
  CreateContentOkButton(okButton_, Handle(), fonts_.button, kOkButtonId, 28, buttonNormal_, buttonPressed_);
}

void AppPermissionWindow::CreateLink(view::LinkControl& link, int id, const std::u16string& markup,
                                     const gfx::Font* font) {
  link.Create(Handle(), gfx::Rect{}, markup,
              win::Style::Child | win::Style::Visible | win::Style::ClipSiblings, 0, id);
  link.SetFont(font);
}

// --- Showing and hiding ---

void AppPermissionWindow::OnShow() {
  // Images come first because Layout reads their sizes, and the rows must already be in rows_ to
  // get a place.
  LoadImages();
  Layout();
  // Shown again for a new reply, the rows, the band, the links and the logo may all have moved or
  // changed: the whole window is painted afresh (the animation's ticks repaint only the status column).
  Redraw();
  SetTimer(kAnimationTimer, kFirstAnimationDelayMs);
}

void AppPermissionWindow::OnHide() {
  rows_.clear();
  InvalidateStill();
  pendingTypes_.clear();
  proceedCallback_ = nullptr;
  requestTypeCallback = nullptr;
  openSettingsCallback = nullptr;
  nextLinkId_ = kFirstRetryLinkId;
  KillTimer(kAnimationTimer);
  // Hidden but kept, so that UpdateRetryLink can show a type's link again instead of creating a
  // second one.
  for (auto& [type, link] : retryLinks_) link->ShowWindow(false);
  // The guide opened from this window goes with it; its "ok" would re-check rows that are gone.
  guide_.dialog.Close();
}

void AppPermissionWindow::Redraw() { Invalidate(true); }

// --- Rows ---

void AppPermissionWindow::AddPermissionRow(PermissionType type) {
  // A type that IsPermissionType refuses still gets a row, without title or accesses. The access
  // rectangles stay empty until Layout runs.
  PermissionRow row;
  row.type = type;
  if (IsPermissionType(type)) {
    row.title = Translate(kPermissionGroups[type].titleKey);
    for (AccessKind kind : {Read, kPermissionGroups[type].secondAccess})
      row.accesses.push_back({kind, {}, Pending, {}});
  }
  rows_[type] = std::move(row);
  InvalidateStill();
}

// Sets the state of the accesses of that kind and derives the row's status from all of them: with
// two accesses, one granted gives Partial, none gives Refused (even if both are Pending) and both
// give Granted. Does nothing for a type without a row.
void AppPermissionWindow::SetAccessState(PermissionType type, AccessKind kind, PermissionState state,
                                         bool redraw) {
  const auto found = rows_.find(type);
  if (found == rows_.end()) return;
  PermissionRow& row = found->second;
  for (AccessEntry& access : row.accesses) {
    if (access.kind != kind) continue;
    access.state = state;
    // Just the access's icon is invalidated; the status icon follows at the next animation tick,
    // which repaints the status column.
    if (redraw) InvalidateRowRect(access.stateIcon);
  }
  const auto granted = std::count_if(row.accesses.begin(), row.accesses.end(),
                                     [](const AccessEntry& access) { return access.state == Granted; });
  if (granted != static_cast<std::ptrdiff_t>(row.accesses.size())) {
    row.status = granted > 0 ? Partial : Refused;
    return;
  }
  row.status = Granted;
  if (!redraw) return;
  if (const auto link = retryLinks_.find(type); link != retryLinks_.end()) link->second->ShowWindow(false);
}

// Granted needs no retry and Requesting is already under way, so both hide the link; other states
// show it, creating it when the type first needs one. Placing it reads the row's title rectangle,
// so Layout must have run.
void AppPermissionWindow::UpdateRetryLink(PermissionType type) {
  const auto found = rows_.find(type);
  if (found == rows_.end()) return;
  const PermissionRow& row = found->second;
  auto link = retryLinks_.find(type);
  if (row.status == Granted || row.status == Requesting) {
    if (link != retryLinks_.end()) link->second->ShowWindow(false);
    return;
  }
  if (link != retryLinks_.end()) {
    link->second->ShowWindow(true);
  } else {
    auto created = std::make_shared<view::LinkControl>();
    // The target carries the type: OnNotify turns it back with GroupOfRetryTarget, so the control
    // id need not identify the row.
    created->Create(Handle(), gfx::Rect{}, LinkMarkup(retryTemplate_, RetryLinkTarget(type)),
                    win::Style::Child | win::Style::Visible | win::Style::ClipSiblings, 0, nextLinkId_++);
    created->SetFont(fonts_.retry);
    link = retryLinks_.emplace(type, std::move(created)).first;
  }
  PlaceRetryLink(row, *link->second);
}

PermissionType AppPermissionWindow::PopPendingType() {
  if (pendingTypes_.empty()) return kNoPermissionType;
  const PermissionType type = pendingTypes_.front();
  pendingTypes_.pop_front();
  return type;
}

std::vector<PermissionType> AppPermissionWindow::GetReadGrantedTypes() const {
  std::vector<PermissionType> types;
  for (const auto& [type, row] : rows_) {
    // A type counts as soon as Read is granted, even while its second access is refused.
    const bool readGranted =
        std::any_of(row.accesses.begin(), row.accesses.end(),
                    [](const AccessEntry& access) { return access.kind == Read && access.state == Granted; });
    if (readGranted) types.push_back(type);
  }
  return types;
}

void AppPermissionWindow::FireAllGranted() {
  if (!proceedCallback_) return;
  // Cleared before the call: the callback sends to the host, which may call back into the module.
  auto callback = std::move(proceedCallback_);
  proceedCallback_ = nullptr;
  callback(1);
}

// True as well when there are no rows, as after OnHide, since all_of holds for an empty range.
bool AppPermissionWindow::AllAccessesGranted() const {
  return std::all_of(rows_.begin(), rows_.end(), [](const auto& entry) {
    const auto& accesses = entry.second.accesses;
    return std::all_of(accesses.begin(), accesses.end(),
                       [](const AccessEntry& access) { return access.state == Granted; });
  });
}

win::WindowHandle AppPermissionWindow::RetryLink(PermissionType type) const {
  const auto link = retryLinks_.find(type);
  return link != retryLinks_.end() ? link->second->Handle() : nullptr;
}

// --- Messages ---

void AppPermissionWindow::OnTimer() {
  Images& images = *images_;
  int delay = kFirstAnimationDelayMs;
  if (images.loading != nullptr) {
    delay = view::Utils::NextActiveFrameInternal(*images.loading, loadingFrame_, loadingDelays_);
  }
  // The same timer id is armed again on each tick, so each frame can last its own delay; a delay
  // of 0 becomes 1. Without a loading image the first delay is used throughout.
  SetTimer(kAnimationTimer, std::max(delay, 1));
  InvalidateRowRect(animatedArea_);
}

const win::Brush* AppPermissionWindow::OnControlColour(const win::Message& m) {
  win::ControlColours& colours = *m.Colours();
  const int id = win::GetDlgCtrlID(m.AsWindow());
  // The link controls get the colour painted beneath them; the hollow brush returned below fills
  // nothing itself.
  if (id == kSettingsLinkId || id == kPrivacyLinkId) {
    colours.background = kWhite;
  } else if (id >= kFirstRetryLinkId && id <= kLastRetryLinkId) {
    colours.background = kBandColour;
  } else {
    colours.mode = win::BackgroundMode::Transparent;
  }
  return win::Brush::Hollow();
}

bool AppPermissionWindow::OnNotify(const win::Message& m, win::Result& result) {
  const win::NotifyHeader* header = m.Notification();
  if (header == nullptr || header->code != win::Notification::Click) return false;
  if (header->id == kSettingsLinkId) {
    OnSettingsLink();
  } else if (header->id == kPrivacyLinkId) {
    // Without an address the click opens nothing but still counts as handled.
    if (!m.Link()->url.empty()) ZEVUtilityApp::OpenUrl(gfx::ToUtf8(m.Link()->url).c_str());
  } else if (header->id >= kFirstRetryLinkId && header->id <= kLastRetryLinkId) {
    const PermissionType type = GroupOfRetryTarget(m.Link()->url);
    if (requestTypeCallback) requestTypeCallback(type);
  } else {
    return false;
  }
  return win::Handled(result, 0);
}

void AppPermissionWindow::OnSettingsLink() {
  if (openSettingsCallback) openSettingsCallback();
  // The guide's "ok" runs its own copy of the re-check.
  guide_.dialog.Show(Handle(), recheckCallback);
}

void AppPermissionWindow::OnOk() {
  // The callback runs before the close event: if handling that event hides the window, OnHide
  // empties proceedCallback_ and the answer would be lost.
  FireAllGranted();
  Notify(nullptr, kEventClose);
}

}  // namespace tarvel
