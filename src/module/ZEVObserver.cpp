#include "module/ZEVObserver.h"

namespace tarvel {

void ZEVObserver::Update(void* /*data*/, std::int32_t /*event*/) {}

}  // namespace tarvel
