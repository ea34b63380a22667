/*
 * Keeps two child windows inside a connection window, a column listing the phone's sections and a
 * manager view with cards for top-level ones, and moves, shows and hides them as the module's
 * records arrive. kStartScan creates the pair from the sections HostBus has learned; later records
 * find it in panes_ by connection window and change nothing when there is none. Both views paint
 * from their own copies of the items. A pair is dropped once its connection window no longer
 * exists.
 */
#include "DeviceManagerPanes.h"

#include <tarvel/Commands.h>
#include "gfx/Canvas.h"

namespace tarvel::host {

namespace {

constexpr gfx::Colour kColumnBackground = gfx::Colour::FromRgb(0xF8, 0xFA, 0xFC);
constexpr gfx::Colour kText = gfx::Colour::FromRgb(0x1E, 0x29, 0x3B);
constexpr gfx::Colour kSubText = gfx::Colour::FromRgb(0x64, 0x74, 0x8B);
constexpr gfx::Colour kSelected = gfx::Colour::FromRgb(0xE0, 0xEC, 0xFD);
constexpr gfx::Colour kCard = gfx::Colour::FromRgb(0xF1, 0xF5, 0xF9);

using command::Is;

// A plain window of the host's that paints all of itself at the DPI scale.
class HostPane : public win::Window {
 public:
  explicit HostPane(float scale) : scale_(scale) {}

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    switch (m.id) {
      case win::Msg::Paint: {
        win::PaintScope paint(Handle());
        Paint(paint.Canvas(), paint.ClientRect());
        return win::Handled(result, 0);
      }
      // Claims the background as erased, since Paint fills the whole client area; erasing it first
      // would flicker.
      case win::Msg::EraseBackground: return win::Handled(result, 1);
    }
    return false;
  }
  virtual void Paint(gfx::Canvas& canvas, const gfx::Rect& client) = 0;
  // Truncates: 15 at a scale of 1.25 is 18.75 and gives 18.
  int Scaled(int n) const { return static_cast<int>(n * scale_); }

 private:
  float scale_;
};

}  // namespace

// The host's list of the phone's feature sections.
class DeviceManagerPanes::SectionColumn : public HostPane {
 public:
  SectionColumn(float scale, std::vector<SectionItem> items) : HostPane(scale), items_(std::move(items)) {}

 private:
  void Paint(gfx::Canvas& canvas, const gfx::Rect& client) override {
    canvas.FillRect(client, kColumnBackground);
    const gfx::Font top(Scaled(15), gfx::FontWeight::Bold), sub(Scaled(14), gfx::FontWeight::Normal);
    // At scale 1 a top-level row takes 12 to 52, and a child row after it 52 to 82.
    int y = Scaled(12);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const SectionItem& item = items_[i];
      const bool topLevel = item.parentId == 0;
      const int height = topLevel ? Scaled(40) : Scaled(30);
      const gfx::Rect row{0, y, client.width, height};
      if (i == 0) canvas.FillRect(row, kSelected);
      // A top-level label after its icon starts at 20 + 24 + 12 = 56, the indent of child rows, so
      // the texts line up.
      int x = Scaled(topLevel ? 20 : 56);
      if (item.icon != nullptr) {
        const int side = Scaled(24);
        canvas.DrawImage(*item.icon, gfx::Rect{x, y + (height - side) / 2, side, side});
        x += side + Scaled(12);
      }
      canvas.DrawText(item.label, topLevel ? top : sub, topLevel ? kText : kSubText,
                      gfx::Rect{x, y, client.width - x - Scaled(8), height}, gfx::TextFormat::SingleLine());
      y += height;
    }
  }

  std::vector<SectionItem> items_;
};

// The host's device manager: the phone's name, how it is connected, and its sections at a glance.
class DeviceManagerPanes::ManagerView : public HostPane {
 public:
  ManagerView(float scale, std::vector<SectionItem> items) : HostPane(scale), items_(std::move(items)) {}
  void SetName(std::u16string name) {
    name_ = std::move(name);
    // Before Create there is nothing to repaint; the first Paint picks the name up.
    if (IsWindow()) Invalidate();
  }

 private:
  void Paint(gfx::Canvas& canvas, const gfx::Rect& client) override {
    canvas.FillRect(client, gfx::Colour::FromGdi(0xFFFFFF));
    const int margin = Scaled(32);
    canvas.DrawText(name_.empty() ? u"Phone" : name_, gfx::Font(Scaled(24), gfx::FontWeight::Bold), kText,
                    gfx::Rect{margin, margin, client.width - 2 * margin, Scaled(34)},
                    gfx::TextFormat::SingleLine());
    canvas.DrawText(u"Connected \u00B7 ready to manage", gfx::Font(Scaled(15), gfx::FontWeight::Normal),
                    kSubText, gfx::Rect{margin, margin + Scaled(38), client.width - 2 * margin, Scaled(24)},
                    gfx::TextFormat::SingleLine());
    // One card per top-level section.
    const int cardW = Scaled(150), cardH = Scaled(110), gap = Scaled(16);
    int x = margin, y = margin + Scaled(84);
    for (const SectionItem& item : items_) {
      if (item.parentId != 0 || item.id == 1) continue;
      // In a client 600 wide at scale 1, cards start at 32, 198 and 364. The next would end at
      // 680, past 568, so it goes to x 32 and y 116 + 126 = 242.
      if (x + cardW > client.width - margin) {
        x = margin;
        y += cardH + gap;
      }
      const gfx::Rect card{x, y, cardW, cardH};
      canvas.FillRoundRect(card, Scaled(10), kCard);
      if (item.icon != nullptr) {
        const int side = Scaled(36);
        canvas.DrawImage(*item.icon, gfx::Rect{x + (cardW - side) / 2, y + Scaled(18), side, side});
      }
      canvas.DrawText(item.label, gfx::Font(Scaled(15), gfx::FontWeight::Bold), kText,
                      gfx::Rect{x, y + Scaled(64), cardW, Scaled(28)},
                      gfx::TextFormat::SingleLine(gfx::HAlign::Center));
      x += cardW + gap;
    }
  }

