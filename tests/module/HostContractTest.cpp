// The contract with a real host, written out as numbers and names of its own: a test that took the
// module's constants would pass whatever they said.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string_view>

#include "module/Commands.h"
#include "module/DeviceInfo.h"
#include "module/HostAbi.h"
#include "module/HostString.h"

namespace tarvel {
namespace {

// The literals are typed out, including BINGING where the constant's own name says Binding, so
// tidying that spelling in the module's constants fails here. The table cannot notice a command it
// lacks: a new constant is checked once it has a row of its own.
TEST(HostContract, EveryCommandNameIsSpelledAsTheHostSpellsIt) {
  struct Name {
    const char* module;
    std::string_view host;
  };
  const Name kNames[] = {
      {command::kChangeSize, "LIBTARVEL_COMMAND_CHANGE_SIZE"},
      {command::kSwitchConnect, "LIBTARVEL_COMMAND_SWITCH_CONNECT"},
      {command::kUpdateDeviceInfo, "LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO"},
      {command::kBindingButton, "LIBTARVEL_COMMAND_BINGING_BUTTON"},
      {command::kBindingDevice, "LIBTARVEL_COMMAND_BINGING_DEVICE"},
      {command::kShowWindow, "LIBTARVEL_COMMAND_SHOW_WINDOW"},
      {command::kSwitchDevice, "LIBTARVEL_COMMAND_SWITCH_DEVICE"},
      {command::kDownloadDriverCancel, "LIBTARVEL_COMMAND_DOWNLOAD_DRIVER_CANCEL"},
      {command::kRemoveButtonReject, "LIBTARVEL_COMMAND_REMOVE_BUTTON_REJECT"},
      {command::kShowManager, "LIBTARVEL_COMMAND_SHOW_MANAGER"},
      {command::kDeviceDisconnect, "LIBTARVEL_COMMAND_DEVICE_DISCONNECT"},
      {command::kPressWifiButton, "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON"},
      {command::kWifiConnected, "LIBTARVEL_COMMAND_WIFI_CONNECTED"},
      {command::kConnectViaWifi, "LIBTARVEL_COMMAND_CONNECT_VIA_WIFI"},
      {command::kShowSection, "LIBTARVEL_COMMAND_SHOW_SECTION"},
      {command::kStartTool, "LIBTARVEL_COMMAND_START_TOOL"},
      {command::kRemoveButtonConnectBinding, "LIBTARVEL_COMMAND_REMOVE_BUTTON_CONNECT_BINDING"},
      {command::kRequestAppPermissionAccess, "LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS"},
      {command::kDoCheckTypePermissionForLoad, "LIBTARVEL_COMMAND_DO_CHECK_TYPE_PERMISSION_FOR_LOAD"},
      {command::kUpdateAppPermissionAccessStatus, "LIBTARVEL_COMMAND_UPDATE_APP_PERMISSION_ACCESS_STATUS"},
      {command::kGetAppName, "LIBTARVEL_COMMAND_GET_APP_NAME"},
      {command::kGetProductAlias, "LIBTARVEL_COMMAND_GET_PRODUCT_ALIAS"},
      {command::kRemoveDevice, "LIBTARVEL_COMMAND_REMOVE_DEVICE"},
      {command::kUsbConnectToApp, "LIBTARVEL_COMMAND_USB_CONNECT_TO_APP"},
      {command::kStartScan, "LIBTARVEL_COMMAND_START_SCAN"},
      {command::kRetryConnectDevice, "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"},
      {command::kDebugAuthorizeRetry, "LIBTARVEL_COMMAND_DEBUG_AUTHORIZE_RETRY"},
      {command::kDoQueryTypeCountAndSize, "LIBTARVEL_COMMAND_DO_QUERY_TYPE_COUNT_AND_SIZE"},
      {command::kGetDpiScalePercent, "LIBPLATFORM_COMMAND_GET_DPI_SCALE_PERCENT"},
      {command::kGetFont, "LIBPLATFORM_COMMAND_GET_FONT"},
      {command::kGetGdiplusFont, "LIBPLATFORM_COMMAND_GET_GDIPLUS_FONT"},
      {command::kFindUrl, "LIBPLATFORM_COMMAND_FIND_URL"},
      {command::kJumpToAppPermissionSetting, "LIBCOMM_COMMAND_JUMP_TO_APP_PERMISSION_SETTING"},
  };
  // Both sides are compared by characters and length, not by address. EXPECT rather than ASSERT
  // lets the loop go on, so one run reports every misspelled name. A null constant must not get
  // here, since a string_view cannot be built from one.
  for (const Name& name : kNames) EXPECT_EQ(std::string_view(name.module), name.host);
}

// The host writes its strings at these byte offsets of a block of 292 bytes; the module reads them.
TEST(HostContract, DeviceInformationIsReadAtTheHostsByteOffsets) {
  // One string object to plant in the block: its byte offset, whether it holds 16-bit or 8-bit
  // characters, and its text.
  struct Field {
    std::size_t offset;
    bool wide;
    const char* text;
  };
  // Short texts, kept in the strings' inline buffers: the block owns no heap.
  const Field kFields[] = {{0, true, "serial1"}, {96, false, "vid-2717"}, {120, false, "second"},
                           {172, true, "third"}, {196, true, "second"},   {220, true, "first"},
                           {268, true, "rename"}};
  // Checked first and fatally, because the view below reads the block as a DeviceInfo. With string
  // objects of 24 bytes the last field, at 268, ends at 268 + 24 = 292, exactly the end of the
  // block.
  ASSERT_EQ(sizeof(DeviceInfo), 292u);
  // The alignment puts the array at a multiple of 8, so block + 1 is certain to be an odd address;
  // the extra byte makes room for that shift. The zero fill leaves the bytes between the fields at
  // zero.
  alignas(8) unsigned char block[292 + 1] = {};
  unsigned char* bytes = block + 1;  // the host's block need not be aligned
  for (const Field& f : kFields) {
    const std::string narrow(f.text);
    if (f.wide) {
      // Widening char by char is right for ASCII, which these texts are. "serial1" has seven
      // units, the most a wide string keeps inline; a longer text would put a block on the heap
      // that nothing here releases.
      const std::u16string wide(narrow.begin(), narrow.end());
      const HostWideString s = MakeHostString(std::u16string_view(wide));
      // The target address is odd, so the object is copied as bytes instead of being assigned
      // through a typed pointer. An inline text travels with those bytes.
      std::memcpy(bytes + f.offset, &s, sizeof s);
    } else {
      const HostNarrowString s = MakeHostString(std::string_view(narrow));
      std::memcpy(bytes + f.offset, &s, sizeof s);
    }
  }
  // The cast merely gives the pointer the type the view takes; it is not aligned for DeviceInfo,
  // so fields must be read through the view and not by dereferencing it here.
  const DeviceInfoView view(reinterpret_cast<const DeviceInfo*>(bytes));
  EXPECT_EQ(view.DeviceId(), u"serial1");
  EXPECT_EQ(view.VendorKey(), "vid-2717");
  // "second" is planted twice, narrow at 120 and wide at 196, and the character type of each
  // accessor's result tells the two apart. The wide names lie in the order third, second, first,
  // at 172, 196 and 220.
  EXPECT_EQ(view.SecondNarrow(), "second");
  EXPECT_EQ(view.ThirdName(), u"third");
  EXPECT_EQ(view.SecondName(), u"second");
  EXPECT_EQ(view.FirstName(), u"first");
  EXPECT_EQ(view.RenameName(), u"rename");
}

}  // namespace
}  // namespace tarvel
