/*
 * Gives host and module one spelling for each command name carried in a CommandRequest, and
 * gathers in kRegistered those that RegisterModule announces to the host. A receiver recognises a
 * command by comparing the whole text, as command::Is does with strcmp, so the text is the
 * contract and the identifiers are only local handles for it. Changing a text on one side alone
 * makes that command go unrecognised. Names outside the array are not touched by the registration
 * loop.
 */
#pragma once

// The command names that host and module exchange (CommandRequest::name in HostAbi.h). Names only: this
// header stands alone like HostAbi.h, so a host can include it without the module's sources.

#include <cstddef>

namespace tarvel::command {

// The module's own family: registered with the host, in this order.
inline constexpr const char* kChangeSize = "LIBTARVEL_COMMAND_CHANGE_SIZE";
// For this command the record's union holds statusCode, not replyLength.
inline constexpr const char* kSwitchConnect = "LIBTARVEL_COMMAND_SWITCH_CONNECT";
inline constexpr const char* kUpdateDeviceInfo = "LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO";
// The text reads BINGING here and in the next name. It has to stay that way, since the comparison
// sees the text and not the identifier.
inline constexpr const char* kBindingButton = "LIBTARVEL_COMMAND_BINGING_BUTTON";
inline constexpr const char* kBindingDevice = "LIBTARVEL_COMMAND_BINGING_DEVICE";
inline constexpr const char* kShowWindow = "LIBTARVEL_COMMAND_SHOW_WINDOW";
inline constexpr const char* kSwitchDevice = "LIBTARVEL_COMMAND_SWITCH_DEVICE";
inline constexpr const char* kDownloadDriverCancel = "LIBTARVEL_COMMAND_DOWNLOAD_DRIVER_CANCEL";
inline constexpr const char* kRemoveButtonReject = "LIBTARVEL_COMMAND_REMOVE_BUTTON_REJECT";
inline constexpr const char* kShowManager = "LIBTARVEL_COMMAND_SHOW_MANAGER";
inline constexpr const char* kDeviceDisconnect = "LIBTARVEL_COMMAND_DEVICE_DISCONNECT";
// The data record changes owner with this command: the receiver frees it, whereas a DeviceInfo
// stays the host's.
inline constexpr const char* kPressWifiButton = "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON";
inline constexpr const char* kWifiConnected = "LIBTARVEL_COMMAND_WIFI_CONNECTED";
inline constexpr const char* kConnectViaWifi = "LIBTARVEL_COMMAND_CONNECT_VIA_WIFI";
inline constexpr const char* kShowSection = "LIBTARVEL_COMMAND_SHOW_SECTION";
inline constexpr const char* kStartTool = "LIBTARVEL_COMMAND_START_TOOL";
inline constexpr const char* kRemoveButtonConnectBinding = "LIBTARVEL_COMMAND_REMOVE_BUTTON_CONNECT_BINDING";
inline constexpr const char* kRequestAppPermissionAccess = "LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS";
inline constexpr const char* kDoCheckTypePermissionForLoad =
    "LIBTARVEL_COMMAND_DO_CHECK_TYPE_PERMISSION_FOR_LOAD";
inline constexpr const char* kUpdateAppPermissionAccessStatus =
    "LIBTARVEL_COMMAND_UPDATE_APP_PERMISSION_ACCESS_STATUS";

// RegisterModule walks this array and sends one record per entry, with kind 1 and the host's
// registration value. A new constant that is left out still compiles and can be compared or sent,
// but is not registered.
inline constexpr const char* kRegistered[] = {kChangeSize,
                                              kSwitchConnect,
                                              kUpdateDeviceInfo,
                                              kBindingButton,
                                              kBindingDevice,
                                              kShowWindow,
                                              kSwitchDevice,
                                              kDownloadDriverCancel,
                                              kRemoveButtonReject,
                                              kShowManager,
                                              kDeviceDisconnect,
                                              kPressWifiButton,
                                              kWifiConnected,
                                              kConnectViaWifi,
                                              kShowSection,
                                              kStartTool,
                                              kRemoveButtonConnectBinding,
                                              kRequestAppPermissionAccess,
                                              kDoCheckTypePermissionForLoad,
                                              kUpdateAppPermissionAccessStatus};

// Sent by the module, not registered.
inline constexpr const char* kGetAppName = "LIBTARVEL_COMMAND_GET_APP_NAME";
inline constexpr const char* kGetProductAlias = "LIBTARVEL_COMMAND_GET_PRODUCT_ALIAS";
inline constexpr const char* kRemoveDevice = "LIBTARVEL_COMMAND_REMOVE_DEVICE";
inline constexpr const char* kUsbConnectToApp = "LIBTARVEL_COMMAND_USB_CONNECT_TO_APP";
// In a 32-bit build its FeatureSectionTable keeps its two windows at offsets 312 and 316, the same
// places as in the BindingRecord of kBindingButton.
inline constexpr const char* kStartScan = "LIBTARVEL_COMMAND_START_SCAN";
inline constexpr const char* kRetryConnectDevice = "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE";
inline constexpr const char* kDebugAuthorizeRetry = "LIBTARVEL_COMMAND_DEBUG_AUTHORIZE_RETRY";
inline constexpr const char* kDoQueryTypeCountAndSize = "LIBTARVEL_COMMAND_DO_QUERY_TYPE_COUNT_AND_SIZE";

// The host's platform and communication services.
inline constexpr const char* kGetDpiScalePercent = "LIBPLATFORM_COMMAND_GET_DPI_SCALE_PERCENT";
// The LIBPLATFORM and LIBCOMM prefixes keep this group apart from the LIBTARVEL names, so no text
// here equals a registered one.
inline constexpr const char* kGetFont = "LIBPLATFORM_COMMAND_GET_FONT";
inline constexpr const char* kGetGdiplusFont = "LIBPLATFORM_COMMAND_GET_GDIPLUS_FONT";
inline constexpr const char* kFindUrl = "LIBPLATFORM_COMMAND_FIND_URL";
inline constexpr const char* kJumpToAppPermissionSetting = "LIBCOMM_COMMAND_JUMP_TO_APP_PERMISSION_SETTING";

// Array size over pointer size, so the result does not depend on the build: 80 / 4 or 160 / 8,
// both 20.
inline constexpr std::size_t kRegisteredCount = sizeof kRegistered / sizeof kRegistered[0];
// Adding or dropping an entry stops the build until this number is changed too; a repeated or
// swapped entry is not noticed.
static_assert(kRegisteredCount == 20);

}  // namespace tarvel::command
