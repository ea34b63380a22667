#pragma once

#include <cstdint>
#include <list>

namespace tarvel {

class ZEVObserver {
 public:
  virtual ~ZEVObserver() = default;
  // Data first, event second, as every subject calls it.
  virtual void Update(void* data, std::int32_t event);
};

// The subject side: observers in the order of attachment (the same observer may be attached twice and
// is then notified twice). Destruction notifies nobody.
class ZEVSubject {
 public:
  virtual ~ZEVSubject() = default;
  virtual void Notify(void* data, std::int32_t event);

  void Attach(ZEVObserver* observer);
  // Removes every attachment of the observer.
  void Detach(ZEVObserver* observer);

 private:
  std::list<ZEVObserver*> observers_;
};

}  // namespace tarvel
