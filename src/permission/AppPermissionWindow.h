#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/PanelWindow.h"
#include "gfx/Rect.h"
#include "module/ZEVSubject.h"
#include "permission/PermissionGuide.h"
#include "permission/PermissionTypes.h"
#include "view/LinkControl.h"
#include "view/SwitchButton.h"
#include "win/Window.h"

namespace gfx {
class Bitmap;
class Canvas;
class Font;
}  // namespace gfx

namespace tarvel {

// A text rectangle as measured (fractional pixels).
struct RectF {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

struct AccessEntry {
  AccessKind kind = Read;
  RectF label;
  PermissionState state = Pending;
  gfx::Rect stateIcon;
};

// One group's row: its status icon and title, then its accesses. Rectangles are in row coordinates
// (add rowsOrigin to reach the window's).
struct PermissionRow {
  PermissionType type = kNoPermissionType;
  PermissionState status = Requesting;
  gfx::Rect statusIcon;
  std::u16string title;
  RectF titleRect;
  std::vector<AccessEntry> accesses;
};

// The content of a connection window's permission dialog: one row per permission group with an icon
// per access, retry links for rows that are not granted, a link to the phone's permission settings, a
// privacy-policy link beside the app's logo, and "ok". The protocol with the phone app
// (PermissionFlow.h) fills the rows and installs the callbacks; everything here runs on the window
// thread.
class AppPermissionWindow : public win::Window, public ZEVSubject, public PanelWindow {
 public:
  static constexpr int kOkButtonId = 5050;
  static constexpr int kSettingsLinkId = 5051;
  static constexpr int kPrivacyLinkId = 5052;
  static constexpr int kFirstRetryLinkId = 5053;
  static constexpr int kLastRetryLinkId = 5057;
  static constexpr int kAnimationTimer = 1;
  static constexpr int kFirstAnimationDelayMs = 500;
  static constexpr std::int32_t kEventClose = 8;

  AppPermissionWindow();
  ~AppPermissionWindow() override;

  // --- PanelWindow ---
  win::WindowHandle Create(win::WindowHandle parent, const gfx::Rect& rect, std::u16string_view name,
                           std::uint32_t style, std::uint32_t exStyle, int id, void* createParam) override;
  // Loads the images the first time, lays out and starts the loading animation.
  void OnShow() override;
  // Resets the window: no rows, an empty queue, the callbacks cleared (but recheckCallback), the
  // animation stopped and the retry links hidden.
  void OnHide() override;
  void Redraw() override;

  // --- Operations of the permission protocol ---
  // A new row for the group (status Requesting, accesses Pending) in place of any row of that group.
  void AddPermissionRow(PermissionType type);
  void SetAccessState(PermissionType type, AccessKind kind, PermissionState state, bool redraw);
  void UpdateRetryLink(PermissionType type);
  void PushPendingType(PermissionType type) { pendingTypes_.push_back(type); }
  // The first queued group, removed; -1 when the queue is empty.
  PermissionType PopPendingType();
  // The groups, in row order, whose Read access is granted.
  std::vector<PermissionType> GetReadGrantedTypes() const;
  // proceedCallback(1) once, if set.
  void FireAllGranted();
  void SetProceedCallback(std::function<void(std::int32_t)> callback) {
    proceedCallback_ = std::move(callback);
  }
  bool HasProceedCallback() const { return static_cast<bool>(proceedCallback_); }

  std::function<void(PermissionType)> requestTypeCallback;
  std::function<void()> openSettingsCallback;
  std::function<void()> recheckCallback;

  std::map<PermissionType, PermissionRow>& Rows() { return rows_; }
  const std::map<PermissionType, PermissionRow>& Rows() const { return rows_; }
  const std::deque<PermissionType>& PendingTypes() const { return pendingTypes_; }
  // True when every access of every row is granted (also without rows).
  bool AllAccessesGranted() const;

