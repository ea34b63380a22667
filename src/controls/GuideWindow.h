#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/GuideStep.h"
#include "controls/PanelWindow.h"
#include "gfx/Colour.h"
#include "gfx/Path.h"
#include "gfx/Rect.h"
#include "module/ZEVSubject.h"
#include "view/SwitchButton.h"
#include "win/Window.h"

namespace gfx {
class Canvas;
class Font;
}  // namespace gfx

namespace tarvel {

// A translated text of a guide; `withAppName` fills its "[1]" with the companion app's name.
struct GuideText {
  const char* key;
  bool withAppName;
};

// What tells one guide from the other: its description, and the caption and picture of each step.
struct GuideConfig {
  GuideText description;
  std::array<GuideText, 3> captions;
  std::array<const char16_t*, 3> pictures;  // theme paths
};

// The lengths a guide class computes at its first layout and keeps for the rest of the process.
struct GuideMetrics {
  int sideMargin = 0;     // m
  int topMargin = 0;      // t
  int bottomReserve = 0;  // b
  int captionInset = 0;   // p
  int textTop = 0;        // q
  int bandUnit = 0;       // u: a quarter of the first layout's panel height
};

// The shape both guides share: a description paragraph, and below it a rounded light panel with one
// column per step, each a caption above its picture; an "ok" button at the bottom right. The content of
// a MessageDialog (PanelWindow slots 0 and 1). "ok" runs `okCallback` once, then notifies event 8,
// which the hosting dialog answers by hiding itself.
class GuideWindow : public win::Window, public ZEVSubject, public PanelWindow {
 public:
  static constexpr int kOkButtonId = 5050;
  static constexpr std::int32_t kEventClose = 8;

  ~GuideWindow() override;

  win::WindowHandle Create(win::WindowHandle parent, const gfx::Rect& rect, std::u16string_view name,
                           std::uint32_t style, std::uint32_t exStyle, int id, void* createParam) override;
  // Loads the pictures and steps the first time, and lays the guide out every time.
  void OnShow() override;

  // Set by the owner before each showing; run once by "ok", then cleared.
  std::function<void()> okCallback;

  const std::u16string& Description() const { return description_; }
  const TextRect& DescriptionRect() const { return descriptionRect_; }
  const gfx::Rect& PanelRect() const { return panelRect_; }
  const std::vector<GuideStep>& Steps() const { return steps_; }
  const view::SwitchButton& OkButton() const { return okButton_; }

 protected:
  // `metrics` is the class's own storage of the lengths kept per process.
  GuideWindow(const GuideConfig& config, std::optional<GuideMetrics>& metrics);

  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  win::Result OnCreate();
  void CreateOkButton();
  void LoadSteps();
  std::u16string TranslateText(const GuideText& text) const;
  void GuideLayout();
  void LayOutStep(GuideStep& step, int columnLeft, int columnWidth, const GuideMetrics& m) const;
  void Paint();
  void PaintGuide(gfx::Canvas& canvas) const;
  void OnOk();

  const GuideConfig& config_;
  std::optional<GuideMetrics>& metrics_;
  bool stepsLoaded_ = false;
  view::SwitchButton okButton_;
  std::u16string description_;
  TextRect descriptionRect_;
  gfx::Path panelPath_;
  gfx::Rect panelRect_;
  std::vector<GuideStep> steps_;
  gfx::Point panelOrigin_;
  std::u16string appName_;
  const gfx::Font* stepFont_ = nullptr;
  const gfx::Font* descriptionFont_ = nullptr;
  const gfx::Font* buttonFont_ = nullptr;
};

}  // namespace tarvel
