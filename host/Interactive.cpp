#include "Interactive.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <tarvel/Commands.h>
#include "PhoneApp.h"
#include "RunOutput.h"
#include "gfx/Utf.h"
#include "win/RunLoop.h"
#include "win/Screen.h"

namespace tarvel::host {

namespace {

// The statuses "next status" walks through: detected, USB debugging, authorise, the driver's
// installation failed (with the phone's details to copy), connecting, the app, connected.
constexpr int kDriverInstallFailed = 14;
constexpr std::array<int, 7> kStatusWalk = {1, 2, 18, kDriverInstallFailed, 3, 19, 23};

class InteractiveHost {
 public:
  InteractiveHost(HostSession& session, ListedFolder& out) : session_(session), out_(out) {}

  void PlugPhone() {
    ++phones_;
    DeviceDescription description;
    description.id = u"TARVEL" + Number(phones_);
    description.vendor = phones_ % 2 == 1 ? "04e8" : "18d1";
    description.name = (phones_ % 2 == 1 ? u"Galaxy S21 #" : u"Pixel 8 #") + Number(phones_);
    current_ = description.id;
    statusIndex_ = 0;
    session_.Bus().UpdateDeviceInfo(2, session_.Device(description),
                                    session_.Bus().DeviceKeyOf(description.id));
  }

  void NextStatus() {
    SendStatus(kStatusWalk[statusIndex_ % kStatusWalk.size()]);
    ++statusIndex_;
  }

  // The driver-failure section at once, whatever the walk's place.
  void DriverFailed() { SendStatus(kDriverInstallFailed); }

  void SendStatus(int code) {
    DeviceInfoBlock* block = session_.FindDevice(current_);
    win::WindowHandle key = session_.Bus().DeviceKeyOf(current_);
    if (block == nullptr || key == nullptr) return Say("plug a phone first (P)");
    StatusStep status;
    status.code = code;
    if (code == kDriverInstallFailed) {
      // What a host puts on the clipboard for the support mail: the phone's details.
      const DeviceDescription& phone = block->Description();
      status.text = u"The driver could not be installed";
      status.copyText = phone.name + u", " + phone.id + u", vendor " + gfx::ToUtf16(phone.vendor);
    }
    session_.Bus().SwitchConnect(status, *block, key);
  }

  void WifiCode() { session_.Bus().PressWifiButton(u"192.168.1.20", 5000 + phones_); }
  void WifiConnected() { session_.Bus().SendPlain(command::kWifiConnected); }

  // The phone app grants what the module last asked it, and answers on the same command.
  void GrantPermissions() {
    if (current_.empty()) return Say("plug a phone first (P)");
    const HostBus::PermissionAsk* ask = session_.Bus().LastPermissionAsk(current_);
    if (ask == nullptr) return Say("the module has not asked this phone's app yet (connect it with N)");
    const std::optional<std::string> answer = GrantingAnswer(ask->text);
    if (!answer) return Say("cannot answer the module's request " + ask->text);
    session_.Bus().PermissionReply(ask->status, current_, *answer);
  }

  void Screenshot() {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%02d.png", ++shots_);
    const std::filesystem::path file = out_.Dir() / name;
    std::string error;
    if (!out_.Add(name, &error)) return Say(error);
    if (win::Screen::Get().WriteScreenshot(file.string())) Say("wrote " + file.string());
  }

  bool OnKey(const win::KeyEvent& key) {
    if (!key.down) return false;
    // Esc is a dialog's (it closes it) while one has the focus.
    if (key.key == win::Key::Escape && win::GetFocus() == nullptr) {
      Quit();
      return true;
    }
    switch (static_cast<int>(key.key)) {  // letters are their upper-case codes
      case 'P': Later([this] { PlugPhone(); }); return true;
      case 'N': Later([this] { NextStatus(); }); return true;
      case 'F': Later([this] { DriverFailed(); }); return true;
      case 'W': Later([this] { WifiCode(); }); return true;
      case 'C': Later([this] { WifiConnected(); }); return true;
      case 'G': Later([this] { GrantPermissions(); }); return true;
      case 'S': Later([this] { Screenshot(); }); return true;
      case 'Q': Quit(); return true;
      default: return false;
    }
  }

  std::vector<HostFrame::StripButton> Strip() {
    return {{u"Plug a phone (P)", [this] { PlugPhone(); }},
            {u"Next status (N)", [this] { NextStatus(); }},
            {u"Driver failed (F)", [this] { DriverFailed(); }},
            {u"Wi-Fi code (W)", [this] { WifiCode(); }},
            {u"Wi-Fi connected (C)", [this] { WifiConnected(); }},
            {u"Grant permissions (G)", [this] { GrantPermissions(); }},
            {u"Quit (Q)", [this] { Quit(); }}};
  }

 private:
  static std::u16string Number(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
  static void Say(const std::string& text) { std::fprintf(stderr, "tarvel-host: %s\n", text.c_str()); }
  // Host events run as tasks of the loop, never inside the key or click that asked for them: an event
  // may open a modal dialog.
  static void Later(std::function<void()> task) { win::RunLoop::Get().PostTask(std::move(task)); }
  void Quit() {
    // Open dialogs end first so that their loops return to the outermost one.
    for (win::WindowHandle w : win::GetTopLevelWindows()) {
      if (w != session_.Frame().Handle() && win::IsWindowVisible(w)) win::PostMessage(w, win::Msg::Close);
    }
    win::RunLoop::Get().PostTask([] { win::RunLoop::Get().Quit(0); });
  }

  HostSession& session_;
  ListedFolder& out_;
  std::u16string current_;
  int phones_ = 0;
  std::size_t statusIndex_ = 0;
  int shots_ = 0;
};

}  // namespace

int RunInteractive(HostSession& session, ListedFolder& out) {
  std::string error;
  const std::optional<std::string> window = ShowOnDesktop(session.Frame().Handle(), &error);
  if (!window) {
    std::fprintf(stderr, "tarvel-host: --interactive %s\n", error.c_str());
    return 1;
  }

  InteractiveHost host(session, out);
  session.Frame().SetStrip(host.Strip());
  session.LayoutPanel();
  win::Screen::Get().SetKeyHook([&host](const win::KeyEvent& key) { return host.OnKey(key); });
  std::printf("tarvel-host: interactive in %s (%d x %d)\n", window->c_str(), session.FrameSize().width,
              session.FrameSize().height);
  std::printf("tarvel-host: transcript: %s\n", (out.Dir() / "transcript.jsonl").string().c_str());
  std::fflush(stdout);
  const int code = win::RunLoop::Get().Run();
  win::Screen::Get().SetKeyHook(nullptr);
  return code;
}

}  // namespace tarvel::host
