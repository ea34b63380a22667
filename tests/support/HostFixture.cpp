/*
 * Creates the white frame window before registering the module with the fake host, so the frame
 * already exists when the module starts, and destroys it on teardown.
 */
#include "support/HostFixture.h"

#include "gfx/Canvas.h"

namespace tarvel::test {

bool WhiteFrame::ProcessMessage(const win::Message& m, win::Result& result) {
  if (m.id != win::Msg::Paint) return false;
  win::PaintScope scope(Handle());
  scope.Canvas().Clear(gfx::Colour::FromGdi(0xFFFFFF));
  return win::Handled(result, 0);
}

void HostFixture::SetUp() {
  frame.Create(nullptr, frameRect_, u"", win::Style::Popup | win::Style::Visible | win::Style::ClipChildren);
  host.Register();
}

void HostFixture::TearDown() { frame.DestroyWindow(); }

}  // namespace tarvel::test
