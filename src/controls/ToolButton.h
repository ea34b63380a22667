#pragma once

#include <memory>
#include <string>

#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "win/Window.h"

namespace gfx {
class Bitmap;
class Canvas;
class Font;
}  // namespace gfx

namespace view {
class Tooltip;
}  // namespace view

namespace tarvel {

// The large owner-drawn tile that starts a tool: a framed white tile with a picture on the left and a
// bold title over a subtitle to its right; the subtitle is also the tooltip. The frame takes the hover
// colour while the mouse rests on the tile, and the content shifts down and right while it is pressed.
// A press released over the tile posts Command(id, Clicked) to the parent.
//
// The owner sets the fonts, colours and scale right after construction, then creates the window as a
// visible child with its control id (Create) and gives it its size.
class ToolButton : public win::Window {
 public:
  ToolButton(const gfx::Bitmap* picture, std::u16string title, std::u16string subtitle);
  ~ToolButton() override;

  // Creates the tile as a visible child (child, visible, clip siblings, clip children).
  win::WindowHandle Create(win::WindowHandle parent, int id, const gfx::Rect& rect = {});

  // Look, written by the owner (GDI colours 0x00BBGGRR).
  bool tracking = false;
  gfx::Colour borderColour = gfx::Colour::FromGdi(0xFFFFFF);
  gfx::Colour hoverBorderColour = gfx::Colour::FromGdi(0x97A827);
  gfx::Colour normalBorderColour = gfx::Colour::FromGdi(0xFFFFFF);
  gfx::Colour pressedFillColour = gfx::Colour::FromGdi(0xFFFFFF);
  gfx::Colour fillColour = gfx::Colour::FromGdi(0xFFFFFF);
  gfx::Point pressOffset;
  const gfx::Bitmap* picture = nullptr;
  gfx::Rect pictureRect;
  const gfx::Bitmap* badgeImage = nullptr;
  std::u16string badgeText;
  gfx::Point badgePosition;
  std::u16string title;
  gfx::Rect titleRect;
  std::u16string subtitle;
  gfx::Rect subtitleRect;
  const gfx::Font* titleFont = nullptr;
  const gfx::Font* subtitleFont = nullptr;
  const gfx::Font* badgeFont = nullptr;
  bool pressed = false;
  float scale = 1.0f;

  // The tooltip control (null before creation).
  view::Tooltip* ToolTip() const { return toolTip_.get(); }

  // The text colour of title and subtitle.
  static constexpr gfx::Colour kTextColour = gfx::Colour::FromGdi(0x674545);
  static constexpr int kHoverTimeMs = 10;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  win::Result OnCreate();
  void Layout(int width, int height);
  void Paint();
  void PaintContent(gfx::Canvas& canvas, gfx::Size size);
  void OnMouseMove(const win::Message& m);
  void OnMouseHover();
  void OnMouseLeave();
  void OnLButtonDown();
  void OnLButtonUp();

  std::unique_ptr<view::Tooltip> toolTip_;
};

}  // namespace tarvel
