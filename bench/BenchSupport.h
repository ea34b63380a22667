#pragma once

// What the benchmark programs share: the headless page on the virtual clock, the floor every paint is
// measured against (a bare fill of a surface plus its copy to the screen), the repaint loop, a plain
// host frame, the generated theme images and the process's resident memory.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "support/HostFixture.h"
#include "support/TestAssets.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace tarvel::bench {

// The device page's size in the host's window.
inline constexpr int kPageWidth = 1280;
inline constexpr int kPageHeight = 800;
inline constexpr gfx::Size kPageSize{kPageWidth, kPageHeight};

// The virtual clock and a headless screen of the given size, before any window is made.
inline void UseHeadlessScreen(gfx::Size screen = kPageSize) {
  win::RunLoop::Get().UseVirtualClock();
  win::Screen::Get().SetSize(screen);
}

// The floor: fill a surface of the given size and copy it to a screen surface of the same size.
inline void FillAndCopyFloor(benchmark::State& state, gfx::Size size = kPageSize) {
  gfx::Surface surface(size);
  gfx::Surface screen(size);
  for (auto _ : state) {
    {
      gfx::Canvas canvas(surface);
      canvas.FillRect(gfx::Rect::FromSize(size), gfx::Colour::FromGdi(0xFFFFFF));
    }
    {
      gfx::Canvas canvas(screen);
      canvas.DrawSurface(surface, gfx::Point{0, 0}, std::nullopt, true);
    }
    benchmark::DoNotOptimize(screen.Data());
  }
}

// Each iteration: `invalidate` marks what it repaints, then the run loop paints and composes that.
template <class Invalidate>
void RepaintEach(benchmark::State& state, Invalidate invalidate) {
  for (auto _ : state) {
    invalidate();
    win::RunLoop::Get().RunUntilIdle();
  }
}

// The test support's white host frame, opaque: it fills what it paints, as the module's windows do.
class WhiteFrame : public test::WhiteFrame {
 public:
  WhiteFrame() { SetOpaque(true); }
};

// The generated theme's images of the build tree, put into a host's image table under their theme
// paths ("connect\\phone.png") and kept for the process. A path the build has not drawn gets a plain
// stand-in of four 80 ms frames, so a benchmark still runs on a partial theme.
class ThemeImages {
 public:
  ThemeImages(std::map<std::string, gfx::Bitmap*>& table, const std::vector<const char*>& paths) {
    for (const char* path : paths) {
      auto image = test::LoadBuiltThemeImage(path);
      if (!image) {
        image = std::make_unique<gfx::Bitmap>(gfx::Size{120, 120}, 4, 80);
        for (int i = 0; i < 4; ++i) gfx::Canvas(image->Frame(i)).Clear(gfx::Colour::FromArgb(0xFF3A8FD8));
      }
      table[path] = image.get();
      images_.push_back(std::move(image));
    }
  }

 private:
  std::vector<std::unique_ptr<gfx::Bitmap>> images_;
};

// The process's resident memory in MiB (/proc/self/statm).
inline double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace tarvel::bench
