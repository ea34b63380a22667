// The USB-debugging guide's costs: a solution built from the shipped settings and the generated theme
// (settings read, screenshots decoded) against one served from the cache; the guide of 1280 x 800
// repainted whole against the floor; a switch clicked (selection, layout, repaint of the window).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ConnectBench.h"
#include "basic/ZEVUserDefaults.h"
#include "connect/ConnectWindow.h"
#include "connect/SolutionRequests.h"
#include "connect/UsbDebugSolutions.h"
#include "module/HostAbi.h"
#include "module/ZEVObserver.h"
#include "support/FakeHost.h"
#include "support/TestAssets.h"
#include "win/RunLoop.h"

namespace {

using tarvel::ConnectWindow;
using tarvel::UsbDebugSolutions;
using tarvel::bench::kPageHeight;
using tarvel::bench::kPageWidth;

const std::vector<const char*> kImages = {
    "connect\\connect-process-enable.png", "connect\\connect-process-disable.png",
    "connect\\debug\\back-normal.png",     "connect\\debug\\back-pressed.png",
    "connect\\debug\\advance-normal.png",  "connect\\debug\\advance-pressed.png",
};

const ZEVUserDefaults* ShippedStore() {
  static const ZEVUserDefaults* store = [] {
    tarvel::test::UseRepositorySettings();
    tarvel::test::UseBuiltTheme();
    return ZEVUserDefaults::GetUserDefaults("UsbDebug");
  }();
  return store;
}

// Answers the window's events 10 to 12 as the device panel does.
class Catalogue : public tarvel::ZEVObserver {
 public:
  void Update(void* data, std::int32_t event) override {
    if (event == ConnectWindow::kEventBrandList) {
      *static_cast<tarvel::BrandList*>(data) = solutions.GetBrandNames();
    } else if (event == ConnectWindow::kEventSolutionForVendor) {
      auto* request = static_cast<tarvel::VendorSolutionRequest*>(data);
      request->solution = solutions.GetSolutionForVendorKey(request->vendorKey);
    } else if (event == ConnectWindow::kEventSolutionByName) {
      auto* request = static_cast<tarvel::NamedSolutionRequest*>(data);
      request->solution = solutions.GetSolutionByName(request->name);
    }
  }
  UsbDebugSolutions solutions{ShippedStore()};
};

// One connection window in the Samsung guide, filling a 1280 x 800 top-level window; made once.
struct Bench {
  tarvel::test::FakeHost host;
  tarvel::bench::ThemeImages images{host.Images(), kImages};
  tarvel::bench::WhiteFrame frame;
  Catalogue catalogue;
  ConnectWindow window;
  tarvel::test::HostDeviceInfo info;

  Bench() {
    tarvel::bench::OpenConnectWindow(host, frame, window, info, &catalogue);
    tarvel::CommandRequest record = tarvel::test::FakeHost::NewRequest("LIBTARVEL_COMMAND_SWITCH_CONNECT");
    record.integer = 1;
    record.statusCode = 2;
    record.data = info.Get();
    record.window = frame.Handle();
    window.ApplyConnectionStatus(record);
    win::RunLoop::Get().RunUntilIdle();
  }
};

Bench& TheBench() {
  static Bench* bench = new Bench();
  return *bench;
}

// Each iteration builds the Samsung guide in a fresh catalogue: its settings, and six screenshots.
void BM_SolutionFirstRequest(benchmark::State& state) {
  const ZEVUserDefaults* store = ShippedStore();
  for (auto _ : state) {
    UsbDebugSolutions solutions(store);
    benchmark::DoNotOptimize(solutions.GetSolutionForVendorKey("04e8"));
  }
}
BENCHMARK(BM_SolutionFirstRequest)->Unit(benchmark::kMicrosecond);

void BM_SolutionFromTheCache(benchmark::State& state) {
  UsbDebugSolutions solutions(ShippedStore());
  solutions.GetSolutionForVendorKey("04e8");
  for (auto _ : state) benchmark::DoNotOptimize(solutions.GetSolutionForVendorKey("04e8"));
}
BENCHMARK(BM_SolutionFromTheCache)->Unit(benchmark::kNanosecond);

void BM_Floor_FillAndCopy(benchmark::State& state) { tarvel::bench::FillAndCopyFloor(state); }
BENCHMARK(BM_Floor_FillAndCopy)->Unit(benchmark::kMicrosecond);

void BM_GuideFullRepaint(benchmark::State& state) {
  Bench& bench = TheBench();
  tarvel::bench::RepaintEach(state, [&] { bench.window.Invalidate(false); });
}
BENCHMARK(BM_GuideFullRepaint)->Unit(benchmark::kMicrosecond);

// The first and second switch by turns: each click changes the selection, so the window lays out and
// repaints whole.
void BM_GuideSwitchClick(benchmark::State& state) {
  Bench& bench = TheBench();
  const int ids[2] = {ConnectWindow::kFirstGuideSwitchId, ConnectWindow::kFirstGuideSwitchId + 1};
  int next = 1;
  for (auto _ : state) {
    const win::WindowHandle target = bench.window.GetDlgItem(ids[next]);
    win::SendMessage(bench.window.Handle(), win::Msg::Command,
                     win::PackCommand(ids[next], win::Code::Clicked), reinterpret_cast<win::LParam>(target));
    win::RunLoop::Get().RunUntilIdle();
    next = 1 - next;
  }
}
BENCHMARK(BM_GuideSwitchClick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
