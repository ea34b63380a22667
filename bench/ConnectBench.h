#pragma once

// A connection window of the page's size on a visible white frame, as the connection benchmarks use
// it: the host registered, a phone's device information, the window created hidden and then shown.

#include "BenchSupport.h"
#include "connect/ConnectWindow.h"
#include "module/ZEVObserver.h"
#include "support/FakeHost.h"

namespace tarvel::bench {

inline void OpenConnectWindow(test::FakeHost& host, WhiteFrame& frame, ConnectWindow& window,
                              test::HostDeviceInfo& info, ZEVObserver* observer = nullptr) {
  UseHeadlessScreen();
  host.Register();
  info.SetDeviceId(u"bench-device").SetVendorKey("04e8");
  frame.Create(nullptr, win::Rect{0, 0, kPageWidth, kPageHeight}, u"",
               win::Style::Popup | win::Style::Visible);
  window.SetDeviceKey(frame.Handle());
  window.CreateHidden(frame.Handle(), win::Rect{0, 0, kPageWidth, kPageHeight});
  if (observer != nullptr) window.Attach(observer);
  window.ShowWindow(true);
}

}  // namespace tarvel::bench
