#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestWindow.h"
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

TEST(X11Backend, ShowsTheScreenAndDeliversAClickFromXdotool) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  Xvfb server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report its display";

  win::RunLoop::Get().UseRealClock();
  std::string error;
  auto backend = win::X11Backend::Open(server.Display(), &error);
  ASSERT_NE(backend, nullptr) << error;
  win::X11Backend* x11 = backend.get();
  win::Screen::Get().SetBackend(std::move(backend));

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
  Display* probe = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(probe, nullptr);
  XImage* image = XGetImage(probe, x11->WindowId(), 150, 130, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0x2050C0u);
  XDestroyImage(image);
  XCloseDisplay(probe);

  win::SetCursor(win::Cursor::Hand);  // shown by the X window; the shape is not read back here
  EXPECT_EQ(win::GetCursor(), win::Cursor::Hand);

  // xdotool clicks through the X server; the loop wakes on the X connection.
  setenv("DISPLAY", server.Display().c_str(), 1);
  ASSERT_EQ(RunAndWait({"xdotool", "mousemove", "--sync", "150", "130", "click", "1"}), 0);
  bool timedOut = false;
  win::RunLoop::Get().CallAfter(10000, [&] { timedOut = true; });  // a safety net, not a measurement
  win::RunLoop::Get().RunUntil([&] { return clicked || timedOut; });
  EXPECT_TRUE(clicked);
  ASSERT_EQ(window.Count(Msg::LButtonDown), 1);
  EXPECT_EQ(window.Received(Msg::LButtonDown)[0].MousePoint(), (gfx::Point{50, 30}));

  win::Screen::Get().SetBackend(nullptr);
}

}  // namespace
