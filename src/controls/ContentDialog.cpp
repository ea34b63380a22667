/*
 * Shared set-up for content dialogs: the dialog around a content panel, the content's own window
 * and its "ok" button. Each function puts its properties in place around a single create call and
 * leaves ownership of the objects with the caller, who passes them in by reference.
 */
#include "controls/ContentDialog.h"

#include "controls/MessageDialog.h"
#include "controls/PanelWindow.h"
#include "controls/PlainColours.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "module/ZEVSubject.h"
#include "view/SwitchButton.h"
#include "win/Window.h"

namespace tarvel {

win::WindowHandle CreateContentDialog(MessageDialog& dialog, PanelWindow& content, ZEVSubject& contentSubject,
                                      const char* titleKey, gfx::Size baseSize, win::WindowHandle owner) {
  dialog.SetTitle(Translate(titleKey));
  dialog.SetContent(&content);
  dialog.SetCloseImages(TableImage("common\\close-normal.png"), TableImage("common\\close-pressed.png"));
  // The content's size scales with the page like every other length, so that its pictures, which do,
  // still fit at a scale above 1.
  content.width = Scaled(baseSize.width);
  content.height = Scaled(baseSize.height);
  // Set before Create so that the window does not appear at once; showing it is left to the
  // caller.
  dialog.SetShowOnCreate(false);
  contentSubject.Detach(&dialog);  // attached once, even when created again
  contentSubject.Attach(&dialog);
  return dialog.Create(owner);
}

win::WindowHandle CreateContentWindow(win::Window& window, win::WindowHandle parent, const gfx::Rect& rect,
                                      std::u16string_view name, std::uint32_t style, std::uint32_t exStyle,
                                      int id, void* createParam) {
  // Only a style of exactly 0 is replaced. A caller that passes any bits has to include child and
  // visible itself.
  if (style == 0) style = win::Style::StandardChild | win::Style::Visible;
  window.SetOpaque(true);
  return window.Create(parent, rect, name, style, exStyle, id, createParam);
}

void CreateContentOkButton(view::SwitchButton& button, win::WindowHandle parent, const gfx::Font* font,
                           int id, int bottomGap, const gfx::Colour& normal, const gfx::Colour& pressed) {
  button.SetDpiScale(g_dpiScale);
  button.CreateButton(parent, font, id);
  button.SetHMargin(Scaled(30));
  button.SetVMargin(Scaled(6));
  button.SetRoundRect(true);
  button.SetBackgroundColor(kWhite);
  button.SetRoundRectPoint(Scaled(6), Scaled(6));
  button.SetRadio(false);
  // Negative: placed by its bottom-right corner.
  button.Init(-Scaled(44), -Scaled(bottomGap), Translate("ok"), normal, kWhite, pressed, kWhite);
}

}  // namespace tarvel
