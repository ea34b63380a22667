// The device page's start and its device churn, driven through the module's callback like a host:
// - the first "LIBTARVEL_COMMAND_SHOW_WINDOW" (27 theme images loaded, the bar and the first entry
//   created) with the first paint and composition of a 1280 x 800 page, measured once;
// - bind/remove cycles: a new device is bound (a new entry with its connection window) and its entry
//   removed again, with resident memory before and after 1 000 cycles;
// - a crowded bar: with 800 phones bound, the bar scrolled by one entry (an arrow's command, the
//   layout of all 800 entries and the repaint), and one more phone bound and removed.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "module/Module.h"
#include "panel/DevicePanel.h"
#include "support/FakeHost.h"
#include "support/TestAssets.h"
#include "win/RunLoop.h"
#include "win/Window.h"

namespace {

using tarvel::bench::ResidentMiB;
using tarvel::test::FakeHost;
using tarvel::test::HostDeviceInfo;

// One host and one page for the process: the module keeps its panel until it is unloaded.
struct Page {
  Page() {
    win::RunLoop::Get().UseVirtualClock();
    tarvel::test::UseBuiltTheme();
    tarvel::test::UseRepositorySettings();
    frame.Create(nullptr, win::Rect::FromSize(tarvel::bench::kPageSize), u"",
                 win::Style::Popup | win::Style::Visible);
    host.Register();
  }
  FakeHost host;
  tarvel::bench::WhiteFrame frame;
};

Page& ThePage() {
  static Page* page = new Page;  // lives with the module's panel
  return *page;
}

void FirstShowWindow(benchmark::State& state) {
  Page& page = ThePage();
  for (auto _ : state) {
    page.host.ShowWindow(5, page.frame.Handle(), tarvel::HostRect{0, 0, 1280, 800});
    page.host.ChangeSize(1280, 800);
    win::RunLoop::Get().RunUntilIdle();  // first paint and composition
  }
  state.counters["table_images"] = static_cast<double>(page.host.Images().size());
}
BENCHMARK(FirstShowWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BindRemoveCycles(benchmark::State& state) {
  Page& page = ThePage();
  if (tarvel::g_devicePanel == nullptr) {
    page.host.ShowWindow(5, page.frame.Handle(), tarvel::HostRect{0, 0, 1280, 800});
    page.host.ChangeSize(1280, 800);
  }
  tarvel::DevicePanel& panel = *tarvel::g_devicePanel;
  // One device stays bound, so each cycled entry is a second entry that goes away on removal.
  HostDeviceInfo kept;
  kept.SetDeviceId(u"kept-device").SetFirstName(u"Pixel 8");
  page.host.UpdateDeviceInfo(2, kept, nullptr);
  win::RunLoop::Get().RunUntilIdle();

  const auto cycle = [&](int n) {
    HostDeviceInfo info;
    info.SetDeviceId(u"cycled-" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)))
        .SetFirstName(u"Galaxy S24");
    page.host.UpdateDeviceInfo(2, info, nullptr);
    view::SwitchImageButton* entry = panel.Entries().back();
    win::PostMessage(panel.Handle(), tarvel::WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(entry->Handle()),
                     0);
    page.host.ClearSent();
    win::RunLoop::Get().RunUntilIdle();
  };
  for (int i = 0; i < 50; ++i) cycle(i);  // warm caches (fonts, glyphs, allocator)

  const double before = ResidentMiB();
  int n = 0;
  for (auto _ : state) cycle(n++);
  const double after = ResidentMiB();
  state.counters["rss_before_MiB"] = before;
  state.counters["rss_after_MiB"] = after;
  state.counters["rss_growth_KiB"] = (after - before) * 1024.0;
  state.counters["entries"] = static_cast<double>(panel.Entries().size());
}
BENCHMARK(BindRemoveCycles)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Runs last: it leaves the page with 800 entries.
tarvel::DevicePanel& CrowdedPanel() {
  Page& page = ThePage();
  if (tarvel::g_devicePanel == nullptr) {
    page.host.ShowWindow(5, page.frame.Handle(), tarvel::HostRect{0, 0, 1280, 800});
    page.host.ChangeSize(1280, 800);
  }
  tarvel::DevicePanel& panel = *tarvel::g_devicePanel;
  for (int i = static_cast<int>(panel.Entries().size()); i < 800; ++i) {
    const std::string digits = std::to_string(i);
    HostDeviceInfo info;
    info.SetDeviceId(u"crowd-" + std::u16string(digits.begin(), digits.end()))
        .SetFirstName(u"Redmi Note 12 Pro+");
    page.host.UpdateDeviceInfo(2, info, nullptr);
  }
  page.host.ClearSent();
  win::RunLoop::Get().RunUntilIdle();
  return panel;
}

void ScrollCrowdedBar(benchmark::State& state) {
  tarvel::DevicePanel& panel = CrowdedPanel();
  int n = 0;
  for (auto _ : state) {
    // Forward ten times, back ten times: the view stays within the row.
    const bool forward = (n++ / 10) % 2 == 0;
    const view::SwitchImageButton& arrow = forward ? panel.ScrollForwardButton() : panel.ScrollBackButton();
    win::SendMessage(panel.Handle(), win::Msg::Command,
                     win::PackCommand(win::GetDlgCtrlID(arrow.Handle()), win::Code::Clicked),
                     reinterpret_cast<win::LParam>(arrow.Handle()));
    win::RunLoop::Get().RunUntilIdle();
  }
  state.counters["entries"] = static_cast<double>(panel.Entries().size());
}
BENCHMARK(ScrollCrowdedBar)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BindRemoveOnACrowdedBar(benchmark::State& state) {
  Page& page = ThePage();
  tarvel::DevicePanel& panel = CrowdedPanel();
  for (auto _ : state) {
    HostDeviceInfo info;
    info.SetDeviceId(u"one-more").SetFirstName(u"Galaxy S24");
    page.host.UpdateDeviceInfo(2, info, nullptr);
    view::SwitchImageButton* entry = panel.Entries().back();
    win::PostMessage(panel.Handle(), tarvel::WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(entry->Handle()),
                     0);
    page.host.ClearSent();
    win::RunLoop::Get().RunUntilIdle();
  }
}
BENCHMARK(BindRemoveOnACrowdedBar)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
