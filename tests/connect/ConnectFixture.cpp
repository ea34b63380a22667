/*
 * Prepares what the connection-window tests start from: coloured theme images, a device, a shown
 * window and status records. SetUp fills the host's image table and the device description once
 * the base fixture is up; CreateWindow then builds the window inside the fixture's frame, and
 * Status hands it a record about that device. Status uses the window directly, so CreateWindow has
 * to come first.
 */
#include "ConnectFixture.h"

#include "gfx/Canvas.h"
#include "win/RunLoop.h"

namespace tarvel::test {

TestImages::TestImages(ImageTable& table) {
  Add(table, "connect\\connect-home.png", kHomePicture, 0xFF9CC3E6);
  Add(table, "connect\\connect-process-enable.png", kStepIcon, 0xFF2E9E5B);
  Add(table, "connect\\connect-process-disable.png", kStepIcon, 0xFFBBBBBB);
  Add(table, "connect\\phone.png", kPhone, 0xFF404A5A);
  Add(table, "connect\\computer.png", kComputer, 0xFF5A6A80);
  Add(table, "connect\\connect-animation.gif", kAnimation, 0xFF3A8FD8, kAnimationFrames);
  Add(table, "connect\\downloading-driver.gif", gfx::Size{160, 160}, 0xFF3AD88F, kAnimationFrames);
  Add(table, "connect\\connect-break.png", gfx::Size{220, 40}, 0xFFD83A3A);
  Add(table, "connect\\download-failed.png", kFailurePicture, 0xFFD87A3A);
  Add(table, "connect\\deriver-verify.png", gfx::Size{420, 220}, 0xFFE0E0E0);
  Add(table, "connect\\detail-normal.png", gfx::Size{24, 24}, 0xFF888888);
  Add(table, "connect\\detail-pressed.png", gfx::Size{24, 24}, 0xFF444444);
  Add(table, "connect\\debug\\back-normal.png", gfx::Size{30, 60}, 0xFF888888);
  Add(table, "connect\\debug\\back-pressed.png", gfx::Size{30, 60}, 0xFF444444);
  Add(table, "connect\\debug\\advance-normal.png", gfx::Size{30, 60}, 0xFF888888);
  Add(table, "connect\\debug\\advance-pressed.png", gfx::Size{30, 60}, 0xFF444444);
  Add(table, "connect\\debug\\debug-sucessed.png", gfx::Size{120, 200}, 0xFF6A5ACD);
  Add(table, "connect\\debug\\allow-mtp-access.png", gfx::Size{160, 200}, 0xFFCD5A6A);
  Add(table, "super-toolkit\\backup.png", kToolPicture, 0xFF2E7DD8);
  Add(table, "super-toolkit\\restore.png", kToolPicture, 0xFFD8892E);
  for (const char* icon : {"common\\section\\section-home.png", "common\\section\\section-apps.png",
                           "common\\section\\section-contacts.png", "common\\section\\section-sms.png",
                           "common\\section\\section-music.png", "common\\section\\section-photo.png",
                           "common\\section\\section-video.png", "common\\section\\section-book.png"}) {
    Add(table, icon, gfx::Size{20, 20}, 0xFF606060);
  }
}

gfx::Bitmap* TestImages::Add(ImageTable& table, const char* path, gfx::Size size, std::uint32_t argb,
                             int frames) {
  auto bitmap = std::make_unique<gfx::Bitmap>(size, frames, kAnimationDelayMs);
  // The marker takes one frame's share of the width: at 220 pixels and 4 frames it is 55 wide and
  // starts at 0, 55, 110 and 165. With a single frame it would cover the whole image, hence the
  // check on the count.
  for (int i = 0; i < frames; ++i) {
    gfx::Canvas canvas(bitmap->Frame(i));
    canvas.Clear(gfx::Colour::FromArgb(argb));
    // A marker that moves with the frame, so frames differ.
    if (frames > 1)
      canvas.FillRect(gfx::Rect{i * size.width / frames, 0, size.width / frames, size.height},
                      gfx::Colour::FromArgb(0xFF1B3C5E));
  }
  // The table gets a plain pointer while images_ keeps ownership, so the entries are valid only as
  // long as this object lives. The pointer is taken before the move, which empties bitmap.
  gfx::Bitmap* raw = bitmap.get();
  table[path] = raw;
  images_.push_back(std::move(bitmap));
  return raw;
}

void ConnectFixture::SetUp() {
  HostFixture::SetUp();
  images = std::make_unique<TestImages>(host.Images());
  info.SetDeviceId(u"device-1").SetVendorKey("vendor-a");
}

void ConnectFixture::TearDown() {
  // The window was created in the base fixture's frame, so it goes before the base TearDown.
  window.reset();
  HostFixture::TearDown();
}

void ConnectFixture::CreateWindow(const win::Rect& rect) {
  // Cleared before the window exists, so Sent() includes the commands its creation sends.
  host.ClearSent();
  window = std::make_unique<ConnectWindow>();
  window->SetDeviceKey(deviceKey);
  window->CreateHidden(frame.Handle(), rect);
  window->LayoutControls();
  window->ShowWindow(true);
  Pump();
}

void ConnectFixture::Status(std::int32_t code, const std::function<void(CommandRequest&)>& fill) {
  CommandRequest record = FakeHost::NewRequest("LIBTARVEL_COMMAND_SWITCH_CONNECT");
  record.integer = 1;
  record.statusCode = code;
  record.data = info.Get();
  record.window = deviceKey;
  // Runs after the defaults, so a test can replace any field of the record.
  if (fill) fill(record);
  window->ApplyConnectionStatus(record);
}

}  // namespace tarvel::test
