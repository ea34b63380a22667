/*
 * Declares the drawing functions in two shapes, one for still images and one for animation frames,
 * which also receive a frame index and the frame count. As the signatures match the two pointer
 * aliases, a function can be stored and called through a plain pointer. A painter draws on the
 * canvas it is handed and returns nothing, so a caller gets no result to check. A state such as
 * pressed or checked is not a parameter: each state has its own function.
 */
#pragma once

#include "gfx/Canvas.h"

// The painters of the theme images, each for the size its catalogue entry gives (ThemeImages.cpp).
namespace theme {

using Painter = void (*)(gfx::Canvas&, gfx::Size);
using FramePainter = void (*)(gfx::Canvas&, gfx::Size, int frame, int frameCount);

// Icons.cpp: small flat icons.
void PaintCloseNormal(gfx::Canvas&, gfx::Size);
// Normal and pressed versions share one helper that takes the state, so a change to the glyph
// reaches both images.
void PaintClosePressed(gfx::Canvas&, gfx::Size);
void PaintDeviceCloseNormal(gfx::Canvas&, gfx::Size);
void PaintDeviceClosePressed(gfx::Canvas&, gfx::Size);
void PaintConnectedPhone(gfx::Canvas&, gfx::Size);
void PaintWifiNormal(gfx::Canvas&, gfx::Size);
void PaintWifiPressed(gfx::Canvas&, gfx::Size);
void PaintContentCheckNo(gfx::Canvas&, gfx::Size);
void PaintContentCheckYes(gfx::Canvas&, gfx::Size);
void PaintSectionHome(gfx::Canvas&, gfx::Size);
void PaintSectionApps(gfx::Canvas&, gfx::Size);
void PaintSectionContacts(gfx::Canvas&, gfx::Size);
void PaintSectionSms(gfx::Canvas&, gfx::Size);
void PaintSectionMusic(gfx::Canvas&, gfx::Size);
void PaintSectionPhoto(gfx::Canvas&, gfx::Size);
void PaintSectionVideo(gfx::Canvas&, gfx::Size);
void PaintSectionBook(gfx::Canvas&, gfx::Size);
void PaintBackupTool(gfx::Canvas&, gfx::Size);
void PaintRestoreTool(gfx::Canvas&, gfx::Size);
void PaintProcessEnable(gfx::Canvas&, gfx::Size);
// Differs from the enabled version only in the flag passed to the shared step icon.
void PaintProcessDisable(gfx::Canvas&, gfx::Size);
void PaintBackNormal(gfx::Canvas&, gfx::Size);
void PaintBackPressed(gfx::Canvas&, gfx::Size);
void PaintAdvanceNormal(gfx::Canvas&, gfx::Size);
void PaintAdvancePressed(gfx::Canvas&, gfx::Size);
void PaintDetailNormal(gfx::Canvas&, gfx::Size);
void PaintDetailPressed(gfx::Canvas&, gfx::Size);
void PaintMyDevicePhone(gfx::Canvas&, gfx::Size);

// Pictures.cpp: illustrations of the connection window and the dialogs.
void PaintConnectHome(gfx::Canvas&, gfx::Size);
void PaintPhone(gfx::Canvas&, gfx::Size);
void PaintComputer(gfx::Canvas&, gfx::Size);
void PaintConnectBreak(gfx::Canvas&, gfx::Size);
void PaintDebugSucceeded(gfx::Canvas&, gfx::Size);
void PaintAllowMtpAccess(gfx::Canvas&, gfx::Size);
void PaintDriverVerify(gfx::Canvas&, gfx::Size);
void PaintDownloadFailed(gfx::Canvas&, gfx::Size);
void PaintFirewallBlock(gfx::Canvas&, gfx::Size);

// PermissionPictures.cpp: the permission window's header picture, state icons and app logo.
void PaintPermissionAllow(gfx::Canvas&, gfx::Size);
void PaintStateSuccess(gfx::Canvas&, gfx::Size);
void PaintStateFail(gfx::Canvas&, gfx::Size);
void PaintStateWarning(gfx::Canvas&, gfx::Size);
void PaintAppLogo(gfx::Canvas&, gfx::Size);

// GuidePictures.cpp: the three steps of the permission guide and of the MTP guide.
void PaintPermissionPrompt1(gfx::Canvas&, gfx::Size);
// The steps follow on from each other: the row pointed at in one picture opens the page shown in
// the next, so labels have to change together.
void PaintPermissionPrompt2(gfx::Canvas&, gfx::Size);
void PaintPermissionPrompt3(gfx::Canvas&, gfx::Size);
void PaintMtpPrompt1(gfx::Canvas&, gfx::Size);
void PaintMtpPrompt2(gfx::Canvas&, gfx::Size);
void PaintMtpPrompt3(gfx::Canvas&, gfx::Size);

// Screenshots.cpp: the USB-debugging guide screenshots named by assets/settings/UsbDebug.json.
void PaintShotSettingsAboutPhone(gfx::Canvas&, gfx::Size);
void PaintShotBuildNumber(gfx::Canvas&, gfx::Size);
void PaintShotSystemDeveloper(gfx::Canvas&, gfx::Size);
void PaintShotSettingsDeveloper(gfx::Canvas&, gfx::Size);
void PaintShotUsbDebugging(gfx::Canvas&, gfx::Size);
void PaintShotAllowUsbDebugging(gfx::Canvas&, gfx::Size);
void PaintShotSoftwareInformation(gfx::Canvas&, gfx::Size);
void PaintShotMiuiVersion(gfx::Canvas&, gfx::Size);
void PaintShotAdditionalSettings(gfx::Canvas&, gfx::Size);
void PaintShotUsbDebuggingSecurity(gfx::Canvas&, gfx::Size);
void PaintShotUsbDebuggingChargeOnly(gfx::Canvas&, gfx::Size);
void PaintShotAndroid6Step1(gfx::Canvas&, gfx::Size);
void PaintShotAndroid6Step2(gfx::Canvas&, gfx::Size);

// Animations.cpp: frames of the GIF animations.
void PaintConnectAnimation(gfx::Canvas&, gfx::Size, int frame, int frameCount);
// frameCount must be at least 2, because the frame index is taken modulo frameCount / 2; an even
// count lets the arrow drop exactly twice per turn of the arc.
void PaintDownloadingDriver(gfx::Canvas&, gfx::Size, int frame, int frameCount);
// frameCount is also the number of dots on the ring, so a different count changes the picture as
// well as the speed. The frame index starts at 0.
void PaintPermissionLoading(gfx::Canvas&, gfx::Size, int frame, int frameCount);

}  // namespace theme
