#pragma once

// Internal to the Win32 back end: <windows.h> without the macros that would rename our own functions
// (win::SendMessage, PostMessage, SetWindowText, ...). Back-end sources include this before anything
// else and call the wide (W) Win32 functions by their full names.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef SendMessage
#undef PostMessage
#undef SetWindowText
#undef GetWindowText
#undef DrawText
#undef CreateWindow
#undef GetMessage
#undef DispatchMessage
#undef PeekMessage
#undef IsDialogMessage
#undef LoadCursor
#undef RegisterClass
#undef GetObject
#undef CreateFont
#undef FindWindow
#undef GetClassName
#undef OPAQUE
#undef TRANSPARENT
