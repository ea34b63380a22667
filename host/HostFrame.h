#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/Window.h"

namespace tarvel::host {

// The host's own top-level window: a title band with the application's name, the module's device
// panel below it, and (interactive only) a strip of the host's own buttons along the bottom.
class HostFrame : public win::Window {
 public:
  struct StripButton {
    std::u16string label;  // with its key, e.g. "Plug a phone (P)"
    std::function<void()> action;
  };

  HostFrame(float scale, std::u16string title);

  win::WindowHandle Create(const gfx::Size& size);
  void SetStrip(std::vector<StripButton> buttons);
  // Where the panel goes, in client coordinates.
  gfx::Rect PanelRect() const;
  int TitleHeight() const;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  void Paint();
  void OnLButtonDown(gfx::Point p);
  int StripHeight() const;
  gfx::Rect StripButtonRect(std::size_t index) const;
  int Scaled(int n) const { return static_cast<int>(n * scale_); }

  float scale_;
  std::u16string title_;
  std::vector<StripButton> strip_;
};

}  // namespace tarvel::host
