// libFuzzer target: host command records into OnHostCommand. The panel is created once, as a host does
// at start; then each input is a run of records a host can legally build: any of the names the module
// knows (or a near miss of one), any codes and integers, and pointers aimed at well-formed host blocks
// with fuzzed contents (a DeviceInfo of fuzzed strings, a WifiCodeUpdate, a size, texts the module is
// to free, a permission reply of fuzzed length). Between records the run loop serves what the record
// started, timers included; a Wi-Fi dialog's modal loop is ended by the host's "connected".
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/Commands.h"
#include "module/HostString.h"
#include "panel/DeviceEvents.h"
#include "support/FakeHost.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace {

using tarvel::CommandRequest;
using tarvel::test::FakeHost;
using tarvel::test::HostDeviceInfo;
namespace command = tarvel::command;

class Frame : public win::Window {
 protected:
  bool ProcessMessage(const win::Message&, win::Result&) override { return false; }
};

struct World {
  Frame frame;
  FakeHost host;
  win::WindowHandle panel = nullptr;
  std::vector<win::WindowHandle> windows;  // entries and connection windows the module told about
  std::vector<win::WindowHandle> entries;  // the entry buttons, oldest first
};

World* g_world = nullptr;

std::vector<std::string> Names() {
  std::vector<std::string> names(std::begin(command::kRegistered), std::end(command::kRegistered));
  names.push_back(command::kGetFont);
  names.push_back(command::kGetAppName);
  return names;
}

std::string PickName(FuzzedDataProvider& in) {
  static const std::vector<std::string> names = Names();
  std::string name = names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: name.resize(in.ConsumeIntegralInRange<std::size_t>(0, name.size())); break;
    case 1:
      name[in.ConsumeIntegralInRange<std::size_t>(0, name.size() - 1)] = in.ConsumeIntegral<char>();
      break;
    case 2: name += in.ConsumeIntegral<char>(); break;
    case 3: name = in.ConsumeRandomLengthString(80); break;
    default: break;  // the name as it is, most of the time
  }
  return name;  // a NUL written into it ends the name there, as in the record
}

std::u16string Wide(FuzzedDataProvider& in, std::size_t maxBytes) {
  const std::string bytes = in.ConsumeRandomLengthString(maxBytes);
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

std::u16string WideNoNul(FuzzedDataProvider& in, std::size_t maxBytes) {
  std::u16string text = Wide(in, maxBytes);
  return text.substr(0, text.find(u'\0'));
}

win::WindowHandle PickWindow(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return nullptr;
    case 1: return g_world->panel;
    case 2: {
      const auto serial = in.ConsumeIntegralInRange<std::uintptr_t>(0, 4096);
      return reinterpret_cast<win::WindowHandle>(serial);  // a stale or foreign handle
    }
    default:
      if (g_world->windows.empty()) return nullptr;
      return g_world->windows[in.ConsumeIntegralInRange<std::size_t>(0, g_world->windows.size() - 1)];
  }
}

void FillDeviceInfo(FuzzedDataProvider& in, HostDeviceInfo& info) {
  using tarvel::DeviceInfo;
  if (in.ConsumeBool()) info.SetDeviceId(Wide(in, 40));
  if (in.ConsumeBool()) info.SetVendorKey(in.ConsumeRandomLengthString(24));
  if (in.ConsumeBool()) info.SetNarrow(DeviceInfo::kSecondNarrow, in.ConsumeRandomLengthString(24));
  if (in.ConsumeBool()) info.SetFirstName(Wide(in, 80));
  if (in.ConsumeBool()) info.SetSecondName(Wide(in, 40));
  if (in.ConsumeBool()) info.SetThirdName(Wide(in, 40));
  if (in.ConsumeBool()) info.SetRenameName(Wide(in, 40));
}

// Heap copies the module is to free with free().
char* MallocNarrow(const std::string& text) {
  auto* block = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

char16_t* MallocWide(const std::u16string& text) {
  auto* block = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return block;
}

std::int64_t Code(FuzzedDataProvider& in, std::int64_t low, std::int64_t high) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(low, high) : in.ConsumeIntegral<std::int64_t>();
}

