#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace tarvel {

// The connection window shows one section at a time. The values are those the host and the section
// handler table use; 12 is unused.
enum ConnectSection : std::int32_t {
  Home = 0,
  Connecting,             // 1
  UsbDebugging,           // 2
  MtpNotice,              // 3
  Authorize,              // 4
  DriverDownloading,      // 5
  DriverDownloadStopped,  // 6
  DriverDownloadFailed,   // 7
  DriverInstallFailed,    // 8
  DriverInstalling,       // 9
  ConnectFailed,          // 10
  Connected,              // 11
  DeviceManager = 13,
};
static_assert(Connected == 11, "the host's section values");

constexpr int kSectionCount = 14;  // handler table size, indexed by section value

// Connection status code (LIBTARVEL_COMMAND_SWITCH_CONNECT, offset 64) -> section. A code outside the
// table selects Home.
constexpr std::array<ConnectSection, 24> kSectionOfStatus = {
    ConnectFailed,          // 0
    Connecting,             // 1
    UsbDebugging,           // 2
    Connecting,             // 3
    MtpNotice,              // 4
    DriverInstalling,       // 5
    DriverDownloadFailed,   // 6
    DriverDownloading,      // 7
    DriverDownloading,      // 8
    DriverDownloading,      // 9
    DriverDownloadStopped,  // 10
    DriverDownloadFailed,   // 11
    DriverDownloading,      // 12
    DriverInstalling,       // 13
    DriverInstallFailed,    // 14
    DriverInstalling,       // 15
    Connecting,             // 16
    ConnectFailed,          // 17
    Authorize,              // 18
    Connecting,             // 19
    ConnectFailed,          // 20
    ConnectFailed,          // 21
    Connecting,             // 22
    Connected,              // 23
};

// The table in the shape the device panel keeps it (status code -> section value).
inline std::map<std::int32_t, std::int32_t> StatusSectionMap() {
  std::map<std::int32_t, std::int32_t> map;
  for (std::size_t code = 0; code < kSectionOfStatus.size(); ++code) {
    map.emplace(static_cast<std::int32_t>(code), kSectionOfStatus[code]);
  }
  return map;
}

}  // namespace tarvel
