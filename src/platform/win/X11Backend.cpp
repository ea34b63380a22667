/*
 * Opens one X11 window the size of the composed screen, copies changed pixels into it and turns X
 * events into calls on Screen. Output runs from Present through a client-side pixel copy to the
 * server, and the same copy answers Expose events without a new composition. Input arrives when
 * the run loop finds the connection readable: ProcessEvents drains the queue, translates keys and
 * passes mouse and key events on. The clipboard is served from the same event loop, because X has
 * the owning program answer each request for the text. State holds the connection and what was
 * created on it, and its image points into its pixel vector, so the two must change together.
 */
#include "win/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <cstring>
#include <map>
#include <vector>

#include "gfx/Surface.h"
#include "gfx/Utf.h"
#include "win/RunLoop.h"
#include "win/detail/Geometry.h"

namespace win {

namespace {

// X11 key symbols to the window system's keys.
Key KeyOf(KeySym sym) {
  // Letters share one key whatever their case: XK_c is 0x63, 0x63 - 0x61 + 'A' gives 'C', and XK_C
  // gives the same. The Shift state travels in the modifiers instead.
  if (sym >= XK_a && sym <= XK_z) return static_cast<Key>(sym - XK_a + 'A');
  if (sym >= XK_A && sym <= XK_Z) return static_cast<Key>(sym - XK_A + 'A');
  if (sym >= XK_0 && sym <= XK_9) return static_cast<Key>(sym - XK_0 + '0');
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<Key>(sym - XK_KP_0 + '0');
  // Counts on Key::F1 to Key::F12 being consecutive: XK_F3 is two past XK_F1, so it becomes
  // Key::F1 + 2.
  if (sym >= XK_F1 && sym <= XK_F12) return static_cast<Key>(static_cast<unsigned>(Key::F1) + (sym - XK_F1));
  switch (sym) {
    case XK_BackSpace: return Key::Back;
    // Shift+Tab usually arrives as XK_ISO_Left_Tab, so both symbols must give Tab for backward
    // tabbing to be seen as Tab with Shift.
    case XK_Tab:
    case XK_ISO_Left_Tab: return Key::Tab;
    case XK_Return:
    case XK_KP_Enter: return Key::Return;
    case XK_Escape: return Key::Escape;
    case XK_space: return Key::Space;
    case XK_Prior:
    case XK_KP_Prior: return Key::PageUp;
    case XK_Next:
    case XK_KP_Next: return Key::PageDown;
    case XK_End:
    case XK_KP_End: return Key::End;
    case XK_Home:
    case XK_KP_Home: return Key::Home;
    case XK_Left:
    case XK_KP_Left: return Key::Left;
    case XK_Up:
    case XK_KP_Up: return Key::Up;
    case XK_Right:
    case XK_KP_Right: return Key::Right;
    case XK_Down:
    case XK_KP_Down: return Key::Down;
    case XK_Insert:
    case XK_KP_Insert: return Key::Insert;
    case XK_Delete:
    case XK_KP_Delete: return Key::Delete;
    case XK_Shift_L:
    case XK_Shift_R: return Key::Shift;
    case XK_Control_L:
    case XK_Control_R: return Key::Control;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return Key::Alt;
    default: return Key::Unknown;
  }
}

// Mod1 is taken as Alt, the usual X mapping. Other state bits, such as Caps Lock and held mouse
// buttons, are dropped.
unsigned ModifiersOf(unsigned state) {
  return ((state & ShiftMask) != 0 ? Modifier::Shift : 0) |
         ((state & ControlMask) != 0 ? Modifier::Control : 0) | ((state & Mod1Mask) != 0 ? Modifier::Alt : 0);
}

// UTF-8 from Xutf8LookupString to code points (its text is valid UTF-8).
std::u32string DecodeUtf8(const char* s, int length) {
  std::u32string out;
  for (int i = 0; i < length;) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow, and 0x3F >> extra keeps its payload bits: 0x1F
    // for one, 0x0F for two, 0x07 for three. For C3 A9, extra is 1, C3 & 1F is 3, and (3 << 6) |
    // 0x29 gives U+00E9.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? lead : (lead & (0x3F >> extra));
    // The check against length keeps a sequence cut off at the end from reading past the text. The
    // step below then ends the outer loop.
    for (int k = 1; k <= extra && i + k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += extra + 1;
  }
  return out;
}

// Without an input context: the character a key symbol stands for. Latin-1 symbols are their code
// points, Unicode symbols carry theirs; the editing keys type their control characters as on Win32.
std::u32string TextOf(KeySym sym, const char* latin1, int length) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    return std::u32string(1, static_cast<char32_t>(sym));
  // A top byte of 0x01 marks a Unicode symbol: 0x010020AC gives U+20AC, the euro sign.
  if ((sym & 0xFF000000) == 0x01000000) return std::u32string(1, static_cast<char32_t>(sym & 0x00FFFFFF));
  // Control characters (Ctrl+letter, Return, Tab, BackSpace, Escape) as XLookupString gives them.
  if (length == 1 && static_cast<unsigned char>(latin1[0]) < 0x20)
    return std::u32string(1, static_cast<char32_t>(latin1[0]));
  // Arrows and function keys type nothing, nor does Delete, whose 0x7F is not below 0x20. The key
  // event then carries no text.
  return {};
}

// The CLIPBOARD selection, while the window owns it.
struct Selection {
  Atom clipboard = 0, targets = 0, utf8String = 0;
  bool owned = false;
  std::string text;  // UTF-8
};

// Another program asks for the selection (ICCCM): the list of targets, or the text as UTF8_STRING;
// anything else is refused.
void AnswerSelectionRequest(Display* display, const Selection& selection,
                            const XSelectionRequestEvent& request) {
  // The reply starts as a refusal, with property None, and becomes a success only after the data
  // has been written to the requestor's window.
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // An obsolete client names no property: the target is the property then.
  const Atom property = request.property != None ? request.property : request.target;
  if (request.selection == selection.clipboard && selection.owned) {
    if (request.target == selection.targets) {
      // Format 32 means an array of C longs to Xlib, even where long has 64 bits. Atom is an
      // unsigned long, so the array can be passed as it is.
      const Atom offered[] = {selection.targets, selection.utf8String};
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
      reply.property = property;
    } else if (request.target == selection.utf8String) {
      // Format 8 counts bytes, so the length is the UTF-8 size, without a terminator.
      XChangeProperty(display, request.requestor, property, selection.utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(selection.text.data()),
                      static_cast<int>(selection.text.size()));
      reply.property = property;
    }
  }
  // Sent for refusals too, since the requestor waits for a SelectionNotify. With an empty event
  // mask it goes to the client that created the requestor window.
  XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

}  // namespace

struct X11Backend::State {
  // Null until Open fills it in. The destructor and the methods that draw or handle events return
  // early while it is null.
  Display* display = nullptr;
  ::Window window = 0;
  XIM inputMethod = nullptr;
  XIC inputContext = nullptr;  // decodes key text as UTF-8 (Xutf8LookupString); null: key symbols
  GC gc = nullptr;
  Atom deleteWindow = 0;
  gfx::Size size{0, 0};
  std::vector<std::uint8_t> pixels;  // a copy of the screen in the server's 32-bit layout
  // Its data pointer is the buffer of `pixels`, so it must be rebuilt whenever that vector is
  // reassigned.
  XImage* image = nullptr;
  const gfx::Surface* lastScreen = nullptr;
  // Filled on first use of each shape and freed with the backend.
  std::map<Cursor, ::Cursor> cursors;
  Selection selection;
  Time lastEventTime = CurrentTime;  // the selection is taken with the time of the user's last input
};

X11Backend::X11Backend() : state_(std::make_unique<State>()) {}

X11Backend::~X11Backend() {
  auto& s = *state_;
  if (s.display == nullptr) return;
  // Comes first: the watch's callback holds a raw pointer to this object, and the descriptor
  // number can only be read while the display is open.
  RunLoop::Get().UnwatchDescriptor(ConnectionNumber(s.display));
  // XDestroyImage frees the data it points to, which would free the vector's buffer a second time.
  if (s.image != nullptr) {
    s.image->data = nullptr;  // the pixels belong to the vector
    XDestroyImage(s.image);
  }
  for (auto& [shape, cursor] : s.cursors) XFreeCursor(s.display, cursor);
  // The input context belongs to the input method, so it goes first. Everything made on the
  // connection is released before the connection closes.
  if (s.inputContext != nullptr) XDestroyIC(s.inputContext);
  if (s.inputMethod != nullptr) XCloseIM(s.inputMethod);
  if (s.gc != nullptr) XFreeGC(s.display, s.gc);
  if (s.window != 0) XDestroyWindow(s.display, s.window);
  XCloseDisplay(s.display);
}

std::unique_ptr<X11Backend> X11Backend::Open(const std::string& displayName, std::string* error) {
  // A null name makes Xlib use the DISPLAY environment variable.
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) {
    if (error != nullptr) *error = "cannot open the X display \"" + displayName + "\"";
    return nullptr;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  // Present copies 32-bit words unconverted, which needs red in bits 16 to 23 and blue in the
  // lowest byte. No backend exists yet, so this path closes the display itself.
  if (DefaultDepth(display, screen) < 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF) {
    if (error != nullptr) *error = "the X display has no 24-bit true-colour visual";
    XCloseDisplay(display);
    return nullptr;
  }
  std::unique_ptr<X11Backend> backend(new X11Backend());
  auto& s = *backend->state_;
  // From here the backend owns the connection, and its destructor closes it.
  s.display = display;
  const gfx::Size size = Screen::Get().GetSize();
  s.window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                 static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 0,
                                 BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, s.window,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                   KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  s.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // Asks the window manager to send a ClientMessage when the user closes the window, instead of
  // cutting the connection. ProcessEvents turns that message into Quit.
  XSetWMProtocols(display, s.window, &s.deleteWindow, 1);
  s.gc = XCreateGC(display, s.window, 0, nullptr);
  s.selection.clipboard = XInternAtom(display, "CLIPBOARD", False);
  s.selection.targets = XInternAtom(display, "TARGETS", False);
  s.selection.utf8String = XInternAtom(display, "UTF8_STRING", False);
  // Xlib's own input method (no input-method server): key text in UTF-8 whatever the locale.
  XSetLocaleModifiers("@im=none");
  // A null input method or context is no failure: TranslateKey then takes the text from key
  // symbols.
  s.inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  if (s.inputMethod != nullptr) {
    s.inputContext = XCreateIC(s.inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                               XNClientWindow, s.window, XNFocusWindow, s.window, nullptr);
    if (s.inputContext != nullptr) XSetICFocus(s.inputContext);
  }
  XMapWindow(display, s.window);
  XFlush(display);
  // The stored size is still 0 x 0, so this call creates the pixel copy and the image. Until then
  // Present and Expose have nothing to draw from.
  backend->ScreenResized(size);
  X11Backend* raw = backend.get();
  // The raw pointer stays good when the unique_ptr is moved, as the object itself does not move.
  // The destructor removes the watch.
  RunLoop::Get().WatchDescriptor(ConnectionNumber(display), [raw] { raw->ProcessEvents(); });
  return backend;
}

void X11Backend::ScreenResized(gfx::Size size) {
  auto& s = *state_;
  if (s.display == nullptr || size == s.size) return;
  s.size = size;
  // The old image is released before `assign` below, which may reallocate the buffer it points to.
  if (s.image != nullptr) {
    s.image->data = nullptr;
    XDestroyImage(s.image);
  }
  // Four bytes a pixel, all zero, so black until the next Present: 800 x 600 needs 1,920,000
  // bytes. The cast comes first so that the product is not computed in int.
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

void X11Backend::Present(const gfx::Surface& screen, const std::vector<gfx::Rect>& changed) {
  auto& s = *state_;
  s.lastScreen = &screen;
  if (s.display == nullptr || s.image == nullptr) return;
  // Clipped to both sizes, because the surface and the window's copy may differ, and the row
  // copies below must stay inside both buffers.
  const Rect shown =
      Rect::FromLTRB(0, 0, std::min(s.size.width, screen.Width()), std::min(s.size.height, screen.Height()));
  // Cairo's ARGB32 words are the server's 32-bit true-colour layout; the alpha byte is ignored.
  const std::uint8_t* source = screen.Data();
  // The surface's rows may be padded, while the copy's rows are exactly width * 4 bytes. That is
  // why the copy goes row by row.
  const int sourceStride = screen.Stride();
  bool sent = false;
  for (const Rect& part : changed) {
    const Rect area = part.Intersect(shown);
    if (area.IsEmpty()) continue;
    for (int y = area.Top(); y < area.Bottom(); ++y) {
      // With a width of 800, the pixel at x 10, y 2 starts at (2 * 800 + 10) * 4 = byte 6440 of
      // the copy.
      std::memcpy(s.pixels.data() + (static_cast<std::size_t>(y) * s.size.width + area.Left()) * 4,
                  source + static_cast<std::size_t>(y) * sourceStride + area.Left() * 4,
                  static_cast<std::size_t>(area.width) * 4);
    }
    XPutImage(s.display, s.window, s.gc, s.image, area.Left(), area.Top(), area.Left(), area.Top(),
              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    // The flush waits until all parts are queued, and is skipped when each part was empty or
    // outside the window.
    sent = true;
  }
  if (sent) XFlush(s.display);
}

void X11Backend::CursorChanged(Cursor cursor) {
  auto& s = *state_;
  if (s.display == nullptr) return;
  // Each shape is created on the server once, then reused. A shape not named below gets the arrow.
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
  // Sets the older WM_NAME property. The title is also stored as _NET_WM_NAME, which is defined as
  // UTF-8 and which current window managers prefer.
  XStoreName(s.display, s.window, utf8Title.c_str());
  Atom utf8 = XInternAtom(s.display, "UTF8_STRING", False);
  Atom netName = XInternAtom(s.display, "_NET_WM_NAME", False);
  XChangeProperty(s.display, s.window, netName, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8Title.data()),
                  static_cast<int>(utf8Title.size()));
  XFlush(s.display);
}

unsigned long X11Backend::WindowId() const { return state_->window; }

bool X11Backend::OfferClipboardText(std::u16string_view text) {
  auto& s = *state_;
  if (s.display == nullptr) return false;
  // Stored before the selection is claimed, so that a request answered later finds the new text.
  s.selection.text = gfx::ToUtf8(text);
  // The server ignores a claim whose time is earlier than the selection's last change, so the time
  // of real input is used.
  XSetSelectionOwner(s.display, s.selection.clipboard, s.window, s.lastEventTime);
  // XSetSelectionOwner reports no refusal, so the server is asked who owns the selection now.
  s.selection.owned = XGetSelectionOwner(s.display, s.selection.clipboard) == s.window;
  XFlush(s.display);
  return s.selection.owned;
}

namespace {

// A key event as the window system's: its key, modifiers and typed text (decoded by the input context
// when there is one).
KeyEvent TranslateKey(XIC inputContext, XKeyEvent& xkey) {
  KeyEvent key;
  key.down = xkey.type == KeyPress;
  key.modifiers = ModifiersOf(xkey.state);
  char text[64] = {};
  KeySym sym = NoSymbol;
  // Xutf8LookupString is defined for key presses only. Releases get their symbol from
  // XLookupString below and carry no text.
  if (key.down && inputContext != nullptr) {
    Status status = 0;
    const int n = Xutf8LookupString(inputContext, &xkey, text, sizeof text - 1, &sym, &status);
    if (status == XLookupChars || status == XLookupBoth) key.text = DecodeUtf8(text, n);
    // With these statuses the call has not set a symbol, so the plain lookup supplies it. On
    // overflow no text was stored either, and TextOf is tried instead.
    if (status == XLookupChars || status == XLookupNone || status == XBufferOverflow) sym = NoSymbol;
  }
  char latin1[16] = {};
  KeySym plain = NoSymbol;
  // Also run when the input context gave text, as it supplies the fallback symbol. For Ctrl+C it
  // gives the one character 0x03, which TextOf passes on.
  const int n = XLookupString(&xkey, latin1, sizeof latin1 - 1, &plain, nullptr);
  if (sym == NoSymbol) sym = plain;
  // Xlib's input method in the "C" locale types only ASCII: the key symbol says what else it is.
  if (key.down && key.text.empty()) key.text = TextOf(sym, latin1, n);
  key.key = KeyOf(sym);
  return key;
}

}  // namespace

void X11Backend::ProcessEvents() {
  auto& s = *state_;
  if (s.display == nullptr) return;
  Screen& screen = Screen::Get();
  // Drains the whole queue: events Xlib has already read no longer make the descriptor readable,
  // so any left behind would wait for new traffic.
  while (XPending(s.display) > 0) {
    XEvent event;
    XNextEvent(s.display, &event);
    if (XFilterEvent(&event, None)) continue;  // taken by the input method (a compose sequence)
    switch (event.type) {
      case Expose:
        // The server does not promise to keep covered contents, so the exposed part is redrawn
        // from the copy that Present last updated.
        if (s.image != nullptr) {
          XPutImage(s.display, s.window, s.gc, s.image, event.xexpose.x, event.xexpose.y, event.xexpose.x,
                    event.xexpose.y, static_cast<unsigned>(event.xexpose.width),
                    static_cast<unsigned>(event.xexpose.height));
        }
        break;
      // The X window shows the whole screen from its origin, so window coordinates are used as
      // screen coordinates.
      case MotionNotify: screen.MouseMove(Point{event.xmotion.x, event.xmotion.y}); break;
      case ButtonPress:
      case ButtonRelease: {
        // Kept for OfferClipboardText, which may run while this click is being handled.
        s.lastEventTime = event.xbutton.time;
        const Point at{event.xbutton.x, event.xbutton.y};
        // The wheel: a press of button 4 (away from the user) or 5 per notch, released at once.
        if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
          // Only the press counts. The release falls through to the break, or one notch would
          // scroll twice.
          if (event.type == ButtonPress)
            screen.MouseWheel(at, event.xbutton.button == Button4 ? kWheelDelta : -kWheelDelta);
          break;
        }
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
      case MappingNotify: XRefreshKeyboardMapping(&event.xmapping); break;  // a keymap change (xdotool)
      // Other programs get the text only while this loop runs, as each paste is a request answered
      // here.
      case SelectionRequest: AnswerSelectionRequest(s.display, s.selection, event.xselectionrequest); break;
      case SelectionClear:
        // Another program has taken the clipboard, so later requests for it are refused. The text
        // is kept but no longer offered.
        if (event.xselectionclear.selection == s.selection.clipboard) s.selection.owned = false;
        break;
      case KeyPress:
      case KeyRelease:
        s.lastEventTime = event.xkey.time;
        screen.Key(TranslateKey(s.inputContext, event.xkey));
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == s.deleteWindow) RunLoop::Get().Quit(0);
        break;
      default: break;
    }
    if (s.display == nullptr) return;
  }
  // Sends out what the handlers queued, such as selection replies, before control returns to the
  // run loop.
  XFlush(s.display);
}

}  // namespace win
