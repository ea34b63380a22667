// --interactive under Xvfb: xdotool clicks the Wi-Fi button of the page in the host's X11 window, and
// the module's "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON" shows up in the transcript.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "HostProcess.h"
#include "gfx/Bitmap.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a shell command in the background and returns its process id.
pid_t Spawn(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits up to `limit` for `ready`; true when it came.
template <typename Ready>
bool WaitFor(Ready ready, std::chrono::milliseconds limit) {
  for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    if (ready()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return ready();
}

class Background {
 public:
  explicit Background(pid_t pid) : pid_(pid) {}
  ~Background() { Stop(); }
  // Waits for the process to end by itself; true when it did within the limit.
  bool Ended(std::chrono::milliseconds limit) {
    return WaitFor(
        [this] { return pid_ <= 0 || waitpid(pid_, &status_, WNOHANG) == pid_ ? (pid_ = 0, true) : false; },
        limit);
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    waitpid(pid_, &status_, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_;
  int status_ = 0;
};

// The host in its X11 window on a private Xvfb display, with its window's id and size.
class InteractiveHost {
 public:
  bool Start() {
    work_ = TempFolder("interactive");
    const int displayNumber = 90 + static_cast<int>(getpid() % 400);
    display_ = ":" + std::to_string(displayNumber);
    xvfb_ = std::make_unique<Background>(
        Spawn("Xvfb " + display_ + " -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1"));
    if (!WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber)); }, 10s))
      return false;
    out_ = work_ / "out";
    host_ = std::make_unique<Background>(Spawn("env DISPLAY=" + display_ + " '" + HostProgram().string() +
                                               "' --interactive --out '" + out_.string() + "' >'" +
                                               (work_ / "stdout.txt").string() + "' 2>'" +
                                               (work_ / "stderr.txt").string() + "'"));
    std::smatch match;
    const std::regex ready(R"(X11 window (0x[0-9a-f]+) \((\d+) x (\d+)\))");
    std::string stdoutText;
    if (!WaitFor(
            [&] {
              stdoutText = ReadText(work_ / "stdout.txt");
              return std::regex_search(stdoutText, match, ready);
            },
            30s)) {
      return false;
    }
    window_ = match[1];
    width_ = std::stoi(match[2]);
    return WaitFor([&] { return Transcript().find("LIBTARVEL_COMMAND_SHOW_WINDOW") != std::string::npos; },
                   10s);
  }
  int Xdotool(const std::string& arguments) const {
    return std::system(("env DISPLAY=" + display_ + " xdotool " + arguments).c_str());
  }
  int Key(const std::string& key) const { return Xdotool("key --window " + window_ + " " + key); }
  int Click(gfx::Point at) const {
    return Xdotool("mousemove --window " + window_ + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                   " click 1");
  }
  // What another program reads from the clipboard.
  std::string Clipboard() const {
    std::string text;
    if (FILE* pipe =
            popen(("env DISPLAY=" + display_ + " xclip -o -selection clipboard 2>/dev/null").c_str(), "r")) {
      char buffer[256];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      pclose(pipe);
    }
    return text;
  }
  const fs::path& Out() const { return out_; }
  std::string Transcript() const { return ReadText(out_ / "transcript.jsonl"); }
  bool TranscriptHas(const std::string& text) const {
    return WaitFor([&] { return Transcript().find(text) != std::string::npos; }, 10s);
  }
  std::string Errors() const { return ReadText(work_ / "stderr.txt"); }
  const std::string& Window() const { return window_; }
  int Width() const { return width_; }
  bool Ended() { return host_->Ended(10s); }

 private:
  fs::path work_;
  fs::path out_;
  std::string display_;
  std::string window_;
  int width_ = 0;
  std::unique_ptr<Background> xvfb_;
  std::unique_ptr<Background> host_;
};

