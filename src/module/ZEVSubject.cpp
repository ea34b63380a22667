/*
 * Relays events synchronously to observers it does not own.
 */
#include "module/ZEVSubject.h"

namespace tarvel {

void ZEVSubject::Notify(void* data, std::int32_t event) {
  // An observer attached during this loop is reached too.
  for (ZEVObserver* observer : observers_) observer->Update(data, event);
}

void ZEVSubject::Attach(ZEVObserver* observer) { observers_.push_back(observer); }

void ZEVSubject::Detach(ZEVObserver* observer) { observers_.remove(observer); }

}  // namespace tarvel
