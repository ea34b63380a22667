#include <cstdio>
#include <mutex>

#include "gfx/gdiplus/Native.h"

namespace gfx::gdiplus {

// GDI+ is started once, lazily, by the first drawing call, which runs on a window thread and never
// under the loader lock: GdiplusStartup must not run from DllMain. It is never shut down by us: a
// module cannot know when the last GDI+ object of the host's window teardown is gone, and the few
// objects we keep for the process (converted fonts) are still valid until gdiplus.dll goes with the
// process. A host that started GDI+ itself keeps its own session: GDI+ counts the starts.
void EnsureStarted() {
  static std::once_flag once;
  std::call_once(once, [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    const Gdiplus::Status status = Gdiplus::GdiplusStartup(&token, &input, nullptr);
    if (status != Gdiplus::Ok)
      std::fprintf(stderr, "GDI+ cannot start (status %d)\n", static_cast<int>(status));
  });
}

std::wstring WideText(std::u16string_view text) {
  std::wstring wide(text.begin(), text.end());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const bool high = wide[i] >= 0xD800 && wide[i] < 0xDC00;
    const bool low = wide[i] >= 0xDC00 && wide[i] < 0xE000;
    if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      ++i;
    } else if (high || low) {
      wide[i] = 0xFFFD;
    }
  }
  return wide;
}

}  // namespace gfx::gdiplus