TEST(Interactive, ClickingTheWifiButtonReachesTheModule) {
  if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
  InteractiveHost host;
  ASSERT_TRUE(host.Start()) << host.Errors();
  // The Wi-Fi button sits at the right end of the device bar, under the host's 40-pixel title band.
  ASSERT_EQ(host.Xdotool("mousemove --window " + host.Window() + " " + std::to_string(host.Width() - 40) +
                         " 70 click 1"),
            0);
  EXPECT_TRUE(host.TranscriptHas(R"("from":"module","name":"LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON")"))
      << host.Transcript();
  // Q ends the dialog and the host.
  host.Key("q");
  EXPECT_TRUE(host.Ended());
}

// G answers what the module last asked the phone app, through the module's reply command.
TEST(Interactive, GGrantsWhatTheModuleAskedTheApp) {
  if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
  InteractiveHost host;
  ASSERT_TRUE(host.Start()) << host.Errors();
  host.Key("p");
  for (int status = 0; status < 7; ++status) host.Key("n");  // up to status 23: connected
  ASSERT_TRUE(
      host.TranscriptHas(R"("from":"module","name":"LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS")"))
      << host.Transcript();
  host.Key("g");
  EXPECT_TRUE(host.TranscriptHas(R"("from":"host","name":"LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS")"))
      << host.Transcript();
  EXPECT_TRUE(host.TranscriptHas(
      R"("name":"LIBTARVEL_COMMAND_DO_QUERY_TYPE_COUNT_AND_SIZE","json":"[5,6,7,4,1,2,3]")"))
      << host.Transcript();
  host.Key("q");
  EXPECT_TRUE(host.Ended());
}

// Where the page shows two buttons of the accent colour side by side, 10 pixels apart on one row (the
// Copy button left of Retry): the middle of the left one, or nothing.
std::optional<gfx::Point> CopyButtonIn(const gfx::Bitmap& shot) {
  constexpr std::uint32_t kAccent = 0xFF2B7DE9;
  std::vector<gfx::Point> middles;
  for (int y = 0; y < shot.Height(); ++y) {
    std::vector<std::pair<int, int>> runs;  // [begin, end) of the accent colour
    for (int x = 0; x < shot.Width(); ++x) {
      if (shot.PixelAt(x, y) != kAccent) continue;
      if (!runs.empty() && runs.back().second == x) {
        runs.back().second = x + 1;
      } else {
        runs.emplace_back(x, x + 1);
      }
    }
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
      const int gap = runs[i + 1].first - runs[i].second;
      if (gap >= 10 && gap <= 14 && runs[i].second - runs[i].first >= 40 &&
          runs[i + 1].second - runs[i + 1].first >= 40) {
        middles.push_back(gfx::Point{(runs[i].first + runs[i].second) / 2, y});
      }
    }
  }
  if (middles.empty()) return std::nullopt;
  return middles[middles.size() / 2];
}

// F shows the driver-failure section; its Copy button, pressed in the X11 window, puts the phone's
// details on the clipboard of the display, where another program reads them.
TEST(Interactive, CopyPutsThePhonesDetailsOnTheClipboard) {
  if (!Have("Xvfb") || !Have("xdotool") || !Have("xclip"))
    GTEST_SKIP() << "Xvfb, xdotool and xclip are needed";
  InteractiveHost host;
  ASSERT_TRUE(host.Start()) << host.Errors();
  host.Key("p");
  host.Key("f");
  ASSERT_TRUE(host.TranscriptHas(R"("phase":1,"status":14,"text":"The driver could not be installed")"))
      << host.Transcript();
  host.Key("s");
  const fs::path shot = host.Out() / "shot-01.png";
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(shot) && gfx::Bitmap::FromFile(shot.string()) != nullptr; }, 10s));
  const std::optional<gfx::Point> copy = CopyButtonIn(*gfx::Bitmap::FromFile(shot.string()));
  ASSERT_TRUE(copy.has_value()) << "no Copy and Retry buttons in " << shot;
  ASSERT_EQ(host.Click(*copy), 0);
  EXPECT_TRUE(WaitFor([&] { return host.Clipboard() == "Galaxy S21 #1, TARVEL1, vendor 04e8"; }, 10s))
      << host.Clipboard();
  host.Key("q");
  EXPECT_TRUE(host.Ended());
}

}  // namespace
}  // namespace tarvel::test