  // Geometry and controls, for the dialog's owner and tests.
  const gfx::Rect& BandRect() const { return band_; }
  gfx::Point RowsOrigin() const { return rowsOrigin_; }
  const gfx::Rect& HeaderRect() const { return headerRect_; }
  const RectF& TipRect() const { return tipRect_; }
  const RectF& DescriptionRect() const { return descriptionRect_; }
  const gfx::Rect& AppLogoRect() const { return appLogoRect_; }
  const gfx::Rect& AnimatedArea() const { return animatedArea_; }
  int AccessColumn() const { return accessColumn_; }
  win::WindowHandle SettingsLink() const { return settingsLink_.Handle(); }
  win::WindowHandle PrivacyLink() const { return privacyLink_.Handle(); }
  win::WindowHandle OkButton() const { return okButton_.Handle(); }
  // The retry link of a group (null when the group never needed one).
  win::WindowHandle RetryLink(PermissionType type) const;
  int LoadingFrame() const { return loadingFrame_; }
  GuideDialog& Guide() { return guide_.dialog; }

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  struct Images;
  struct Fonts {
    const gfx::Font* text = nullptr;    // "font:gdiplus:17:normal": tip and description
    const gfx::Font* bold = nullptr;    // "font:gdiplus:17:bold": titles and access labels
    const gfx::Font* button = nullptr;  // "font:gdiplus:18:normal": "ok"
    const gfx::Font* link = nullptr;    // "font:17:normal": links 5051 and 5052
    const gfx::Font* retry = nullptr;   // "font:17:bold": retry links
  };

  // Message handlers (AppPermissionWindow.cpp).
  win::Result OnCreate();
  void CreateOkButton();
  void CreateLink(view::LinkControl& link, int id, const std::u16string& markup, const gfx::Font* font);
  void OnTimer();
  const win::Brush* OnControlColour(const win::Message& m);
  bool OnNotify(const win::Message& m, win::Result& result);
  void OnSettingsLink();
  void OnOk();

  // Layout (AppPermissionLayout.cpp).
  void LoadImages();
  void Layout();
  int LayoutRows();
  void PlaceAccesses(PermissionRow& row, int y);
  gfx::Size IconSize(PermissionState state) const;
  int RetryTextWidth() const;
  void PlaceRetryLink(const PermissionRow& row, view::LinkControl& link);

  // Painting (AppPermissionPaint.cpp).
  void Paint();
  void PaintStill(gfx::Canvas& canvas);
  void PaintIcons(gfx::Canvas& canvas);
  // The still layer is drawn again at the next paint (a new layout, rows added or removed).
  void InvalidateStill();
  const gfx::Bitmap* ImageOf(PermissionState state) const;
  void InvalidateRowRect(const gfx::Rect& rowRect);

  std::deque<PermissionType> pendingTypes_;
  std::u16string appName_;
  std::u16string tipText_;
  std::u16string descriptionText_;
  gfx::Rect headerRect_;
  RectF tipRect_;
  RectF descriptionRect_;
  view::SwitchButton okButton_;
  std::unique_ptr<Images> images_;
  std::vector<int> loadingDelays_;
  int loadingFrame_ = 0;
  gfx::Rect animatedArea_;
  gfx::Rect appLogoRect_;
  std::u16string settingsTemplate_;
  view::LinkControl settingsLink_;
  std::u16string privacyTemplate_;
  std::u16string privacyAddress_;
  view::LinkControl privacyLink_;
  std::function<void(std::int32_t)> proceedCallback_;
  gfx::Rect band_;
  std::map<PermissionType, PermissionRow> rows_;
  std::u16string accessLabels_[3];
  std::u16string retryTemplate_;
  std::map<PermissionType, std::shared_ptr<view::LinkControl>> retryLinks_;
  int nextLinkId_ = kFirstRetryLinkId;
  gfx::Point rowsOrigin_;
  int accessColumn_ = 0;
  Fonts fonts_;
  gfx::Colour buttonNormal_;
  gfx::Colour buttonPressed_;
  // The step-by-step guide the settings link opens.
  PermissionGuide guide_;
};

}  // namespace tarvel
