#pragma once

// The module's global state and its way of talking to the host.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "module/HostAbi.h"
#include "module/ImageTable.h"

namespace tarvel {

class DevicePanel;

// Set once, never cleared, but for the device panel: it ends when the host tears its window down or
// unloads the module, and a later show makes a new one.
extern ModuleContext* g_context;
extern std::int32_t registrationValue;
extern ImageTable* imageTable;
// Published and cleared on the window thread, read by host calls on any thread (the permission replies):
// an atomic, loaded once per host call.
extern std::atomic<DevicePanel*> g_devicePanel;
extern float g_dpiScale;          // 1.0 until the host answers the first show
extern std::int32_t nextEntryId;  // control id of the next device entry button

// The host calls OnHostCommand through the context's commandCallback.
extern "C" void OnHostCommand(CommandRequest* request);

// A zero-filled record naming `name`; the caller sets the fields its command uses.
CommandRequest NewRequest(const char* name);
// Hands the record to the host's bus; results are in the record when it returns. Without a context
// (before registration) nothing is sent.
void SendCommand(CommandRequest& request);
// Sends a record that carries nothing but its name.
void SendCommand(const char* name);

// The most UTF-16 units the module keeps of a text the host answers with. A name is laid out inside
// wrapped sentences (the privacy link, the guides), which costs hundreds of bytes per unit: a host that
// answered a name of millions of units would take gigabytes and seconds for one window.
inline constexpr std::size_t kLongestHostText = 1024;

// `text` cut to at most `limit` units, never between the two units of a surrogate pair.
void CutText(std::u16string& text, std::size_t limit);

// Sends a record naming `name` and takes the wide text the host answers at offset 24, which the host
// allocated for the module: copied (at most kLongestHostText units of it), then released with free.
// Empty when the host answers null.
// ("LIBTARVEL_COMMAND_GET_APP_NAME", "LIBTARVEL_COMMAND_GET_PRODUCT_ALIAS")
std::u16string RequestHostText(const char* name);

// A base length scaled by the host's DPI factor, truncated toward zero.
int Scaled(int length);

// The image the host keeps under a theme path, or null.
gfx::Bitmap* TableImage(const char* path);

}  // namespace tarvel
