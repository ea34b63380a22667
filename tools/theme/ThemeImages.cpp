#include "theme/ThemeImages.h"

#include "theme/Style.h"

namespace theme {

// Sizes follow the rectangles the windows draw the images into: step icons in a 28-pixel header row,
// the connecting row (phone, animation, computer) centred under it, guide pictures in columns of a
// 898 x 554 guide, screenshots of 200 x 320 side by side in the USB-debugging content area, and so on
// (docs/assets.md lists them with their use).
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      // Device bar (kept by the panel).
      {"common\\connected-phone.png", {32, 32}, PaintConnectedPhone},
      {"common\\device-close-normal.png", {14, 14}, PaintDeviceCloseNormal},
      {"common\\device-close-pressed.png", {14, 14}, PaintDeviceClosePressed},
      {"connect\\connect-wifi-normal.png", {22, 22}, PaintWifiNormal},
      {"connect\\connect-wifi-pressed.png", {22, 22}, PaintWifiPressed},
      // Provided by the host in its image table.
      {"common\\close-normal.png", {12, 12}, PaintCloseNormal},
      {"common\\close-pressed.png", {12, 12}, PaintClosePressed},
      {"common\\content-check-no.png", {18, 18}, PaintContentCheckNo},
      {"common\\content-check-yes.png", {18, 18}, PaintContentCheckYes},
      {"common\\section\\section-home.png", {20, 20}, PaintSectionHome},
      {"common\\section\\section-apps.png", {20, 20}, PaintSectionApps},
      {"common\\section\\section-contacts.png", {20, 20}, PaintSectionContacts},
      {"common\\section\\section-sms.png", {20, 20}, PaintSectionSms},
      {"common\\section\\section-music.png", {20, 20}, PaintSectionMusic},
      {"common\\section\\section-photo.png", {20, 20}, PaintSectionPhoto},
      {"common\\section\\section-video.png", {20, 20}, PaintSectionVideo},
      {"common\\section\\section-book.png", {20, 20}, PaintSectionBook},
      {"super-toolkit\\backup.png", {60, 60}, PaintBackupTool},
      {"super-toolkit\\restore.png", {60, 60}, PaintRestoreTool},
      // Connection window (stored into the image table by the panel).
      {"connect\\connect-home.png", {510, 220}, PaintConnectHome},
      {"connect\\connect-process-enable.png", {28, 28}, PaintProcessEnable},
      {"connect\\connect-process-disable.png", {28, 28}, PaintProcessDisable},
      {"connect\\phone.png", {110, 170}, PaintPhone},
      {"connect\\computer.png", {190, 150}, PaintComputer},
      {"connect\\connect-break.png", {180, 48}, PaintConnectBreak},
      {"connect\\debug\\debug-sucessed.png", {240, 320}, PaintDebugSucceeded},
      {"connect\\debug\\allow-mtp-access.png", {240, 320}, PaintAllowMtpAccess},
      {"connect\\debug\\android-6.0-debug-1.png", {440, 320}, PaintShotAndroid6Step1},
      {"connect\\debug\\android-6.0-debug-2.png", {440, 320}, PaintShotAndroid6Step2},
      {"connect\\debug\\back-normal.png", {36, 36}, PaintBackNormal},
      {"connect\\debug\\back-pressed.png", {36, 36}, PaintBackPressed},
      {"connect\\debug\\advance-normal.png", {36, 36}, PaintAdvanceNormal},
      {"connect\\debug\\advance-pressed.png", {36, 36}, PaintAdvancePressed},
      {"connect\\deriver-verify.png", {560, 210}, PaintDriverVerify},
      {"connect\\download-failed.png", {200, 180}, PaintDownloadFailed},
      {"connect\\my-device-phone.png", {64, 64}, PaintMyDevicePhone},
      {"connect\\detail-normal.png", {28, 28}, PaintDetailNormal},
      {"connect\\detail-pressed.png", {28, 28}, PaintDetailPressed},
      {"connect\\wifi-connect-firewall-block.png", {380, 150}, PaintFirewallBlock},
      // MTP guide (Notice dialog).
      {"connect\\mtp\\usb-prompt-picture-1.png", {160, 270}, PaintMtpPrompt1},
      {"connect\\mtp\\usb-prompt-picture-2.png", {160, 270}, PaintMtpPrompt2},
      {"connect\\mtp\\usb-prompt-picture-3.png", {160, 270}, PaintMtpPrompt3},
      // Permission window and its guide.
      {"connect\\permission\\prompt-picture-1.png", {160, 270}, PaintPermissionPrompt1},
      {"connect\\permission\\prompt-picture-2.png", {160, 270}, PaintPermissionPrompt2},
      {"connect\\permission\\prompt-picture-3.png", {160, 270}, PaintPermissionPrompt3},
      {"connect\\permission\\allow.png", {200, 150}, PaintPermissionAllow},
      {"connect\\permission\\app-logo.png", {54, 54}, PaintAppLogo},
      {"connect\\permission\\fail.png", {20, 20}, PaintStateFail},
      {"connect\\permission\\successs.png", {20, 20}, PaintStateSuccess},
      {"connect\\permission\\warning.png", {20, 20}, PaintStateWarning},
      // USB-debugging guide screenshots (assets/settings/UsbDebug.json names them).
      {"connect\\debug\\settings-about-phone.png", {200, 320}, PaintShotSettingsAboutPhone},
      {"connect\\debug\\about-phone-build-number.png", {200, 320}, PaintShotBuildNumber},
      {"connect\\debug\\settings-system-developer.png", {200, 320}, PaintShotSystemDeveloper},
      {"connect\\debug\\settings-developer-options.png", {200, 320}, PaintShotSettingsDeveloper},
      {"connect\\debug\\developer-usb-debugging.png", {200, 320}, PaintShotUsbDebugging},
      {"connect\\debug\\allow-usb-debugging-dialog.png", {200, 320}, PaintShotAllowUsbDebugging},
      {"connect\\debug\\samsung-software-info.png", {200, 320}, PaintShotSoftwareInformation},
      {"connect\\debug\\xiaomi-miui-version.png", {200, 320}, PaintShotMiuiVersion},
      {"connect\\debug\\settings-additional.png", {200, 320}, PaintShotAdditionalSettings},
      {"connect\\debug\\xiaomi-usb-debugging-security.png", {200, 320}, PaintShotUsbDebuggingSecurity},
      {"connect\\debug\\huawei-usb-debugging.png", {200, 320}, PaintShotUsbDebuggingChargeOnly},
  };
  return pictures;
}

const std::vector<Animation>& Animations() {
  static const std::vector<Animation> animations = {
      // The pulse pauses at the computer before it starts again.
      {"connect\\connect-animation.gif",
       {180, 48},
       style::kWhite,
       {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 400},
       PaintConnectAnimation},
      {"connect\\downloading-driver.gif",
       {200, 180},
       style::kWhite,
       std::vector<int>(16, 80),
       PaintDownloadingDriver},
      // Drawn on the band colour of the permission rows it sits in.
      {"connect\\permission\\loading.gif",
       {20, 20},
       style::kBand,
       std::vector<int>(8, 90),
       PaintPermissionLoading},
  };
  return animations;
}

std::string FileOf(const std::string& folder, const std::string& themePath) {
  std::string file = folder + "/";
  for (char ch : themePath) file += ch == '\\' ? '/' : ch;
  return file;
}

}  // namespace theme
