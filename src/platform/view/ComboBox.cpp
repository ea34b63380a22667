/*
 * Keeps a vector of strings and a selected index, and paints them as a field with an arrow plus a
 * popup list that refers back to the box. Window messages enter through ProcessMessage in both
 * classes; a choice by mouse, arrow key or Enter ends in UserSelect, which closes the popup,
 * stores the selection and then notifies the parent. Whether the list is dropped is not stored but
 * read from the popup's visibility. The popup is built at the first opening, hidden and reused
 * after that, and released when the box's window is destroyed.
 */
#include "view/ComboBox.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "view/ControlPaint.h"

namespace view {

namespace {

constexpr int kTextInset = 6;
constexpr int kBaseHeight = 26;  // the box's height at scale 1, which the field's inset is given for
const gfx::Colour kBorder = gfx::Colour::FromRgb(0xB4, 0xB4, 0xB4);
const gfx::Colour kHotBorder = gfx::Colour::FromRgb(0x3C, 0x8C, 0xE6);
const gfx::Colour kArrow = gfx::Colour::FromRgb(0x60, 0x60, 0x60);
const gfx::Colour kHotItem = gfx::Colour::FromRgb(0xE5, 0xF1, 0xFB);
const gfx::Colour kSelectedItem = gfx::Colour::FromRgb(0xCC, 0xE4, 0xF7);

const gfx::Font& DefaultComboFont() {
  static const gfx::Font font(16, gfx::FontWeight::Normal);
  return font;
}

}  // namespace

// The list that drops down below a combo box: a popup above the combo box's top-level window that holds
// the mouse captured while it is open, so a click anywhere else closes it.
class ComboList : public win::Window {
 public:
  explicit ComboList(ComboBox& combo) : combo_(combo) {}

  void Open() {
    const win::Rect field = combo_.GetWindowRect();
    // An empty list still opens one row high. The clamp needs maxVisible_ to be at least 1, which
    // SetMaxVisibleItems ensures.
    const int rows = std::clamp(combo_.GetCount(), 1, combo_.maxVisible_);
    // The 2 extra pixels are the top and bottom border: 8 rows of 25 pixels give a height of 202.
    const win::Rect rect{field.x, field.Bottom(), field.width, rows * combo_.ItemHeight() + 2};
    hot_ = combo_.GetCurSel();
    // Puts the selected item at the top unless that would leave blank rows at the end: with 20
    // items, 8 rows and item 15 selected, top_ is 12. No selection (-1) gives 0.
    top_ = std::clamp(hot_, 0, std::max(0, combo_.GetCount() - rows));
    if (IsWindow()) {
      MoveWindow(rect);
    } else {
      Create(win::GetAncestorRoot(combo_.Handle()), rect, {}, win::Style::Popup);
    }
    win::SetZOrder(Handle(), win::ZOrder::Top);
    ShowWindow(true);
    win::SetCapture(Handle());
  }

  void Close() {
    if (!IsWindowVisible()) return;
    // Hiding comes before the release, so that a CaptureChanged arriving during the release finds
    // the list invisible and its nested Close returns at once.
    ShowWindow(false);
    if (win::GetCapture() == Handle()) win::ReleaseCapture();
    // The field's border is highlighted while the list is open, so it has to be repainted.
    combo_.Invalidate(false);
  }

  bool IsOpen() const { return IsWindowVisible(); }

  // In the list's client coordinates, below the 1-pixel border. With top_ 12 and 25-pixel rows,
  // item 14 starts at y = 51; an item scrolled off the top gets a negative y.
  win::Rect ItemRect(int index) const {
    const win::Rect client = GetClientRect();
    return win::Rect{1, 1 + (index - top_) * combo_.ItemHeight(), client.width - 2, combo_.ItemHeight()};
  }

