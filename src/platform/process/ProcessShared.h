#pragma once

// The platform's process-wide state: one instance of each per process, however many copies of this
// library the process holds.
//
// On Linux the host and the module share one libtarvel-platform.so, so a function-local static is one
// per process. On Windows tarvel.dll carries its own static copy of the platform (it needs only system
// DLLs) and a host built from these sources carries another; both copies must see one run loop, one
// window table, one screen, one set of asset folders. There each copy finds the process's directory of
// instances (src/platform/process/win32/ProcessShared.cpp): the first copy to need an instance makes it
// and publishes it there, a later copy of the same build adopts it. A copy of another build (another
// fingerprint) keeps instances of its own.
//
// Each slot names one type, and a shared object's constructor asks for no other shared object. Shared
// objects live as long as the process (no copy can know when the others are done with them).

#include <cstddef>

namespace process {

enum class Slot : unsigned {
  WindowThread,     // win::detail (ThreadAffinity)
  RunLoop,          // win::RunLoop: its clock, timers and posted queue
  WindowSystem,     // win::WindowSystem: the records beside the HWNDs of ours
  Screen,           // win::Screen: size, focus, mouse, cursor, key hook, back end
  Clipboard,        // win: the text set last, who holds the clipboard open
  FailureListener,  // win::SetContainedFailureListener
  MainQueue,        // DispatchQueue::DispatchGetMainQueue and its binding to the run loop
  Translations,     // i18n: catalogue folder, language, loaded catalogues
  App,              // ZEVUtilityApp: theme folder, URL opener
  Settings,         // ZEVUserDefaults: settings folder and stores
  Count
};

namespace detail {
using Make = void* (*)();
// Win32: the instance published for `slot`, made with `make` and published when there is none. An
// instance published with another size (a copy of another build that passed the fingerprint) is not
// adopted: this copy makes its own and says so on standard error.
void* SharedInstance(Slot slot, std::size_t size, Make make);
template <class T>
void* MakeDefault() {
  return new T();
}
}  // namespace detail

// The process's instance of `T` for `slot`. `make` builds it when this copy is the first to ask (it
// lets a class with a private constructor build itself from its own Get).
template <class T>
T& Shared(Slot slot, detail::Make make = &detail::MakeDefault<T>) {
#ifdef _WIN32
  static T* const instance = static_cast<T*>(detail::SharedInstance(slot, sizeof(T), make));
  return *instance;
#else
  (void)slot;
  (void)make;
  static T instance;
  return instance;
#endif
}

}  // namespace process
