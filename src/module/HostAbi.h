#pragma once

// The records that the host and the module exchange. The host documents them for 32-bit pointers, by
// byte offset; every struct below declares its fields in that order with each reserved gap as a member,
// and every 64-bit field alignas(8), so a 32-bit build reproduces the documented layout exactly (the
// static_asserts at the end pin it; cmake/AbiCheck.cmake compiles this header with -m32). On 64-bit the
// same declarations give natural alignment: code uses the field names, never raw offsets.
//
// This header stands alone (only <cstdint>, <cstddef> and forward declarations) so that a host can
// include it without the module's sources.

#include <cstddef>
#include <cstdint>

namespace win {
struct HandleTag;
using WindowHandle = HandleTag*;  // the same declaration as win/WindowHandle.h
}  // namespace win

namespace gfx {
class Bitmap;
class Font;
}  // namespace gfx

// Calling convention: RegisterModule, the host's send function and the module's command callback are C
// functions with the C calling convention, cdecl (the caller removes the arguments). On 32-bit Windows,
// where a host may compile with another default (/Gz makes it stdcall), the types below say so
// explicitly; elsewhere there is only the one convention.
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define TARVEL_CDECL __cdecl
#else
#define TARVEL_CDECL
#endif

namespace tarvel {

struct CommandRequest;

// The host's send function and the module's callback share one shape: one record, handled
// synchronously. Neither return value carries meaning, so neither has one.
using CommandFunction = void(TARVEL_CDECL*)(CommandRequest* request);

struct ModuleContext;

// The library's one export, as a host finds it with dlsym(library, "RegisterModule") or, on Windows,
// GetProcAddress(module, "RegisterModule") (tarvel.dll exports that undecorated name). It returns 0.
using RegisterModuleFunction = std::int32_t(TARVEL_CDECL*)(ModuleContext* context);

// The four words the host passes to RegisterModule; owned by the host for the module's lifetime.
struct ModuleContext {
  CommandFunction sendCommand;      // 0: the host's bus
  CommandFunction commandCallback;  // 4: written by the module: where the host delivers commands
  std::int32_t registrationValue;   // 8: copied into every registration record
  // 12: the host's std::map<std::string, gfx::Bitmap*> of theme images (see ImageTable.h).
  void* imageTable;
};

// The record of every command in both directions. The sender owns it (on its stack), zero-fills it and
// sets the fields its command uses; results come back in the same record.
struct CommandRequest {
  std::uint32_t reserved0[3];             // 0
  std::int32_t kind;                      // 12: 1 in registration records, 0 otherwise
  const char* name;                       // 16: command name, ASCII
  const char* text;                       // 20: narrow (UTF-8) argument: a key, JSON text, a reply name
  const char16_t* wideText;               // 24: wide (UTF-16) argument or result
  std::uint32_t reserved28;               // 28
  alignas(8) std::int64_t integer;        // 32: show command, event code, flag, tool number; in/out answer
  void* pointer;                          // 40: pointer argument or result (rectangle, record, font, URL)
  std::uint32_t reserved44[3];            // 44
  void* data;                             // 56: data argument (DeviceInfo, WifiCodeUpdate, rectangle, ...)
  std::uint32_t reserved60;               // 60
  union {                                 // 64
    std::int32_t statusCode;              // connection status of SWITCH_CONNECT
    alignas(8) std::int64_t replyLength;  // length of a JSON reply text
  };
  win::WindowHandle window;            // 72: a window: parent, created panel, sender or DeviceKey
  std::int32_t registrationValue;      // 76: registration records only
  std::uint32_t reserved80[2];         // 80
  alignas(8) std::int64_t totalBytes;  // 88: size of a download
  alignas(8) std::int64_t doneBytes;   // 96: part of the download that is done
};

// A rectangle as the host passes it (a Win32 RECT: right and bottom exclusive).
struct HostRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

// The client size of "LIBTARVEL_COMMAND_CHANGE_SIZE".
struct HostSize {
  std::int32_t width;
  std::int32_t height;
};

// The host's 24-byte string object (the one its standard library lays out): the text lives in the
// inline buffer while the capacity fits it, otherwise in a malloc'd block that `heap` points to. The
// capacity counts characters and excludes the terminating NUL. Helpers: HostString.h.
template <typename Char>
struct HostString {
  static constexpr std::size_t kInlineCapacity = 16 / sizeof(Char) - 1;
  union {
    Char inlineBuffer[16 / sizeof(Char)];
    Char* heap;
  };
  std::uint32_t length;
  std::uint32_t capacity;

