#include "basic/DesktopOpener.h"

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "gfx/Utf.h"

namespace basic {

// The shell opens the address with the browser registered for its scheme; the address is the "file"
// ShellExecuteW opens, one argument that no command interpreter parses. The shell may hand the request
// to COM objects, so the calling thread has COM for the call (or keeps what it already had).
bool OpenWithDesktop(const std::string& utf8Url) {
  const std::u16string wide = gfx::ToUtf16(utf8Url);
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(wide.c_str()),
                                         nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
  // ShellExecuteW answers a number above 32 when it started the handler.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace basic
