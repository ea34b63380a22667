#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Font.h"
#include "win/Window.h"

namespace view {

class ComboList;

// A drop-down combo box with strings (Win32 CBS_DROPDOWN, unsorted): an edit field (the window text)
// with an arrow button, and a list that drops down below it in a popup. A click on the field (when it
// is read-only) or on the arrow opens the list; a click on an item selects it, puts its text into the
// field, closes the list and sends the parent Msg::Command with the control id, Code::SelChange and the
// combo box as sender; a click elsewhere closes the list without a change. Up and Down in the focused
// field select the neighbouring item the same way. SetCurSel changes the selection without a
// notification, as in Win32.
//
// Before painting the field asks its parent for colours with the combo box's handle: Msg::CtlColorStatic
// while read-only, Msg::CtlColorEdit otherwise (defaults: black text on white, its own font).
class ComboBox : public win::Window {
 public:
  static constexpr int kNoSelection = -1;

  ComboBox();
  ~ComboBox() override;

  // Creates it as a visible child (any other Window::Create works too).
  win::WindowHandle CreateComboBox(win::WindowHandle parent, const win::Rect& rect, int id);

  int AddString(std::u16string_view text);                // the new item's index
  int InsertString(int index, std::u16string_view text);  // -1 for an index out of range
  bool DeleteString(int index);
  void ResetContent();  // removes every item and the selection; the field's text stays
  int GetCount() const { return static_cast<int>(items_.size()); }
  std::u16string GetLBText(int index) const;  // empty for an index out of range

  int GetCurSel() const { return selection_; }
  // Selects an item and shows its text in the field (kNoSelection clears both); false out of range.
  bool SetCurSel(int index);

  void SetEditText(std::u16string_view text);
  std::u16string GetEditText() const;
  // A read-only field takes no typing; typing otherwise edits the field's text (characters, Backspace).
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return readOnly_; }
  void SetFont(const gfx::Font* font, bool redraw = true);
  const gfx::Font& Font() const;
  // Items shown at most at once when the list drops down (default 8).
  void SetMaxVisibleItems(int count);

  void ShowDropDown(bool show);
  bool GetDroppedState() const;
  // The drop-down list's window while it is open (null otherwise), and an item's rectangle in it.
  win::WindowHandle DroppedList() const;
  win::Rect ListItemRect(int index) const;
  int ItemHeight() const;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  friend class ComboList;
  void Paint();
  void OnLButtonDown(win::Point at);
  void OnKey(win::Key key);
  void OnChar(char32_t codePoint);
  // The user chose an item in the list (or by key): select, close, notify.
  void UserSelect(int index);
  win::Rect ArrowRect() const;

  std::vector<std::u16string> items_;
  int selection_ = kNoSelection;
  bool readOnly_ = false;
  const gfx::Font* font_ = nullptr;
  int maxVisible_ = 8;
  std::unique_ptr<ComboList> list_;
};

}  // namespace view