  int HotItem() const { return hot_; }

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    switch (m.id) {
      case win::Msg::Paint: Paint(); return win::Handled(result, 0);
      case win::Msg::EraseBackground: return win::Handled(result, 1);
      case win::Msg::MouseMove: SetHot(ItemAt(m.MousePoint())); return win::Handled(result, 0);
      case win::Msg::LButtonDown:
      case win::Msg::LButtonDblClk:
        if (!GetClientRect().Contains(m.MousePoint())) Close();
        return win::Handled(result, 0);
      case win::Msg::LButtonUp:
        // An item is chosen on release, not on press. The release of the click that opened the
        // list can also arrive here through the capture; outside the list ItemAt gives -1 and the
        // list stays open.
        if (const int item = ItemAt(m.MousePoint()); item >= 0) combo_.UserSelect(item);
        return win::Handled(result, 0);
      // One row for each wheel message, however large its delta.
      case win::Msg::MouseWheel: Scroll(m.WheelDelta() > 0 ? -1 : 1); return win::Handled(result, 0);
      case win::Msg::CaptureChanged:
        // Another window has taken the mouse, so clicks outside would no longer reach the list to
        // close it.
        if (m.AsWindow() != Handle()) Close();
        return win::Handled(result, 0);
    }
    return false;
  }

 private:
  int ItemAt(win::Point at) const {
    if (!GetClientRect().Contains(at)) return -1;
    // The division truncates towards zero, so y = 0 on the top border counts as the first row.
    const int index = top_ + (at.y - 1) / std::max(1, combo_.ItemHeight());
    return index >= 0 && index < combo_.GetCount() ? index : -1;
  }

  void SetHot(int index) {
    // A point off the items leaves the last hot item in place, so Enter can still choose it.
    if (index == hot_ || index < 0) return;
    hot_ = index;
    Invalidate(false);
  }

  void Scroll(int rows) {
    const int visible = std::clamp(combo_.GetCount(), 1, combo_.maxVisible_);
    const int top = std::clamp(top_ + rows, 0, std::max(0, combo_.GetCount() - visible));
    if (top == top_) return;
    top_ = top;
    Invalidate(false);
  }

  void Paint() {
    win::PaintScope scope(Handle());
    gfx::Canvas& canvas = scope.Canvas();
    const win::Rect client = scope.ClientRect();
    paint::Body(canvas, client, gfx::Colour::FromGdi(0xFFFFFF), 0, 0, kBorder);
    // Keeps the row fills and texts off the border just drawn.
    canvas.PushClip(client.Inset(1, 1));
    for (int i = top_; i < combo_.GetCount(); ++i) {
      const win::Rect item = ItemRect(i);
      if (item.y >= client.Bottom()) break;
      if (i == hot_) canvas.FillRect(item, i == combo_.GetCurSel() ? kSelectedItem : kHotItem);
      // Item rectangles start 1 pixel in, hence the corrections by 1 and 2: in a 100-pixel list
      // the text runs from 6 to 94, the same inset on both sides.
      const win::Rect text{item.x + kTextInset - 1, item.y, item.width - 2 * kTextInset + 2, item.height};
      canvas.DrawText(combo_.items_[static_cast<std::size_t>(i)], combo_.Font(),
                      gfx::Colour::FromGdi(0x000000), text, gfx::TextFormat::SingleLine().WithEllipsis());
    }
    canvas.PopClip();
  }

  // The box owns this list through list_, so the reference stays valid for the list's lifetime.
  ComboBox& combo_;
  int hot_ = -1;
  int top_ = 0;
};

// Both are defined here because ComboList is only declared in the header, and unique_ptr needs the
// complete type to delete it.
ComboBox::ComboBox() = default;
ComboBox::~ComboBox() = default;

win::WindowHandle ComboBox::CreateComboBox(win::WindowHandle parent, const win::Rect& rect, int id) {
  return Create(parent, rect, {}, win::Style::Child | win::Style::Visible | win::Style::ClipSiblings, 0, id);
}

int ComboBox::AddString(std::u16string_view text) {
  items_.emplace_back(text);
  if (GetDroppedState()) list_->Invalidate(false);
  return GetCount() - 1;
}

int ComboBox::InsertString(int index, std::u16string_view text) {
  // As in Win32, -1 means append.
  if (index == -1) return AddString(text);
  if (index < 0 || index > GetCount()) return -1;
  items_.insert(items_.begin() + index, std::u16string(text));
  // Keeps the selection on the same string: inserting at 2 with item 2 selected moves the
  // selection to 3. No selection is -1, below any valid index, and stays.
  if (selection_ >= index) ++selection_;
  return index;
}

bool ComboBox::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return false;
  items_.erase(items_.begin() + index);
  // Deleting the selected item clears the selection but leaves its text in the field.
  if (selection_ == index) {
    selection_ = kNoSelection;
  } else if (selection_ > index) {
    --selection_;
  }
  return true;
}

