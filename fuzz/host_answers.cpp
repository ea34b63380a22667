// libFuzzer target: the host's answers to what the module asks it. The tests' FakeHost delivers the
// records and checks the module's releases, but every answer the module reads comes from the input: the
// DPI float (null, any bits, any size), the fonts of the GDI and GDI+ keys (null, any pixel size, a
// family the machine lacks), the FIND_URL texts, the app name and the product alias (null, any UTF-16,
// long), the Wi-Fi dialog's title and the answer to "may the entry go".
//
// Each input is one life of the page: a new frame, "LIBTARVEL_COMMAND_SHOW_WINDOW" (a new panel, which
// asks for the DPI scale again), a short run of steps chosen by the input (bind, rename, statuses that
// change the section, a resize, the Wi-Fi dialog and its code, clicks and hovers on whatever window is
// shown, phone-app replies, a load check, time passing), then the host's teardown of the frame. Steps
// are idle tasks, so a step that opens the Wi-Fi dialog's modal loop leaves the next steps to that loop;
// the teardown ends the loops still running. After it no window of the module may remain, and nothing
// the host handed over may be left unreleased.
//
// The process's DPI scale is fixed by the first panel (TARVEL_FUZZ_SCALE, 1.5 unless set): later panels
// ask as every panel does, and the module must read, check and release the answer.
#include <fuzzer/FuzzedDataProvider.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "gfx/Bitmap.h"
#include "gfx/Utf.h"
#include "module/Commands.h"
#include "module/HostString.h"
#include "module/ImageTable.h"
#include "support/FakeHost.h"
#include "support/HandedBlocks.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace {

using tarvel::CommandRequest;
using tarvel::test::FakeHost;
using tarvel::test::HostDeviceInfo;
namespace command = tarvel::command;
namespace handed = tarvel::test::handed;

constexpr gfx::Size kScreen{1400, 900};
constexpr int kMostSteps = 16;
constexpr std::size_t kLongestText = 1 << 16;  // a repeated piece grows up to this many units

// A check of the FakeHost (an unknown command name, a release it watches) fails the run as a crash does.
class FailuresAbort : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                 result.message());
    std::abort();
  }
};

class Frame : public win::Window {
 protected:
  bool ProcessMessage(const win::Message&, win::Result&) override { return false; }
};

// The phone-app replies a step may deliver: a check with refusals opens the permission window (the app
// name, its fonts, the privacy address); the others go through the other paths of the reply.
constexpr const char* kReplies[] = {
    R"({"method":"check","result":{"ReadExternalStorage":0,"WriteExternalStorage":0,"ReadContact":0,)"
    R"("WriteContact":0,"GetAccount":0,"ReadCallLog":0,"WriteCallLog":0,"ReadMessage":0,"SendMessage":0}})",
    R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":0,)"
    R"("WriteContact":0,"GetAccount":0,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":0,"SendMessage":0}})",
    R"({"method":"request","result":{"ReadContact":1,"WriteContact":1,"GetAccount":1}})",
    R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":1,)"
    R"("WriteContact":1,"GetAccount":1,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":1,"SendMessage":1}})",
};
constexpr const char* kDeviceIds[] = {"phone-1", "phone-2", "phone-3"};
constexpr const char* kVendorKeys[] = {"04e8", "18d1", "2717", "ffff", ""};
constexpr const char* kFamilies[] = {"Liberation Sans", "DejaVu Sans", "No Such Family", ""};

// TARVEL_FUZZ_TRACE set: each step and each long answer is named on standard error (to follow what a
// finding does).
bool g_trace = false;

std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// The answers, drawn from the input of the run. An input that has run out draws zeros, and a zero
// chooses the answer a well-behaved host gives, so the end of an input is an ordinary host.
class Answers {
 public:
  explicit Answers(FakeHost& host) : host_(host) {
    // The built-in answers that allocate are null, so that what the hooks below hand over is all there is.
    host.SetDpiScale(std::nullopt);
    host.SetAppName(std::nullopt);
    host.SetProductAlias(std::nullopt);
    host.OnSend(command::kGetDpiScalePercent, [this](CommandRequest& r) { r.pointer = DpiScale(); });
    host.OnSend(command::kGetFont, [this](CommandRequest& r) { AnswerFont(r, false); });
    host.OnSend(command::kGetGdiplusFont, [this](CommandRequest& r) { AnswerFont(r, true); });
    host.OnSend(command::kFindUrl, [this](CommandRequest& r) { r.pointer = const_cast<char*>(Url()); });
    host.OnSend(command::kGetAppName, [this](CommandRequest& r) { r.wideText = HandedText("the app name"); });
    host.OnSend(command::kGetProductAlias,
                [this](CommandRequest& r) { r.wideText = HandedText("the product alias"); });
    host.OnSend(command::kPressWifiButton, [this](CommandRequest& r) { r.wideText = WifiTitle(); });
    host.OnSend(command::kRemoveDevice, [this](CommandRequest& r) {
      if (host_.Sent().back().integer == 1) r.integer = RemoveAnswer();  // the question, not the news
    });
  }

