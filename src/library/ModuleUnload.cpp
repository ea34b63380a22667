// Compiled into libtarvel.so only: unloading the module (dlclose) ends a panel that is still alive, so
// that none of its windows outlives the code that handles them and its images leave the host's table,
// and runs the tasks it posted that are still queued.
// The tests link the module's code statically and end their processes with the panel alive; they have
// no unloading.

#include "module/Module.h"
#include "module/ModuleTasks.h"
#include "module/PanelSeam.h"

namespace {

struct ModuleUnload {
  ModuleUnload() = default;
  ModuleUnload(const ModuleUnload&) = delete;
  ModuleUnload& operator=(const ModuleUnload&) = delete;
  ~ModuleUnload() {
    tarvel::DevicePanel* panel = tarvel::g_devicePanel.exchange(nullptr);
    tarvel::DeleteDevicePanel(panel);
    // What host threads still do in the module, and the tasks it posted that have not run, end while
    // its code is still mapped (the tasks find no panel and do nothing).
    tarvel::DrainModuleTasks();
  }
};

const ModuleUnload g_moduleUnload;

}  // namespace
