/*
 * Lets a test window put its questions to a real solution catalogue: the event number alone
 * decides which type the untyped data pointer is cast to, and the answer is written into the
 * sender's own object before Update returns.
 */
#pragma once

// Answers a connection window's events 10 to 12 from a USB-debugging catalogue, as the device panel
// does.

#include "connect/ConnectWindow.h"
#include "connect/SolutionRequests.h"
#include "connect/UsbDebugSolutions.h"
#include "module/ZEVObserver.h"

namespace tarvel::test {

class CatalogueObserver : public ZEVObserver {
 public:
  explicit CatalogueObserver(const ZEVUserDefaults* store) : solutions(store) {}
  // Any other event leaves data unread, so it may be null there.
  void Update(void* data, std::int32_t event) override {
    if (event == ConnectWindow::kEventBrandList) *static_cast<BrandList*>(data) = solutions.GetBrandNames();
    if (event == ConnectWindow::kEventSolutionForVendor) {
      auto* request = static_cast<VendorSolutionRequest*>(data);
      request->solution = solutions.GetSolutionForVendorKey(request->vendorKey);
    }
    if (event == ConnectWindow::kEventSolutionByName) {
      auto* request = static_cast<NamedSolutionRequest*>(data);
      request->solution = solutions.GetSolutionByName(request->name);
    }
  }
  UsbDebugSolutions solutions;
};

}  // namespace tarvel::test
