// The real libtarvel.so, loaded as a host loads it.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "module/Commands.h"
#include "module/HostAbi.h"
#include "support/FakeHost.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "win/RunLoop.h"
#include "win/Window.h"

namespace tarvel {
namespace {

std::string ModulePath() { return (test::BuildDir() / "src/libtarvel.so").string(); }

// The module is built at the test's own width: ElfW picks the ELF structures of that width (the
// symbol-info macros are the same bit operations for both).
constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// The names that the library's dynamic symbol table defines for others (global or weak, not hidden).
std::vector<std::string> ExportedSymbols(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  if (bytes.size() < sizeof(ElfW(Ehdr))) return names;
  ElfW(Ehdr) header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass)
    return names;
  auto section = [&](std::size_t index) {
    ElfW(Shdr) s;
    std::memcpy(&s, bytes.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
    return s;
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const ElfW(Shdr) dynsym = section(i);
    if (dynsym.sh_type != SHT_DYNSYM) continue;
    const ElfW(Shdr) strings = section(dynsym.sh_link);
    for (std::size_t offset = 0; offset + sizeof(ElfW(Sym)) <= dynsym.sh_size; offset += sizeof(ElfW(Sym))) {
      ElfW(Sym) symbol;
      std::memcpy(&symbol, bytes.data() + dynsym.sh_offset + offset, sizeof symbol);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      const bool global = binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE;
      if (symbol.st_shndx == SHN_UNDEF || !global || ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT)
        continue;
      names.emplace_back(bytes.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

TEST(LoadModule, RegisterModuleIsTheOnlyExport) {
  EXPECT_EQ(ExportedSymbols(ModulePath()), std::vector<std::string>{"RegisterModule"});
}

TEST(LoadModule, TheLoadedModuleRegistersItsTwentyCommands) {
  void* library = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using RegisterFunction = std::int32_t (*)(ModuleContext*);
  auto registerModule = reinterpret_cast<RegisterFunction>(dlsym(library, "RegisterModule"));
  ASSERT_NE(registerModule, nullptr);
  EXPECT_EQ(dlsym(library, "OnHostCommand"), nullptr) << "hidden";

  test::FakeHost host;
  host.Register(registerModule);
  std::vector<std::string> expected(std::begin(command::kRegistered), std::end(command::kRegistered));
  EXPECT_EQ(host.SentNames(), expected);
  ASSERT_NE(host.Context().commandCallback, nullptr);

  // The library's callback serves commands: the first show asks for the DPI scale.
  host.ClearSent();
  host.SetDpiScale(1.25f);
  host.Deliver("LIBTARVEL_COMMAND_SHOW_WINDOw");
  EXPECT_TRUE(host.Sent().empty());
  host.ShowWindow(5);
  ASSERT_FALSE(host.Sent().empty());
  EXPECT_EQ(host.Sent().front().name, command::kGetDpiScalePercent);
  // The library is not unloaded: the host unloads a module only together with its windows.
}

// Unloading the module while its panel is alive ends the panel: its windows go (none is left whose
// code was unmapped) and its images leave the host's table; the host's own entries stay.
TEST(LoadModule, UnloadingTheModuleEndsALivePanel) {
  ASSERT_TRUE(test::UseBuiltTheme()) << "the build draws the theme before the tests run";
  test::UseRepositorySettings();
  win::RunLoop::Get().UseVirtualClock();
  void* library = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using RegisterFunction = std::int32_t (*)(ModuleContext*);
  auto registerModule = reinterpret_cast<RegisterFunction>(dlsym(library, "RegisterModule"));
  ASSERT_NE(registerModule, nullptr);

  test::FakeHost host;
  gfx::Bitmap hostsOwn(4, 4);
  host.Images()["common\\close-normal.png"] = &hostsOwn;
  host.Register(registerModule);
  win::Window frame;
  ASSERT_NE(frame.Create(nullptr, win::Rect{0, 0, 1000, 700}, u"", win::Style::Popup | win::Style::Visible),
            nullptr);
  const win::WindowHandle panel = host.ShowWindow(5, frame.Handle(), HostRect{0, 0, 1000, 700});
  ASSERT_TRUE(win::IsWindow(panel));
  test::HostDeviceInfo phone;
  phone.SetDeviceId(u"serial-1").SetFirstName(u"Pixel");
  host.UpdateDeviceInfo(2, phone, nullptr);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(host.Images().size(), 23u);
  ASSERT_FALSE(win::GetChildWindows(frame.Handle()).empty());

  // A reply of the phone app posts a task of the module that is still queued when the module goes.
  const std::string reply = R"({"method":"check","result":{"ReadContact":0,"WriteContact":0}})";
  CommandRequest r = test::FakeHost::NewRequest("LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS");
  const std::u16string deviceId = u"serial-1";
  r.wideText = deviceId.c_str();
  r.data = const_cast<char*>(reply.data());
  r.replyLength = static_cast<std::int64_t>(reply.size());
  host.Deliver(r);

  ASSERT_EQ(dlclose(library), 0);
  EXPECT_EQ(dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
  EXPECT_FALSE(win::IsWindow(panel));
  EXPECT_TRUE(win::GetChildWindows(frame.Handle()).empty());
  ASSERT_EQ(host.Images().size(), 1u);
  EXPECT_EQ(host.Images().at("common\\close-normal.png"), &hostsOwn);
  win::RunLoop::Get().AdvanceBy(1000);  // no timer or task of the module is left to run
  win::RunLoop::Get().RunUntilIdle();
}

}  // namespace
}  // namespace tarvel