  bool IsInline() const { return capacity <= kInlineCapacity; }
};

using HostWideString = HostString<char16_t>;
using HostNarrowString = HostString<char>;

// The host's device-information record: a host-owned block of string objects of which the module reads
// the fields below, by byte offset (module/DeviceInfo.h reads them with memcpy, so the block needs no
// particular alignment).
struct DeviceInfo {
  static constexpr std::size_t kDeviceId = 0;        // wide: key of the device's binding
  static constexpr std::size_t kVendorKey = 96;      // narrow: picks a USB-debugging solution
  static constexpr std::size_t kSecondNarrow = 120;  // narrow: kept by the connection window
  static constexpr std::size_t kThirdName = 172;     // wide: display name, third choice
  static constexpr std::size_t kSecondName = 196;    // wide: display name, second choice
  static constexpr std::size_t kFirstName = 220;     // wide: display name, first choice
  static constexpr std::size_t kRenameName = 268;    // wide: name of a rename without a first choice
  static constexpr std::size_t kSize = 292;          // the least size of the block

  unsigned char bytes[kSize];
};

// "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON" from the host: allocated with new; the receiver releases the
// string and deletes the record (ReleaseWifiCodeUpdate in HostString.h).
struct WifiCodeUpdate {
  HostWideString address;
  std::int32_t number;
};

// "LIBTARVEL_COMMAND_BINGING_BUTTON": a new entry's two windows; the shape of FeatureSectionTable
// without sections.
struct BindingRecord {
  std::uint32_t reserved[4];        // 0: not set by the module (zero)
  std::uint32_t zero[74];           // 16
  win::WindowHandle entryButton;    // 312: the entry's DeviceKey
  win::WindowHandle connectWindow;  // 316
};

// One row of the feature-section table.
struct FeatureSection {
  std::int32_t id;
  std::int32_t parentId;  // 0 for a top-level section
  std::int32_t minusOne;  // always -1
  gfx::Bitmap* icon;      // null for a sub-section
  const char16_t* label;  // translated, NUL-terminated
};

// "LIBTARVEL_COMMAND_START_SCAN": the phone's feature sections for the host's left column.
struct FeatureSectionTable {
  static constexpr int kSectionCount = 13;

  std::uint32_t zero[10];                  // 0
  FeatureSection sections[kSectionCount];  // 40
  std::int32_t one;                        // 300: always 1
  std::int32_t fourteen;                   // 304: always 14
  std::uint32_t reserved308;               // 308
  win::WindowHandle deviceKey;             // 312
  win::WindowHandle window;                // 316
};

#if UINTPTR_MAX == 0xFFFFFFFFu
// The documented 32-bit layout.
static_assert(sizeof(ModuleContext) == 16);
static_assert(offsetof(ModuleContext, sendCommand) == 0);
static_assert(offsetof(ModuleContext, commandCallback) == 4);
static_assert(offsetof(ModuleContext, registrationValue) == 8);
static_assert(offsetof(ModuleContext, imageTable) == 12);

static_assert(sizeof(CommandRequest) == 104);
static_assert(offsetof(CommandRequest, kind) == 12);
static_assert(offsetof(CommandRequest, name) == 16);
static_assert(offsetof(CommandRequest, text) == 20);
static_assert(offsetof(CommandRequest, wideText) == 24);
static_assert(offsetof(CommandRequest, integer) == 32);
static_assert(offsetof(CommandRequest, pointer) == 40);
static_assert(offsetof(CommandRequest, data) == 56);
static_assert(offsetof(CommandRequest, statusCode) == 64);
static_assert(offsetof(CommandRequest, replyLength) == 64);
static_assert(offsetof(CommandRequest, window) == 72);
static_assert(offsetof(CommandRequest, registrationValue) == 76);
static_assert(offsetof(CommandRequest, totalBytes) == 88);
static_assert(offsetof(CommandRequest, doneBytes) == 96);

static_assert(sizeof(WifiCodeUpdate) == 28);
static_assert(offsetof(WifiCodeUpdate, number) == 24);

static_assert(sizeof(BindingRecord) == 320);
static_assert(offsetof(BindingRecord, zero) == 16);
static_assert(offsetof(BindingRecord, entryButton) == 312);
static_assert(offsetof(BindingRecord, connectWindow) == 316);

static_assert(sizeof(FeatureSection) == 20);
static_assert(offsetof(FeatureSection, icon) == 12);
static_assert(offsetof(FeatureSection, label) == 16);
static_assert(sizeof(FeatureSectionTable) == 320);
static_assert(offsetof(FeatureSectionTable, sections) == 40);
static_assert(offsetof(FeatureSectionTable, one) == 300);
static_assert(offsetof(FeatureSectionTable, fourteen) == 304);
static_assert(offsetof(FeatureSectionTable, deviceKey) == 312);
static_assert(offsetof(FeatureSectionTable, window) == 316);
#endif

// True on every build: the string object and the device-information offsets do not depend on pointers.
static_assert(sizeof(HostWideString) == 24 && sizeof(HostNarrowString) == 24);
static_assert(offsetof(HostWideString, length) == 16 && offsetof(HostWideString, capacity) == 20);
static_assert(DeviceInfo::kRenameName + sizeof(HostWideString) == DeviceInfo::kSize);
static_assert(sizeof(HostRect) == 16 && sizeof(HostSize) == 8);

}  // namespace tarvel
