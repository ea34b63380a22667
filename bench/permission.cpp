// The permission protocol's and window's costs: a phone app's reply parsed on the delivering thread,
// and the memory each reply holds while it waits in the queue for the window thread;
// a check reply applied on the window thread (rows, the dialog shown and laid out, the first request
// sent, the repaint); a tick of the loading animation, which repaints only the status column, against a
// full repaint of the window.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "module/HostAbi.h"
#include "module/ModuleTasks.h"
#include "permission/AppPermissionWindow.h"
#include "permission/PermissionDialog.h"
#include "permission/PermissionFlow.h"
#include "permission/PermissionMessages.h"
#include "support/FakeHost.h"
#include "support/HeapBytes.h"
#include "support/TestAssets.h"
#include "win/RunLoop.h"

namespace {

using tarvel::AppPermissionWindow;
using tarvel::PermissionDialog;

constexpr const char* kReply =
    R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":0,)"
    R"("WriteContact":0,"GetAccount":0,"ReadCallLog":1,"WriteCallLog":1,"ReadMessage":0,"SendMessage":0}})";

// The floor the repaints are measured against: one fill of the 1280 x 800 page and its copy.
void BM_Floor_FillAndCopy(benchmark::State& state) { tarvel::bench::FillAndCopyFloor(state); }
BENCHMARK(BM_Floor_FillAndCopy)->Unit(benchmark::kMicrosecond);

void BM_ParseReply(benchmark::State& state) {
  const std::string text = kReply;
  for (auto _ : state) {
    auto reply = tarvel::ParsePermissionReply(text.data(), static_cast<std::int64_t>(text.size()));
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMicrosecond);

// 16 000 check replies delivered while the window thread serves none of them: the heap bytes the queue
// holds per reply ("bytes_per_reply"), then the queue drained (its tasks find no dialog).
void BM_QueuedReplies(benchmark::State& state) {
  constexpr int kReplies = 16000;
  const std::string text = kReply;
  const std::u16string phone = u"R58N30ABCDE";
  const tarvel::PermissionLookup noDialog = [](const std::u16string&) -> PermissionDialog* {
    return nullptr;
  };
  double bytesPerReply = 0;
  for (auto _ : state) {
    const auto before = static_cast<double>(tarvel::test::LiveHeapBytes());
    for (int i = 0; i < kReplies; ++i) {
      tarvel::CommandRequest record{};
      record.data = const_cast<char*>(text.data());
      record.replyLength = static_cast<std::int64_t>(text.size());
      record.wideText = phone.c_str();
      tarvel::OnPermissionReply(noDialog, record);
    }
    bytesPerReply = (static_cast<double>(tarvel::test::LiveHeapBytes()) - before) / kReplies;
    tarvel::DrainModuleTasks();
  }
  state.counters["bytes_per_reply"] = bytesPerReply;
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_QueuedReplies)->Unit(benchmark::kMillisecond)->Iterations(3);

// A FakeHost with the generated theme and the permission dialog over a 1280 x 800 frame, shown with
// four rows (two being requested); made once per process.
struct Bench {
  tarvel::test::FakeHost host;
  tarvel::bench::ThemeImages images{host.Images(), {"common\\close-normal.png", "common\\close-pressed.png"}};
  tarvel::bench::WhiteFrame frame;
  PermissionDialog dialog;

  Bench() {
    tarvel::bench::UseHeadlessScreen();
    tarvel::test::UseRepositorySettings();
    tarvel::test::UseBuiltTheme();
    host.Register();
    frame.Create(nullptr, win::Rect{0, 0, tarvel::bench::kPageWidth, tarvel::bench::kPageHeight}, u"",
                 win::Style::Popup | win::Style::Visible);
    dialog.Create(frame.Handle());
    AppPermissionWindow& w = dialog.Window();
    for (tarvel::PermissionType type : {tarvel::Photo, tarvel::Contact, tarvel::CallLog, tarvel::Sms}) {
      w.AddPermissionRow(type);
      const auto state = type == tarvel::Contact || type == tarvel::Sms ? tarvel::Pending : tarvel::Granted;
      w.SetAccessState(type, tarvel::Read, state, false);
      w.SetAccessState(type, tarvel::kPermissionGroups[type].secondAccess, state, false);
    }
    w.Rows().at(tarvel::Contact).status = tarvel::Requesting;
    w.Rows().at(tarvel::Sms).status = tarvel::Requesting;
    dialog.Show();
    win::RunLoop::Get().RunUntilIdle();
  }
};

Bench& TheBench() {
  static Bench* bench = new Bench();
  return *bench;
}

// The dialog shown again: the window's OnShow lays everything out (texts measured, links moved).
void BM_ShowAndLayOut(benchmark::State& state) {
  Bench& bench = TheBench();
  for (auto _ : state) {
    bench.dialog.Window().OnShow();
    win::RunLoop::Get().RunUntilIdle();
  }
}
BENCHMARK(BM_ShowAndLayOut)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  Bench& bench = TheBench();
  tarvel::bench::RepaintEach(state, [&] { bench.dialog.Window().Invalidate(false); });
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// Timer 1 fires: the next frame of the loading image and the repaint of the status column.
void BM_LoadingTick(benchmark::State& state) {
  TheBench();
  win::RunLoop::Get().AdvanceBy(AppPermissionWindow::kFirstAnimationDelayMs);
  for (auto _ : state) win::RunLoop::Get().AdvanceBy(90);  // the generated GIF's frame delay
}
BENCHMARK(BM_LoadingTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