void DeliverOne(FuzzedDataProvider& in) {
  const std::string name = PickName(in);
  CommandRequest r = FakeHost::NewRequest(name.c_str());
  r.window = PickWindow(in);
  r.integer = Code(in, -1, 4);

  // Blocks the record may point to; they live until the call returns, as a host's do.
  HostDeviceInfo info;
  tarvel::HostSize size{};
  tarvel::HostRect rect{};
  std::u16string wide;
  std::string narrow;
  std::string reply;

  if (name == command::kUpdateDeviceInfo) {
    FillDeviceInfo(in, info);
    r.data = in.ConsumeProbability<float>() < 0.9f ? info.Get() : nullptr;
  } else if (name == command::kSwitchConnect) {
    r.statusCode = static_cast<std::int32_t>(Code(in, -1, 26));
    if (in.ConsumeBool()) {
      FillDeviceInfo(in, info);
      r.data = info.Get();
    }
    if (in.ConsumeBool()) {
      wide = WideNoNul(in, 80);
      r.wideText = wide.c_str();
    }
    r.totalBytes = Code(in, 0, 1 << 30);
    r.doneBytes = Code(in, 0, 1 << 30);
    // Texts the host allocates for the module to free, with the codes that carry them.
    if (r.statusCode == 7 && in.ConsumeBool()) r.text = MallocNarrow(in.ConsumeRandomLengthString(40));
    if (r.statusCode == 14 && in.ConsumeBool()) r.pointer = MallocWide(WideNoNul(in, 80));
  } else if (name == command::kPressWifiButton) {
    auto* update = new tarvel::WifiCodeUpdate{};
    update->address = tarvel::MakeHostString<char16_t>(Wide(in, 200));
    update->number = in.ConsumeIntegral<std::int32_t>();
    r.data = update;
  } else if (name == command::kChangeSize || name == command::kShowWindow) {
    size = {in.ConsumeIntegralInRange(-100, 5000), in.ConsumeIntegralInRange(-100, 5000)};
    rect = {0, 0, size.width, size.height};
    if (in.ConsumeBool()) r.pointer = name == command::kChangeSize ? static_cast<void*>(&size) : &rect;
  } else if (name == command::kRequestAppPermissionAccess ||
             name == command::kUpdateAppPermissionAccessStatus) {
    wide = WideNoNul(in, 40);
    r.wideText = wide.c_str();
    reply = in.ConsumeRandomLengthString(2000);
    r.data = reply.data();  // zero-terminated by the string; the length below may say otherwise
    r.replyLength = in.ConsumeBool() ? static_cast<std::int64_t>(reply.size()) : Code(in, -1, 4096);
  } else if (name == command::kDoCheckTypePermissionForLoad) {
    narrow = in.ConsumeRandomLengthString(60);
    r.text = narrow.c_str();
    wide = WideNoNul(in, 40);
    r.wideText = wide.c_str();
    r.integer = Code(in, 0, 14);
  }

  g_world->host.Deliver(r);
}

void RememberWindows() {
  for (const auto& sent : g_world->host.Sent()) {
    if (sent.binding) {
      g_world->windows.push_back(sent.binding->entryButton);
      g_world->windows.push_back(sent.binding->connectWindow);
      g_world->entries.push_back(sent.binding->entryButton);
    }
  }
  g_world->host.ClearSent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  win::RunLoop::Get().UseVirtualClock();
  win::Screen::Get().SetBackend(nullptr);
  win::Screen::Get().SetSize({1280, 800});
  g_world = new World;
  g_world->frame.Create(nullptr, {0, 0, 1100, 700}, u"",
                        win::Style::Popup | win::Style::Visible | win::Style::ClipChildren);
  FakeHost& host = g_world->host;
  host.SetDpiScale(1.0f);
  // A Wi-Fi dialog runs a modal loop: the host ends it, once the loop is idle, with "connected".
  host.OnSend(command::kPressWifiButton, [](CommandRequest&) {
    win::RunLoop::Get().PostIdleTask([] { g_world->host.Deliver(command::kWifiConnected); });
  });
  host.Register();
  g_world->panel = host.ShowWindow(5, g_world->frame.Handle(), {0, 0, 1000, 640});
  RememberWindows();
  win::RunLoop::Get().RunUntilIdle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  for (int records = 0; records < 12 && in.remaining_bytes() > 0; ++records) {
    DeliverOne(in);
    RememberWindows();
    // Now and then time passes: a frame of an animation, the 5 s and 10 s re-enabling timers. Long
    // advances are rare, as every animation frame on the way is painted.
    if (in.ConsumeProbability<float>() < 0.25f) {
      constexpr int kSteps[] = {16, 120, 1000, 5001, 10001};
      win::RunLoop::Get().AdvanceBy(kSteps[in.ConsumeIntegralInRange<std::size_t>(0, 4)]);
    }
    win::RunLoop::Get().RunUntilIdle();
  }
  // The user deletes the oldest entries now and then (as with their delete marks), so that the bar does
  // not grow towards its 1 001 entries and every run paints a page of the same size.
  constexpr std::size_t kMostEntries = 12;
  while (g_world->entries.size() > kMostEntries) {
    win::SendMessage(g_world->panel, tarvel::WM_REMOVE_ENTRY,
                     reinterpret_cast<win::WParam>(g_world->entries.front()), 0);
    g_world->entries.erase(g_world->entries.begin());
    win::RunLoop::Get().RunUntilIdle();
  }
  RememberWindows();
  // Entries come and go; keep the list of handles from growing without bound.
  if (g_world->windows.size() > 64)
    g_world->windows.erase(g_world->windows.begin(), g_world->windows.end() - 32);
  return 0;
}
