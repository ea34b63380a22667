#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "win/Clipboard.h"
#include "win/X11Backend.h"

extern char** environ;

using namespace wintest;
namespace Msg = win::Msg;

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

pid_t Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// An Xvfb server on a free display, picked by the server itself (-displayfd).
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_ = Spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
        &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[32] = {};
    std::string number;
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
      number.append(buffer, static_cast<std::size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

int RunAndWait(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test: an Xvfb server, the X11 back end showing the screen on it, DISPLAY pointing at it for the
// tools the test runs, the real clock.
class X11BackendTest : public ::testing::Test {
 protected:
  // The installed back end; null (and the test skipped or failed) when a tool or the server is missing.
  win::X11Backend* Show(const std::vector<std::string>& tools) {
    for (const std::string& tool : tools) {
      if (!OnPath(tool)) {
        skipped_ = tool + " is not installed";
        return nullptr;
      }
    }
    server_ = std::make_unique<Xvfb>();
    if (server_->Display().empty()) return nullptr;
    win::RunLoop::Get().UseRealClock();
    auto backend = win::X11Backend::Open(server_->Display(), &error_);
    if (backend == nullptr) return nullptr;
    win::X11Backend* x11 = backend.get();
    win::Screen::Get().SetBackend(std::move(backend));
    setenv("DISPLAY", server_->Display().c_str(), 1);
    return x11;
  }
  void TearDown() override { win::Screen::Get().SetBackend(nullptr); }
  const std::string& DisplayName() const { return server_->Display(); }

  std::unique_ptr<Xvfb> server_;
  std::string skipped_, error_;
};

#define SHOW_OR_SKIP(x11, ...)                                 \
  [[maybe_unused]] win::X11Backend* x11 = Show({__VA_ARGS__}); \
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;             \
  ASSERT_NE(x11, nullptr) << "no X server or back end: " << error_

TEST_F(X11BackendTest, ShowsTheScreenAndDeliversAClickFromXdotool) {
  SHOW_OR_SKIP(x11, "Xvfb", "xdotool");

  TestWindow window;
  bool clicked = false;
  window.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id == Msg::LButtonUp) {
      clicked = true;
      return win::Handled(r, 0);
    }
    return FillOnPaint(w, m, r, gfx::Colour::FromArgb(0xFF2050C0));
  };
  CreateTopLevel(window, R(100, 100, 200, 100));
  win::RunLoop::Get().RunUntilIdle();

  // The composed screen reached the X window.
  Display* probe = XOpenDisplay(DisplayName().c_str());
  ASSERT_NE(probe, nullptr);
  XImage* image = XGetImage(probe, x11->WindowId(), 150, 130, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0x2050C0u);
  XDestroyImage(image);
  XCloseDisplay(probe);

  win::SetCursor(win::Cursor::Hand);  // shown by the X window; the shape is not read back here
  EXPECT_EQ(win::GetCursor(), win::Cursor::Hand);

  // xdotool clicks through the X server; the loop wakes on the X connection.
  ASSERT_EQ(RunAndWait({"xdotool", "mousemove", "--sync", "150", "130", "click", "1"}), 0);
  bool timedOut = false;
  win::RunLoop::Get().CallAfter(10000, [&] { timedOut = true; });  // a safety net, not a measurement
  win::RunLoop::Get().RunUntil([&] { return clicked || timedOut; });
  EXPECT_TRUE(clicked);
  ASSERT_EQ(window.Count(Msg::LButtonDown), 1);
  EXPECT_EQ(window.Received(Msg::LButtonDown)[0].MousePoint(), (gfx::Point{50, 30}));
}

// Key text decoded as the keyboard map says: "é" arrives as U+00E9, Tab as the window system's key.
TEST_F(X11BackendTest, KeysArriveWithTheirCodeAndTheirText) {
  SHOW_OR_SKIP(x11, "Xvfb", "xdotool");
  const std::string id = std::to_string(x11->WindowId());

  TestWindow window;
  CreateTopLevel(window, R(0, 0, 200, 100));
  win::SetFocus(window);
  win::RunLoop::Get().RunUntilIdle();
  // A key of the keyboard map types "é" (xdotool would map one only for the moment of its press).
  Display* probe = XOpenDisplay(DisplayName().c_str());
  ASSERT_NE(probe, nullptr);
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(probe, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(probe, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  int spare = 0;
  for (int code = maxCode; code >= minCode && spare == 0; --code) {
    bool empty = true;
    for (int k = 0; k < perCode; ++k) empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  KeySym eacute = XK_eacute;
  XChangeKeyboardMapping(probe, spare, 1, &eacute, 1);
  XSync(probe, False);
  XCloseDisplay(probe);
  win::RunLoop::Get().AdvanceBy(100);  // the back end hears of the new map

  ASSERT_EQ(RunAndWait({"xdotool", "key", "--window", id, "eacute", "Tab", "shift+a"}), 0);
  bool timedOut = false;
  win::RunLoop::Get().CallAfter(10000, [&] { timedOut = true; });  // a safety net, not a measurement
  win::RunLoop::Get().RunUntil([&] { return window.Count(Msg::KeyUp) >= 3 || timedOut; });

  std::vector<char32_t> typed;
  for (const win::Message& m : window.Received(Msg::Char)) typed.push_back(static_cast<char32_t>(m.wParam));
  EXPECT_EQ(typed, (std::vector<char32_t>{U'\u00e9', U'\t', U'A'}));
  std::vector<win::Key> keys;
  for (const win::Message& m : window.Received(Msg::KeyDown)) {
    if (m.KeyCode() != win::Key::Shift) keys.push_back(m.KeyCode());
  }
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[1], win::Key::Tab);
  EXPECT_EQ(keys[2], win::LetterKey('a'));
  EXPECT_EQ(window.Received(Msg::KeyDown).back().KeyModifiers(), win::Modifier::Shift);
}

// Runs a program to its end while the loop keeps serving (the program talks to our X window), and
// answers what it wrote on its standard output.
std::string OutputOf(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const pid_t pid = Spawn(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  bool exited = false, timedOut = false;
  win::RunLoop::Get().CallAfter(10000, [&] { timedOut = true; });  // a safety net, not a measurement
  win::RunLoop::Get().RunUntil([&] {
    if (waitpid(pid, nullptr, WNOHANG) == pid) exited = true;
    if (!exited) win::RunLoop::Get().CallAfter(5, [] {});  // look again soon
    return exited || timedOut;
  });
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::string output;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  return output;
}

// In the interactive host the copied text reaches other programs: xclip pastes it.
TEST_F(X11BackendTest, TheClipboardTextIsTheDesktopsClipboardSelection) {
  SHOW_OR_SKIP(x11, "Xvfb", "xclip");

  ASSERT_TRUE(win::OpenClipboard(nullptr));
  ASSERT_TRUE(win::EmptyClipboard());
  ASSERT_TRUE(win::SetClipboardText(u"Pixel 8 \u00e4\u4e2d, driver 2.1"));
  win::CloseClipboard();
  EXPECT_EQ(OutputOf({"xclip", "-o", "-selection", "clipboard"}), "Pixel 8 \xC3\xA4\xE4\xB8\xAD, driver 2.1");
  const std::string targets = OutputOf({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
}

}  // namespace
