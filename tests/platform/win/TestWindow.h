#pragma once

#include <functional>
#include <vector>

#include "gfx/Canvas.h"
#include "win/Dialog.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace wintest {

// A window whose message map is a function, and which logs every message it receives.
template <class Base>
class Scripted : public Base {
 public:
  using Handler = std::function<bool(Scripted&, const win::Message&, win::Result&)>;
  Handler onMessage;
  std::vector<win::Message> log;
  std::vector<win::PaintInfo> paints;  // copies: a Paint message's info lives only while it is handled

  std::vector<win::Message> Received(win::MessageId id) const {
    std::vector<win::Message> found;
    for (const auto& m : log) {
      if (m.id == id) found.push_back(m);
    }
    return found;
  }
  int Count(win::MessageId id) const { return static_cast<int>(Received(id).size()); }

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    log.push_back(m);
    if (m.id == win::Msg::Paint) paints.push_back(*m.Paint());
    return onMessage ? onMessage(*this, m, result) : false;
  }
};

using TestWindow = Scripted<win::Window>;
using TestDialog = Scripted<win::Dialog>;

// Every test runs in its own process on the virtual clock with the headless screen.
inline void UseVirtualTime() { win::RunLoop::Get().UseVirtualClock(); }

inline win::Rect R(int x, int y, int w, int h) { return win::Rect{x, y, w, h}; }

// A top-level window filling a part of the screen, shown.
inline win::WindowHandle CreateTopLevel(TestWindow& w, const win::Rect& rect) {
  return w.Create(nullptr, rect, u"top", win::Style::Popup | win::Style::Visible | win::Style::ClipChildren);
}
inline win::WindowHandle CreateChild(TestWindow& w, win::WindowHandle parent, const win::Rect& rect, int id) {
  return w.Create(parent, rect, u"", win::Style::StandardChild | win::Style::Visible, 0, id);
}

// A paint handler that fills the client area with one colour.
inline bool FillOnPaint(TestWindow& w, const win::Message& m, win::Result& result, gfx::Colour colour) {
  if (m.id != win::Msg::Paint) return false;
  win::PaintScope paint(w);
  paint.Canvas().FillRect(paint.ClientRect(), colour);
  return win::Handled(result, 0);
}

}  // namespace wintest
