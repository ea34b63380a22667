#pragma once

#include <cstdint>
#include <list>

#include "module/ZEVObserver.h"

namespace tarvel {

// The subject side: observers in the order of attachment (the same observer may be attached twice and
// is then notified twice). Destruction notifies nobody.
class ZEVSubject {
 public:
  virtual ~ZEVSubject() = default;
  // Calls Update(data, event) on every attached observer, in attachment order.
  virtual void Notify(void* data, std::int32_t event);

  void Attach(ZEVObserver* observer);
  // Removes every attachment of the observer.
  void Detach(ZEVObserver* observer);

 private:
  std::list<ZEVObserver*> observers_;
};

}  // namespace tarvel
