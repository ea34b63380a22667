// A minimal host: loads the installed module, registers it and delivers one command it does not know.
// Prints what it saw; exits 0 only when the module registered its twenty commands, the names and order
// of the installed vocabulary.

#include <dlfcn.h>
#include <tarvel/CommandNames.h>
#include <tarvel/HostAbi.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kRegistrationValue = 0x5EED;
std::vector<std::string> registered;
int strayRecords = 0;

void HostSend(tarvel::CommandRequest* request) {
  if (request->kind == 1 && request->registrationValue == kRegistrationValue && request->name != nullptr) {
    registered.emplace_back(request->name);
  } else {
    ++strayRecords;
  }
}

}  // namespace

int main() {
  void* library = dlopen(TARVEL_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "consumer: %s\n", dlerror());
    return 1;
  }
  auto registerModule = reinterpret_cast<tarvel::RegisterModuleFunction>(dlsym(library, "RegisterModule"));
  if (registerModule == nullptr) {
    std::fprintf(stderr, "consumer: %s has no RegisterModule\n", TARVEL_MODULE);
    return 1;
  }
  tarvel::ModuleContext context{};
  context.sendCommand = &HostSend;
  context.registrationValue = kRegistrationValue;
  const std::int32_t result = registerModule(&context);

  // A command the module does not know is ignored, and sends nothing back.
  tarvel::CommandRequest unknown{};
  unknown.name = "LIBTARVEL_COMMAND_NOT_A_COMMAND";
  if (context.commandCallback != nullptr) context.commandCallback(&unknown);

  std::printf("consumer: %s returned %d, registered %zu commands, %d other records\n", TARVEL_MODULE,
              static_cast<int>(result), registered.size(), strayRecords);
  const std::vector<std::string> expected(std::begin(tarvel::command::kRegistered),
                                          std::end(tarvel::command::kRegistered));
  if (registered != expected) {
    for (std::size_t i = 0; i < registered.size() || i < expected.size(); ++i) {
      std::fprintf(stderr, "consumer: registration %zu: %s, expected %s\n", i,
                   i < registered.size() ? registered[i].c_str() : "(none)",
                   i < expected.size() ? expected[i].c_str() : "(none)");
    }
  }
  const bool ok =
      result == 0 && context.commandCallback != nullptr && registered == expected && strayRecords == 0;
  dlclose(library);
  return ok ? 0 : 1;
}
