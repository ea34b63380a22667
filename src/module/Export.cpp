// The library's one export. Everything else is compiled with hidden visibility.

#include "module/Commands.h"
#include "module/Module.h"

extern "C" __attribute__((visibility("default"))) std::int32_t RegisterModule(
    tarvel::ModuleContext* context) {
  using namespace tarvel;
  if (context == nullptr) return 0;
  try {
    g_context = context;
    imageTable = static_cast<ImageTable*>(context->imageTable);
    registrationValue = context->registrationValue;
    // Installed before the first registration: the host may call back while registering.
    context->commandCallback = &OnHostCommand;
    for (const char* name : command::kRegistered) {
      CommandRequest request = NewRequest(name);
      request.kind = 1;
      request.registrationValue = registrationValue;
      SendCommand(request);
    }
  } catch (...) {
    // Nothing may unwind into the host.
  }
  return 0;
}