  void Begin(FuzzedDataProvider& in) { in_ = &in; }
  // The texts the host owned for this life of the page go with it.
  void End() {
    in_ = nullptr;
    owned_.clear();
    ownedWide_.clear();
  }

  void SetProcessScale(float scale) { processScale_ = scale; }

 private:
  float* DpiScale() {
    if (in_ == nullptr) return handed::New<float>("the DPI answer", processScale_);
    switch (in_->ConsumeIntegralInRange(0, 3)) {
      case 0: return handed::New<float>("the DPI answer", processScale_);
      case 1: return nullptr;
      case 2:
        return handed::New<float>("the DPI answer",
                                  std::bit_cast<float>(in_->ConsumeIntegral<std::uint32_t>()));
      default: return handed::New<float>("the DPI answer", in_->ConsumeFloatingPointInRange(-1.0f, 12.0f));
    }
  }

  void AnswerFont(CommandRequest& r, bool gdiplus) {
    if (in_ == nullptr) return;  // the built-in font of the key
    switch (in_->ConsumeIntegralInRange(0, 3)) {
      case 0: return;
      case 1: r.pointer = nullptr; return;
      default: {
        const int size = in_->ConsumeIntegralInRange(-4, 400);
        const bool bold = in_->ConsumeBool();
        const char* family = kFamilies[in_->ConsumeIntegralInRange<std::size_t>(0, std::size(kFamilies) - 1)];
        r.pointer = Font(family, size, bold, gdiplus);
      }
    }
  }

  // Host fonts live as long as the host: one per family, size, weight and kind, made when first asked for.
  gfx::Font* Font(const char* family, int size, bool bold, bool gdiplus) {
    auto key = std::make_tuple(std::string(family), size, bold, gdiplus);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      const gfx::Font font(family, size, bold ? gfx::FontWeight::Bold : gfx::FontWeight::Normal);
      it = fonts_.emplace(key, std::make_unique<tarvel::test::HostFont>(font, gdiplus)).first;
    }
    return it->second->Answer();
  }

  // Any bytes, now and then repeated into a long text.
  std::string Bytes() {
    std::string piece = in_->ConsumeRandomLengthString(120);
    if (!piece.empty() && in_->ConsumeProbability<float>() < 0.1f) {
      const std::size_t times = in_->ConsumeIntegralInRange<std::size_t>(1, kLongestText / piece.size());
      std::string longer;
      longer.reserve(piece.size() * times);
      for (std::size_t i = 0; i < times; ++i) longer += piece;
      piece = std::move(longer);
    }
    return piece;
  }

  // Any UTF-16 code units (unpaired surrogates too); the first zero unit ends the text, as for the module.
  std::u16string Wide() {
    const std::string bytes = Bytes();
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return text.substr(0, text.find(u'\0'));
  }

  template <typename Text>
  static const Text& Traced(const char* what, const Text& text) {
    if (g_trace) std::fprintf(stderr, "  answer: %s of %zu units\n", what, text.size());
    return text;
  }

  const char* Url() {
    if (in_ == nullptr) return nullptr;
    switch (in_->ConsumeIntegralInRange(0, 3)) {
      case 0: return nullptr;
      case 1: return owned_.emplace_back("https://example.com/help?topic=usb").c_str();
      default: return Traced("an address", owned_.emplace_back(Bytes())).c_str();
    }
  }

  char16_t* HandedText(const char* what) {
    if (in_ == nullptr) return handed::MallocText(std::u16string(u"Tarvel Suite"), what);
    switch (in_->ConsumeIntegralInRange(0, 3)) {
      case 0: return handed::MallocText(std::u16string(u"Tarvel Suite"), what);
      case 1: return nullptr;
      default: return handed::MallocText(Traced(what, Wide()), what);
    }
  }

  const char16_t* WifiTitle() {
    if (in_ == nullptr) return u"Connect via Wi-Fi";
    switch (in_->ConsumeIntegralInRange(0, 2)) {
      case 0: return u"Connect via Wi-Fi";
      case 1: return nullptr;
      default: return Traced("the Wi-Fi title", ownedWide_.emplace_back(Wide())).c_str();
    }
  }

  std::int64_t RemoveAnswer() {
    if (in_ == nullptr) return 0;
    switch (in_->ConsumeIntegralInRange(0, 2)) {
      case 0: return 0;  // the entry may go
      case 1: return 1;  // the host keeps it
      default: return in_->ConsumeIntegral<std::int64_t>();
    }
  }

  FakeHost& host_;
  FuzzedDataProvider* in_ = nullptr;
  float processScale_ = 1.0f;
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<tarvel::test::HostFont>> fonts_;
  std::deque<std::string> owned_;  // deques: a text stays where it is while more are added
  std::deque<std::u16string> ownedWide_;
};

