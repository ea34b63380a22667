// The connection window's costs: a LIBTARVEL_COMMAND_SWITCH_CONNECT record applied and the window of
// 1280 x 800 repainted and composed, against the floor (a bare fill of a surface of that size and its
// copy); an animation tick (the next GIF frame and the repaint of only its rectangle) against a full
// repaint of the window.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ConnectBench.h"
#include "connect/ConnectWindow.h"
#include "gfx/Bitmap.h"
#include "module/HostAbi.h"
#include "support/FakeHost.h"
#include "win/RunLoop.h"
#include "win/Window.h"

namespace {

using tarvel::CommandRequest;
using tarvel::ConnectWindow;
using tarvel::bench::kPageHeight;
using tarvel::bench::kPageWidth;

const std::vector<const char*> kImages = {
    "connect\\connect-home.png",
    "connect\\connect-process-enable.png",
    "connect\\connect-process-disable.png",
    "connect\\phone.png",
    "connect\\computer.png",
    "connect\\connect-animation.gif",
    "connect\\downloading-driver.gif",
    "connect\\connect-break.png",
    "connect\\download-failed.png",
    "connect\\deriver-verify.png",
    "connect\\detail-normal.png",
    "connect\\detail-pressed.png",
    "super-toolkit\\backup.png",
    "super-toolkit\\restore.png",
};

// A FakeHost with the generated theme (plain images where it is missing) and one connection window
// filling a 1280 x 800 top-level window; made once per process.
struct Bench {
  tarvel::test::FakeHost host;
  tarvel::bench::ThemeImages images{host.Images(), kImages};
  tarvel::bench::WhiteFrame frame;
  ConnectWindow window;
  tarvel::test::HostDeviceInfo info;

  Bench() {
    tarvel::bench::OpenConnectWindow(host, frame, window, info);
    win::RunLoop::Get().RunUntilIdle();
  }

  void Status(std::int32_t code, std::int64_t total = 0, std::int64_t done = 0,
              const char16_t* text = u"Connecting your device") {
    CommandRequest record = tarvel::test::FakeHost::NewRequest("LIBTARVEL_COMMAND_SWITCH_CONNECT");
    record.integer = 1;
    record.statusCode = code;
    record.wideText = text;
    record.totalBytes = total;
    record.doneBytes = done;
    record.data = info.Get();
    record.window = frame.Handle();
    window.ApplyConnectionStatus(record);
    win::RunLoop::Get().RunUntilIdle();
    host.ClearSent();
  }
};

Bench& TheBench() {
  static Bench* bench = new Bench();
  return *bench;
}

void BM_Floor_FillAndCopy(benchmark::State& state) { tarvel::bench::FillAndCopyFloor(state); }
BENCHMARK(BM_Floor_FillAndCopy)->Unit(benchmark::kMicrosecond);

// Each record changes the section (Connecting and ConnectFailed by turns), so the whole window repaints.
void BM_SwitchConnectToRepaint(benchmark::State& state) {
  Bench& bench = TheBench();
  bool failed = false;
  for (auto _ : state) {
    bench.Status(failed ? 1 : 17);
    failed = !failed;
  }
}
BENCHMARK(BM_SwitchConnectToRepaint)->Unit(benchmark::kMicrosecond);

// A status of the current section with a new status text: only the text's line repaints.
void BM_SwitchConnectSameSection(benchmark::State& state) {
  Bench& bench = TheBench();
  bench.Status(1);
  bool other = false;
  for (auto _ : state) {
    bench.Status(3, 0, 0, other ? u"Connecting your device..." : u"Connecting your device");
    other = !other;
  }
}
BENCHMARK(BM_SwitchConnectSameSection)->Unit(benchmark::kMicrosecond);

// A driver download's progress (code 9 with byte counts) while its section is shown: the record, and
// the repaint of what it changed (the status bar and the size text), with a new count each time. It
// should cost at most a quarter of the floor.
void BM_DownloadProgressSameSection(benchmark::State& state) {
  Bench& bench = TheBench();
  constexpr std::int64_t kTotal = 18 * 1024 * 1024;
  bench.Status(8, 0, 0, u"Downloading the driver");
  std::int64_t done = 0;
  for (auto _ : state) {
    done = (done + 65536) % kTotal;
    bench.Status(9, kTotal, done, u"Downloading the driver");
  }
}
BENCHMARK(BM_DownloadProgressSameSection)->Unit(benchmark::kMicrosecond);

void BM_ConnectingFullRepaint(benchmark::State& state) {
  Bench& bench = TheBench();
  bench.Status(1);
  tarvel::bench::RepaintEach(state, [&] { bench.window.Invalidate(false); });
}
BENCHMARK(BM_ConnectingFullRepaint)->Unit(benchmark::kMicrosecond);

// Timer 1 fires: the next frame, and the repaint of the animation's rectangle.
void BM_AnimationTick(benchmark::State& state) {
  Bench& bench = TheBench();
  bench.Status(1);
  gfx::Bitmap* animation = bench.host.Images().at("connect\\connect-animation.gif");
  // The timer waits the first delay, then the delay of the frame each tick moved to.
  win::RunLoop::Get().AdvanceBy(ConnectWindow::kFirstAnimationDelayMs);
  for (auto _ : state) {
    const int delay = animation->FrameDelayMs(animation->CurrentFrame());
    win::RunLoop::Get().AdvanceBy(delay > 0 ? delay : ConnectWindow::kFirstAnimationDelayMs);
  }
  state.counters["frames"] = animation->FrameCount();
}
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