void ComboBox::ResetContent() {
  items_.clear();
  selection_ = kNoSelection;
  ShowDropDown(false);
}

std::u16string ComboBox::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? items_[static_cast<std::size_t>(index)] : std::u16string();
}

bool ComboBox::SetCurSel(int index) {
  if (index != kNoSelection && (index < 0 || index >= GetCount())) return false;
  selection_ = index;
  SetEditText(index == kNoSelection ? std::u16string() : items_[static_cast<std::size_t>(index)]);
  return true;
}

// Leaves selection_ alone, so after typing the field's text can differ from the selected item's.
void ComboBox::SetEditText(std::u16string_view text) {
  SetWindowText(text);
  Invalidate(false);
}

std::u16string ComboBox::GetEditText() const { return GetWindowText(); }

void ComboBox::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  Invalidate(false);
}

void ComboBox::SetFont(const gfx::Font* font, bool redraw) {
  // The pointer is kept, not the font: the caller's font must outlive its use here. Null returns
  // to the default font.
  font_ = font;
  if (redraw) Invalidate(false);
}

const gfx::Font& ComboBox::Font() const { return font_ != nullptr ? *font_ : DefaultComboFont(); }

void ComboBox::SetMaxVisibleItems(int count) { maxVisible_ = std::max(1, count); }

int ComboBox::ItemHeight() const {
  // Measures a sample with an ascender and a descender, so the rows are equally high whatever the
  // items say. A measured 19.2 becomes 20, plus 6 pixels of spacing: 26.
  return static_cast<int>(gfx::MeasureText(u"Ag", Font()).Ceil().height) + 6;
}

void ComboBox::ShowDropDown(bool show) {
  // Makes repeated calls harmless, and guarantees that list_ exists when the closing branch below
  // uses it.
  if (show == GetDroppedState()) return;
  if (!show) {
    list_->Close();
    return;
  }
  if (!IsWindow()) return;
  if (!list_) list_ = std::make_unique<ComboList>(*this);
  list_->Open();
  Invalidate(false);
}

bool ComboBox::GetDroppedState() const { return list_ && list_->IsOpen(); }

win::WindowHandle ComboBox::DroppedList() const { return GetDroppedState() ? list_->Handle() : nullptr; }

win::Rect ComboBox::ListItemRect(int index) const {
  if (!GetDroppedState() || index < 0 || index >= GetCount()) return {};
  return list_->ItemRect(index);
}

void ComboBox::UserSelect(int index) {
  // Closes before checking the index, so Enter with no hot item just closes the list. The
  // notification goes last, so the parent's handler finds the list closed and the new selection
  // and text in place.
  ShowDropDown(false);
  if (index < 0 || index >= GetCount()) return;
  SetCurSel(index);
  win::NotifyParentCommand(Handle(), win::Code::SelChange);
}

win::Rect ComboBox::ArrowRect() const {
  const win::Rect client = GetClientRect();
  // As wide as the box is high, less a border's worth: 24 for the 26-pixel box at scale 1, and in
  // proportion at every other scale.
  const int width = std::max(0, client.height * 12 / 13);
  return win::Rect{client.Right() - width, 0, width, client.height};
}

bool ComboBox::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::LButtonDown:
    case win::Msg::LButtonDblClk: OnLButtonDown(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::KeyDown: OnKey(m.KeyCode()); return win::Handled(result, 0);
    // In a dialog: the arrows are the box's; a dropped list takes Esc and Enter too.
    case win::Msg::GetDlgCode: return win::Handled(result, GetDroppedState() ? win::DlgCode::WantAllKeys : 0);
    case win::Msg::Char: OnChar(static_cast<char32_t>(m.wParam)); return win::Handled(result, 0);
    case win::Msg::Enable:
      if (m.wParam == 0) ShowDropDown(false);
      Invalidate(false);
      return win::Handled(result, 0);
    case win::Msg::ShowWindow:
      // The list is a popup window of its own, so it is closed explicitly when the box is hidden.
      if (m.wParam == 0) ShowDropDown(false);
      return false;
    // A later ShowDropDown builds a new list.
    case win::Msg::Destroy: list_.reset(); return false;
  }
  return false;
}