struct World {
  FakeHost host;
  Answers answers{host};
};

World* g_world = nullptr;
constexpr const char* kStepNames[] = {"bind",        "rename",
                                      "status",      "resize",
                                      "show",        "connect via Wi-Fi",
                                      "Wi-Fi code",  "Wi-Fi connected",
                                      "click",       "hover",
                                      "phone reply", "load check",
                                      "picture",     "time"};

// One life of the page, driven by one input.
class Run {
 public:
  explicit Run(FuzzedDataProvider& in) : in_(in) {}

  void Play() {
    frame_ = std::make_unique<Frame>();
    frame_->Create(nullptr, {0, 0, 1100, 700}, u"",
                   win::Style::Popup | win::Style::Visible | win::Style::ClipChildren);
    const int showCommand = in_.ConsumeIntegralInRange(0, 9) == 0 ? 0 : 5;
    host().ShowWindow(showCommand, frame_->Handle(), {0, 0, 1000, 640});
    NoteWindows();
    win::RunLoop::Get().RunUntilIdle();

    win::RunLoop& loop = win::RunLoop::Get();
    loop.PostIdleTask([this] { Step(); });
    loop.RunUntil([this] { return done_; });
    loop.RunUntilIdle();
    frame_.reset();
    // The host takes its own pictures back: the panel left the entries it replaced.
    for (auto& [name, picture] : host().Images()) {
      for (const auto& mine : pictures_) picture = picture == mine.get() ? nullptr : picture;
    }
  }

 private:
  FakeHost& host() { return g_world->host; }

  // Runs one step, the next one queued first: a step that opens a modal loop leaves the rest to it.
  void Step() {
    if (steps_ == kMostSteps || in_.remaining_bytes() == 0) {
      // The host's teardown: the frame goes with the page, ending the dialogs still running.
      if (g_trace) std::fprintf(stderr, "teardown (loop depth %d)\n", win::RunLoop::Get().NestingDepth());
      frame_->DestroyWindow();
      done_ = true;
      return;
    }
    ++steps_;
    win::RunLoop::Get().PostIdleTask([this] { Step(); });
    const int step = in_.ConsumeIntegralInRange(0, 13);
    if (g_trace)
      std::fprintf(stderr, "step %d: %s (loop depth %d)\n", steps_, kStepNames[step],
                   win::RunLoop::Get().NestingDepth());
    switch (step) {
      case 0: Bind(); break;
      case 1: Rename(); break;
      case 2: Status(); break;
      case 3:
        host().ChangeSize(in_.ConsumeIntegralInRange(-10, 1600), in_.ConsumeIntegralInRange(-10, 1000));
        break;
      case 4: host().ShowWindow(in_.ConsumeBool() ? 5 : 0); break;
      case 5: host().Deliver(command::kConnectViaWifi); break;
      case 6: host().PressWifiButton(u"192.168.1.20:5555", in_.ConsumeIntegralInRange(0, 9999)); break;
      case 7: host().Deliver(command::kWifiConnected); break;
      case 8: Click(); break;
      case 9: Hover(); break;
      case 10: Reply(); break;
      case 11: LoadCheck(); break;
      case 12: Picture(); break;
      default: {
        constexpr win::Millis kSteps[] = {16, 400, 1000, 5001};
        win::RunLoop::Get().AdvanceBy(kSteps[in_.ConsumeIntegralInRange<std::size_t>(0, 3)]);
      }
    }
    NoteWindows();
    win::RunLoop::Get().RunUntilIdle();
  }

