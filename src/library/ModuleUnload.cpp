// Compiled into libtarvel.so only: unloading the module (dlclose) ends a panel that is still alive, so
// that none of its windows outlives the code that handles them and its images leave the host's table.
// The tests link the module's code statically and end their processes with the panel alive; they have
// no unloading.

#include "module/Module.h"
#include "module/PanelSeam.h"

namespace {

struct ModuleUnload {
  ModuleUnload() = default;
  ModuleUnload(const ModuleUnload&) = delete;
  ModuleUnload& operator=(const ModuleUnload&) = delete;
  ~ModuleUnload() {
    tarvel::DevicePanel* panel = tarvel::g_devicePanel;
    tarvel::g_devicePanel = nullptr;
    tarvel::DeleteDevicePanel(panel);
  }
};

const ModuleUnload g_moduleUnload;

}  // namespace
