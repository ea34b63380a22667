#include "win/X11Backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <cstring>
#include <map>
#include <vector>

#include "gfx/Surface.h"
#include "win/Geometry.h"
#include "win/RunLoop.h"

namespace win {

struct X11Backend::State {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Atom deleteWindow = 0;
  gfx::Size size{0, 0};
  std::vector<std::uint8_t> pixels;  // a copy of the screen in the server's 32-bit layout
  XImage* image = nullptr;
  const gfx::Surface* lastScreen = nullptr;
  std::map<Cursor, ::Cursor> cursors;
};

X11Backend::X11Backend() : state_(std::make_unique<State>()) {}

X11Backend::~X11Backend() {
  auto& s = *state_;
  if (s.display == nullptr) return;
  RunLoop::Get().UnwatchDescriptor(ConnectionNumber(s.display));
  if (s.image != nullptr) {
    s.image->data = nullptr;  // the pixels belong to the vector
    XDestroyImage(s.image);
  }
  for (auto& [shape, cursor] : s.cursors) XFreeCursor(s.display, cursor);
  if (s.gc != nullptr) XFreeGC(s.display, s.gc);
  if (s.window != 0) XDestroyWindow(s.display, s.window);
  XCloseDisplay(s.display);
}

std::unique_ptr<X11Backend> X11Backend::Open(const std::string& displayName, std::string* error) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) {
    if (error != nullptr) *error = "cannot open the X display \"" + displayName + "\"";
    return nullptr;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (DefaultDepth(display, screen) < 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF) {
    if (error != nullptr) *error = "the X display has no 24-bit true-colour visual";
    XCloseDisplay(display);
    return nullptr;
  }
  std::unique_ptr<X11Backend> backend(new X11Backend());
  auto& s = *backend->state_;
  s.display = display;
  const gfx::Size size = Screen::Get().GetSize();
  s.window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                 static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 0,
                                 BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, s.window,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                   KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  s.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, s.window, &s.deleteWindow, 1);
  s.gc = XCreateGC(display, s.window, 0, nullptr);
  XMapWindow(display, s.window);
  XFlush(display);
  backend->ScreenResized(size);
  X11Backend* raw = backend.get();
  RunLoop::Get().WatchDescriptor(ConnectionNumber(display), [raw] { raw->ProcessEvents(); });
  return backend;
}

void X11Backend::ScreenResized(gfx::Size size) {
  auto& s = *state_;
  if (s.display == nullptr || size == s.size) return;
  s.size = size;
  if (s.image != nullptr) {
    s.image->data = nullptr;
    XDestroyImage(s.image);
  }
  s.pixels.assign(static_cast<std::size_t>(size.width) * size.height * 4, 0);
  const int screen = DefaultScreen(s.display);
  s.image =
      XCreateImage(s.display, DefaultVisual(s.display, screen), DefaultDepth(s.display, screen), ZPixmap, 0,
                   reinterpret_cast<char*>(s.pixels.data()), static_cast<unsigned>(size.width),
                   static_cast<unsigned>(size.height), 32, size.width * 4);
  // The pixels are native-endian 32-bit words; XPutImage converts for a server of the other order.
  if (s.image != nullptr)
    s.image->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
  XResizeWindow(s.display, s.window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
}

void X11Backend::Present(const gfx::Surface& screen, const gfx::Rect& changed) {
  auto& s = *state_;
  s.lastScreen = &screen;
  if (s.display == nullptr || s.image == nullptr) return;
  const Rect area = IntersectRect(changed, MakeRect(0, 0, std::min(s.size.width, screen.Width()),
                                                    std::min(s.size.height, screen.Height())));
  if (IsEmptyRect(area)) return;
  // Cairo's ARGB32 words are the server's 32-bit true-colour layout; the alpha byte is ignored.
  const std::uint8_t* source = screen.Data();
  const int sourceStride = screen.Stride();
  for (int y = Top(area); y < Bottom(area); ++y) {
    std::memcpy(s.pixels.data() + (static_cast<std::size_t>(y) * s.size.width + Left(area)) * 4,
                source + static_cast<std::size_t>(y) * sourceStride + Left(area) * 4,
                static_cast<std::size_t>(Width(area)) * 4);
  }
  XPutImage(s.display, s.window, s.gc, s.image, Left(area), Top(area), Left(area), Top(area),
            static_cast<unsigned>(Width(area)), static_cast<unsigned>(Height(area)));
  XFlush(s.display);
}

void X11Backend::CursorChanged(Cursor cursor) {
  auto& s = *state_;
  if (s.display == nullptr) return;
  auto it = s.cursors.find(cursor);
  if (it == s.cursors.end()) {
    const unsigned shape = cursor == Cursor::Hand    ? XC_hand2
                           : cursor == Cursor::Wait  ? XC_watch
                           : cursor == Cursor::IBeam ? XC_xterm
                                                     : XC_left_ptr;
    it = s.cursors.emplace(cursor, XCreateFontCursor(s.display, shape)).first;
  }
  XDefineCursor(s.display, s.window, it->second);
  XFlush(s.display);
}

void X11Backend::SetTitle(const std::string& utf8Title) {
  auto& s = *state_;
  if (s.display == nullptr) return;
  XStoreName(s.display, s.window, utf8Title.c_str());
  Atom utf8 = XInternAtom(s.display, "UTF8_STRING", False);
  Atom netName = XInternAtom(s.display, "_NET_WM_NAME", False);
  XChangeProperty(s.display, s.window, netName, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8Title.data()),
                  static_cast<int>(utf8Title.size()));
  XFlush(s.display);
}

unsigned long X11Backend::WindowId() const { return state_->window; }

void X11Backend::ProcessEvents() {
  auto& s = *state_;
  if (s.display == nullptr) return;
  Screen& screen = Screen::Get();
  while (XPending(s.display) > 0) {
    XEvent event;
    XNextEvent(s.display, &event);
    switch (event.type) {
      case Expose:
        if (s.image != nullptr) {
          XPutImage(s.display, s.window, s.gc, s.image, event.xexpose.x, event.xexpose.y, event.xexpose.x,
                    event.xexpose.y, static_cast<unsigned>(event.xexpose.width),
                    static_cast<unsigned>(event.xexpose.height));
        }
        break;
      case MotionNotify: screen.MouseMove(Point{event.xmotion.x, event.xmotion.y}); break;
      case ButtonPress:
      case ButtonRelease: {
        const Point at{event.xbutton.x, event.xbutton.y};
        if (event.xbutton.button != Button1 && event.xbutton.button != Button3) break;
        const MouseButton button = event.xbutton.button == Button1 ? MouseButton::Left : MouseButton::Right;
        if (event.type == ButtonPress) {
          screen.MouseDown(at, button);
        } else {
          screen.MouseUp(at, button);
        }
        break;
      }
      case LeaveNotify: screen.MouseLeftScreen(); break;
      case KeyPress:
      case KeyRelease: {
        char text[16] = {};
        KeySym sym = 0;
        const int n = XLookupString(&event.xkey, text, sizeof text - 1, &sym, nullptr);
        KeyEvent key;
        key.keySym = static_cast<unsigned>(sym);
        key.down = event.type == KeyPress;
        if (n > 0) key.text.assign(text, static_cast<std::size_t>(n));
        screen.Key(key);
        break;
      }
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == s.deleteWindow) RunLoop::Get().Quit(0);
        break;
      default: break;
    }
    if (s.display == nullptr) return;
  }
  XFlush(s.display);
}

}  // namespace win