  std::u16string DeviceId() { return Widen(kDeviceIds[in_.ConsumeIntegralInRange<std::size_t>(0, 2)]); }

  HostDeviceInfo& Device(const std::u16string& id) {
    auto& info = devices_[id];
    if (!info) {
      info = std::make_unique<HostDeviceInfo>();
      info->SetDeviceId(id).SetVendorKey(kVendorKeys[in_.ConsumeIntegralInRange<std::size_t>(0, 4)]);
      info->SetFirstName(in_.ConsumeBool() ? u"Phone " + id : u"");
      info->SetRenameName(u"Renamed " + id);
    }
    return *info;
  }

  win::WindowHandle EntryOf(const std::u16string& id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second;
  }

  void Bind() {
    const std::u16string id = DeviceId();
    host().UpdateDeviceInfo(2, Device(id), nullptr);
  }

  void Rename() {
    const std::u16string id = DeviceId();
    host().UpdateDeviceInfo(0, Device(id), EntryOf(id));
  }

  // A status of a bound device: the section it leads to, the status text, sizes, and the texts of codes
  // 7 and 14, which the module releases.
  void Status() {
    const std::u16string id = DeviceId();
    HostDeviceInfo& info = Device(id);
    const std::u16string text = in_.ConsumeBool() ? u"Installing the driver" : u"";
    host().SwitchConnect(in_.ConsumeBool() ? 1 : 3, [&](CommandRequest& r) {
      r.statusCode = in_.ConsumeIntegralInRange(0, 26);
      r.window = EntryOf(id);
      r.data = info.Get();
      r.wideText = text.c_str();
      r.totalBytes = in_.ConsumeIntegralInRange<std::int64_t>(0, 1 << 30);
      r.doneBytes = in_.ConsumeIntegralInRange<std::int64_t>(0, r.totalBytes);
      if (r.statusCode == 7) r.text = FakeHost::HostText(std::string("C:\\drivers\\adb.inf"));
      if (r.statusCode == 14) r.pointer = FakeHost::HostText(std::u16string(u"Pixel 7"));
    });
  }