  std::vector<SectionItem> items_;
  std::u16string name_;
};

// The header declares this type only by name. The destructor needs it complete for the unique_ptr
// in panes_, so it is defined below this point.
struct DeviceManagerPanes::Panes {
  std::unique_ptr<SectionColumn> column;
  std::unique_ptr<ManagerView> manager;
  HostRect columnRect{};
};

DeviceManagerPanes::DeviceManagerPanes(HostBus& bus, float scale) : bus_(bus), scale_(scale) {}
DeviceManagerPanes::~DeviceManagerPanes() = default;

// Null when no kStartScan has made panes for the window or they have been dropped, so callers must
// test the result.
DeviceManagerPanes::Panes* DeviceManagerPanes::PanesOf(win::WindowHandle connectWindow) {
  const auto it = panes_.find(connectWindow);
  return it != panes_.end() ? it->second.get() : nullptr;
}

// Only the manager view holds the name, so it has to be set after kStartScan has made the panes,
// and again after another kStartScan for the same window.
void DeviceManagerPanes::SetDeviceName(win::WindowHandle connectWindow, std::u16string name) {
  if (Panes* panes = PanesOf(connectWindow)) panes->manager->SetName(std::move(name));
}

void DeviceManagerPanes::Layout(win::WindowHandle connectWindow, const HostRect& column) {
  Panes* panes = PanesOf(connectWindow);
  if (panes == nullptr || !win::IsWindow(connectWindow)) return;
  panes->columnRect = column;
  const gfx::Rect client = win::GetClientRect(connectWindow);
  const gfx::Rect columnRect = gfx::Rect::FromLTRB(column.left, column.top, column.right, column.bottom);
  // The module draws its separator at the column's right edge; the manager starts right of it.
  const gfx::Rect managerRect =
      gfx::Rect::FromLTRB(column.right + 1, column.top, client.width, column.bottom);
  panes->column->MoveWindow(columnRect);
  panes->manager->MoveWindow(managerRect);
}

// Acts on a record by its command name. The bus must have learned the sections first, which
// HostBus::Receive ensures by calling Learn before its listener.
void DeviceManagerPanes::OnModuleCommand(const CommandRequest& r) {
  if (Is(r, command::kStartScan) && r.data != nullptr) {
    const std::vector<SectionItem>* items = bus_.SectionsOf(r.window);
    if (items == nullptr || !win::IsWindow(r.window)) return;
    auto panes = std::make_unique<Panes>();
    // Each view takes the items by value, so a later refill of the bus's list does not touch them.
    panes->column = std::make_unique<SectionColumn>(scale_, *items);
    panes->manager = std::make_unique<ManagerView>(scale_, *items);
    // Created at a token size; Layout gives the real rectangles, and finds the panes only once
    // they are in the map.
    panes->column->Create(r.window, gfx::Rect{0, 0, 1, 1}, u"", win::Style::StandardChild);
    panes->manager->Create(r.window, gfx::Rect{0, 0, 1, 1}, u"", win::Style::StandardChild);
    panes_[r.window] = std::move(panes);
    HostRect column;
    // The data is an untyped pointer, so the rectangle is copied out of it rather than read
    // through a cast.
    std::memcpy(&column, r.data, sizeof column);
    Layout(r.window, column);
  } else if (Is(r, command::kChangeSize) && r.data != nullptr) {
    HostRect column;
    std::memcpy(&column, r.data, sizeof column);
    Layout(r.window, column);
  } else if (Is(r, command::kShowSection)) {
    if (Panes* panes = PanesOf(r.window)) {
      // Any section hides the manager; the column stays only for the value 1.
      panes->column->ShowWindow(r.integer == 1);
      panes->manager->ShowWindow(false);
    }
  } else if (Is(r, command::kShowManager)) {
    if (Panes* panes = PanesOf(r.window)) {
      panes->column->ShowWindow(true);
      panes->manager->ShowWindow(true);
    }
  } else if (Is(r, command::kDeviceDisconnect)) {
    // The phone is no longer managed: what SHOW_MANAGER showed goes, the manager and the section
    // column. The module's MtpNotice sends no SHOW_SECTION, so after the device manager only this
    // record tells the host that the column is no longer wanted; a return to Home shows it again
    // (SHOW_SECTION 1).
    if (Panes* panes = PanesOf(r.window)) {
      panes->manager->ShowWindow(false);
      panes->column->ShowWindow(false);
    }
  } else if (Is(r, command::kRemoveDevice) && r.integer == 0 && r.data != nullptr) {
    // The connection window may stay (the last entry, kept as "No Device") and take the next phone: its
    // panes stay with it, and go only with the window.
    if (Panes* panes = PanesOf(static_cast<win::WindowHandle>(r.data))) {
      panes->manager->ShowWindow(false);
      // An empty name makes Paint fall back to "Phone" until another name is set.
      panes->manager->SetName({});
    }
  }
  // Entries of destroyed connection windows must not linger, since Windows may give the same
  // handle value to a new window.
  std::erase_if(panes_, [](const auto& entry) { return !win::IsWindow(entry.first); });
}

}  // namespace tarvel::host
