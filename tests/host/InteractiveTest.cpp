// --interactive under Xvfb: xdotool clicks the Wi-Fi button of the page in the host's X11 window, and
// the module's "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON" shows up in the transcript.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <thread>

#include "HostProcess.h"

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

TEST(Interactive, ClickingTheWifiButtonReachesTheModule) {
  if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
  const fs::path work = TempFolder("interactive");
  const int displayNumber = 90 + static_cast<int>(getpid() % 400);
  const std::string display = ":" + std::to_string(displayNumber);
  Background xvfb(Spawn("Xvfb " + display + " -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber)); }, 10s));

  const fs::path out = work / "out";
  Background host(Spawn("env DISPLAY=" + display + " '" + HostProgram().string() + "' --interactive --out '" +
                        out.string() + "' >'" + (work / "stdout.txt").string() + "' 2>'" +
                        (work / "stderr.txt").string() + "'"));
  std::smatch match;
  const std::regex ready(R"(X11 window (0x[0-9a-f]+) \((\d+) x (\d+)\))");
  std::string stdoutText;
  ASSERT_TRUE(WaitFor(
      [&] {
        stdoutText = ReadText(work / "stdout.txt");
        return std::regex_search(stdoutText, match, ready);
      },
      30s))
      << ReadText(work / "stderr.txt");
  const std::string window = match[1];
  const int width = std::stoi(match[2]);

  // The Wi-Fi button sits at the right end of the device bar, under the host's 40-pixel title band.
  const std::string click = "env DISPLAY=" + display + " xdotool mousemove --window " + window + " " +
                            std::to_string(width - 40) + " 70 click 1";
  const std::string transcript = (out / "transcript.jsonl").string();
  const auto pressed = [&] {
    return ReadText(transcript).find(R"("from":"module","name":"LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON")") !=
           std::string::npos;
  };
  ASSERT_TRUE(WaitFor(
      [&] { return ReadText(transcript).find("LIBTARVEL_COMMAND_SHOW_WINDOW") != std::string::npos; }, 10s));
  ASSERT_EQ(std::system(click.c_str()), 0);
  EXPECT_TRUE(WaitFor(pressed, 10s)) << ReadText(transcript);

  // Q ends the dialog and the host.
  std::system(("env DISPLAY=" + display + " xdotool key --window " + window + " q").c_str());
  EXPECT_TRUE(host.Ended(10s));
}

}  // namespace
}  // namespace tarvel::test