void ComboBox::OnLButtonDown(win::Point at) {
  win::SetFocus(Handle());
  // In an editable field a click beside the arrow just takes the focus.
  if (readOnly_ || ArrowRect().Contains(at)) ShowDropDown(!GetDroppedState());
}

void ComboBox::OnKey(win::Key key) {
  switch (key) {
    case win::Key::Down:
    case win::Key::Up: {
      if (GetCount() == 0) return;
      const int step = key == win::Key::Down ? 1 : -1;
      // Without a selection both keys start at item 0. The ends do not wrap: Down on the last of 3
      // items stays at 2, and nothing is sent.
      const int next = selection_ == kNoSelection ? 0 : std::clamp(selection_ + step, 0, GetCount() - 1);
      if (next != selection_) {
        // UserSelect closes the list, so its state is saved first; reopening also scrolls to the
        // new selection and makes it hot.
        const bool dropped = GetDroppedState();
        UserSelect(next);
        if (dropped) ShowDropDown(true);
      }
      return;
    }
    case win::Key::Escape: ShowDropDown(false); return;
    case win::Key::Return:
      if (GetDroppedState()) UserSelect(list_->HotItem());
      return;
    // Backspace is handled as a key; OnChar drops its character code with the other control codes,
    // so it takes effect once.
    case win::Key::Back:
      if (!readOnly_) {
        std::u16string text = GetEditText();
        if (!text.empty()) {
          // A surrogate pair goes as one character.
          const bool pair = text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF;
          text.resize(text.size() - (pair ? 2 : 1));
          SetEditText(text);
        }
      }
      return;
    default: return;
  }
}

void ComboBox::OnChar(char32_t codePoint) {
  if (readOnly_ || codePoint < 0x20 || codePoint == 0x7F || codePoint > 0x10FFFF) return;
  std::u16string added;
  if (codePoint >= 0x10000) {
    // Splits the code point into a UTF-16 pair: 0x1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00. Halves that arrive as separate messages take the other branch and join up in the
    // text.
    const char32_t v = codePoint - 0x10000;
    added = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
  } else {
    added = std::u16string(1, static_cast<char16_t>(codePoint));
  }
  SetEditText(GetEditText() + added);
}

void ComboBox::Paint() {
  win::PaintScope scope(Handle());
  gfx::Canvas& canvas = scope.Canvas();
  const win::Rect client = scope.ClientRect();

  const paint::ParentColours parent = paint::AskParentColours(
      Handle(), readOnly_ ? win::Msg::CtlColorStatic : win::Msg::CtlColorEdit, Font());
  // The field is always filled: a hollow answer still gets the background colour.
  const gfx::Colour fill = parent.fill.value_or(parent.colours.background);
  const bool enabled = IsWindowEnabled();
  const bool dropped = GetDroppedState();
  paint::Body(canvas, client, enabled ? fill : paint::Faded(fill, gfx::Colour::FromGdi(0xF0F0F0)), 0, 0,
              dropped ? kHotBorder : kBorder);

  const win::Rect arrow = ArrowRect();
  const int cx = arrow.x + arrow.width / 2;
  const int cy = arrow.y + arrow.height / 2;
  // For the 24-pixel arrow of a 26-pixel box half is 4: the chevron runs from 4 left and 2 above
  // the centre down to 2 below it, and up again on the right.
  const int half = std::max(3, arrow.width / 6);
  const gfx::Pen pen{enabled ? kArrow : paint::Faded(kArrow), 1.5};
  canvas.DrawLine(cx - half, cy - half / 2.0, cx, cy + half / 2.0, pen);
  canvas.DrawLine(cx, cy + half / 2.0, cx + half, cy - half / 2.0, pen);

  // Multiplies before dividing to keep precision: 26 pixels of height give an inset of 6, and 39
  // give 9.
  const int inset = std::max(1, client.height * kTextInset / kBaseHeight);
  // The width ends at the arrow and is held at 0 when the box is too narrow for any text.
  const win::Rect text{inset, 1, std::max(0, arrow.x - inset), client.height - 2};
  canvas.DrawText(GetEditText(), parent.font,
                  enabled ? parent.colours.text : paint::Faded(parent.colours.text), text,
                  gfx::TextFormat::SingleLine().WithEllipsis());
}

}  // namespace view