  void Reply() {
    const std::string json = kReplies[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kReplies) - 1)];
    const std::u16string id = DeviceId();
    CommandRequest r = FakeHost::NewRequest(in_.ConsumeBool() ? command::kRequestAppPermissionAccess
                                                              : command::kUpdateAppPermissionAccessStatus);
    r.wideText = id.c_str();
    r.data = const_cast<char*>(json.c_str());
    r.replyLength = static_cast<std::int64_t>(json.size());
    host().Deliver(r);
  }

  void LoadCheck() {
    const std::u16string id = DeviceId();
    CommandRequest r = FakeHost::NewRequest(command::kDoCheckTypePermissionForLoad);
    r.text = "LOAD_REPLY";
    r.wideText = id.c_str();
    r.integer = in_.ConsumeIntegralInRange(0, 14);
    host().Deliver(r);
  }

  // The host puts a picture of its own into the image table under one of the names the panel filled
  // (or takes it out): any size, now and then animated, any frame delay.
  void Picture() {
    tarvel::ImageTable& table = host().Images();
    if (table.empty()) return;
    auto entry = std::next(table.begin(), in_.ConsumeIntegralInRange<std::ptrdiff_t>(0, table.size() - 1));
    if (in_.ConsumeIntegralInRange(0, 4) == 0) {
      entry->second = nullptr;
      return;
    }
    const gfx::Size size{in_.ConsumeIntegralInRange(0, 300), in_.ConsumeIntegralInRange(0, 300)};
    auto picture = std::make_unique<gfx::Bitmap>(size, 1, in_.ConsumeIntegralInRange(0, 200));
    for (int frames = in_.ConsumeIntegralInRange(1, 3); frames > 1; --frames) {
      picture->AddFrame(in_.ConsumeIntegralInRange(0, 200));
    }
    entry->second = picture.get();
    pictures_.push_back(std::move(picture));
  }

  // Every window a user could point at, top-level windows last drawn first.
  static std::vector<win::WindowHandle> ShownWindows() {
    std::vector<win::WindowHandle> shown;
    std::vector<win::WindowHandle> pending = win::GetTopLevelWindows();
    while (!pending.empty()) {
      const win::WindowHandle window = pending.back();
      pending.pop_back();
      if (!win::IsWindowVisible(window) || (win::GetExStyle(window) & win::ExStyle::Transparent) != 0)
        continue;
      shown.push_back(window);
      for (win::WindowHandle child : win::GetChildWindows(window)) pending.push_back(child);
    }
    return shown;
  }

  // A point of a shown window: its middle, or anywhere on a grid over it (links sit inside texts).
  std::optional<gfx::Point> PointOnAWindow() {
    const std::vector<win::WindowHandle> shown = ShownWindows();
    if (shown.empty()) return std::nullopt;
    const gfx::Rect rect =
        win::GetWindowRect(shown[in_.ConsumeIntegralInRange<std::size_t>(0, shown.size() - 1)]);
    if (in_.ConsumeBool()) return gfx::Point{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const int i = in_.ConsumeIntegralInRange(0, 15);
    const int j = in_.ConsumeIntegralInRange(0, 15);
    return gfx::Point{rect.x + (2 * i + 1) * rect.width / 32, rect.y + (2 * j + 1) * rect.height / 32};
  }

  void Click() {
    const std::optional<gfx::Point> point = PointOnAWindow();
    if (!point) return;
    win::Screen::Get().MouseDown(*point);
    win::RunLoop::Get().RunUntilIdle();
    win::Screen::Get().MouseUp(*point);
  }

  void Hover() {
    const std::optional<gfx::Point> point = PointOnAWindow();
    if (!point) return;
    win::Screen::Get().MouseMove(*point);
    win::RunLoop::Get().AdvanceBy(win::kDefaultHoverTimeMs);
  }

  // The entries the module bound, by the device last bound (the module tells the device in the next
  // record, "LIBTARVEL_COMMAND_BINGING_DEVICE").
  void NoteWindows() {
    for (const auto& sent : host().Sent()) {
      if (sent.name == command::kBindingDevice && sent.wideText) entries_[*sent.wideText] = sent.window;
    }
    host().ClearSent();
  }

  FuzzedDataProvider& in_;
  std::unique_ptr<Frame> frame_;
  int steps_ = 0;
  bool done_ = false;
  std::map<std::u16string, std::unique_ptr<HostDeviceInfo>> devices_;
  std::map<std::u16string, win::WindowHandle> entries_;
  std::vector<std::unique_ptr<gfx::Bitmap>> pictures_;  // the host's, taken out of the table at the end
};

// After the teardown: no window left behind, nothing the host handed over left unreleased.
void CheckNothingLeft() {
  bool fault = false;
  for (win::WindowHandle window : win::GetTopLevelWindows()) {
    std::fprintf(stderr, "a window outlived the page's teardown: \"%s\"\n",
                 gfx::ToUtf8(win::GetWindowText(window)).c_str());
    fault = true;
  }
  for (const std::string& what : handed::Unreleased()) {
    std::fprintf(stderr, "the module did not release %s\n", what.c_str());
    fault = true;
  }
  if (fault) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testing::UnitTest::GetInstance()->listeners().Append(new FailuresAbort);
  g_trace = std::getenv("TARVEL_FUZZ_TRACE") != nullptr;
  win::RunLoop::Get().UseVirtualClock();
  win::Screen::Get().SetBackend(nullptr);
  win::Screen::Get().SetSize(kScreen);
  ZEVUserDefaults::SetSettingsFolder(TARVEL_FUZZ_SETTINGS);
  ZEVUtilityApp::SetUrlOpener(
      [](const std::string&) { return true; });  // an address the module opens goes nowhere
  g_world = new World;
  g_world->host.AcceptName("LOAD_REPLY");
  g_world->host.Register();

  // The first panel fixes the process's scale; it lives through a teardown of its own, as later ones do.
  const char* scale = std::getenv("TARVEL_FUZZ_SCALE");
  g_world->answers.SetProcessScale(scale != nullptr ? std::strtof(scale, nullptr) : 1.5f);
  FuzzedDataProvider nothing(nullptr, 0);
  Run(nothing).Play();
  win::RunLoop::Get().RunUntilIdle();
  CheckNothingLeft();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  g_world->answers.Begin(in);
  Run(in).Play();
  win::RunLoop::Get().RunUntilIdle();
  g_world->answers.End();
  CheckNothingLeft();
  return 0;
}
