// The Home section: the USB-connect picture, the backup and restore tool buttons, and the feature
// sections the host shows in the left column.

#include <array>

#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "controls/ToolButton.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "module/Commands.h"
#include "module/HostAbi.h"
#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel {
namespace {

// Paints the Home view, creates and places its two tool buttons, and sends the host the feature
// sections for its left column. PaintHome and PlaceToolButtons each compute the layout anew from
// client size, picture size and CaptionHeight, so buttons and picture agree without stored
// rectangles. PlaceToolButtons has nothing to move until CreateToolButtons has run. SendStartScan
// is independent of painting: it turns the constant section table into a request with translated
// labels and icons from TableImage.
struct SectionRow {
  std::int32_t id;
  std::int32_t parentId;
  const char* icon;  // null for a sub-section
  const char* label;
};

// A parent id of 0 marks a top-level section; otherwise it is the id of a row further up, as
// "Camera" (10) belongs to "Photos" (9). Ids are written out, so moving a row does not renumber
// it.
constexpr std::array<SectionRow, FeatureSectionTable::kSectionCount> kFeatureSections = {{
    {1, 0, "common\\section\\section-home.png", "Home"},
    {2, 0, "common\\section\\section-apps.png", "Apps"},
    {3, 2, nullptr, "User Apps"},
    {4, 0, "common\\section\\section-contacts.png", "Contacts"},
    {5, 4, nullptr, "All Contacts"},
    {6, 4, nullptr, "Call Logs"},
    {7, 0, "common\\section\\section-sms.png", "SMS"},
    {8, 0, "common\\section\\section-music.png", "Music"},
    {9, 0, "common\\section\\section-photo.png", "Photos"},
    {10, 9, nullptr, "Camera"},
    {11, 9, nullptr, "Library"},
    {12, 0, "common\\section\\section-video.png", "Videos"},
    {13, 0, "common\\section\\section-book.png", "Books"},
}};

const gfx::Colour kSeparator = gfx::Colour::FromGdi(0xABABAB);

}  // namespace

void ConnectWindow::CreateToolButtons() {
  // Holds a reference to the owning pointer in the controls, so that the loop's assignment fills
  // that member directly.
  struct Tool {
    std::unique_ptr<ToolButton>& button;
    int id;
    const char* picture;
    const char* title;
    const char* subtitle;
  };
  const Resources& r = *resources_;
  const Tool tools[] = {
      {controls_->backupTool, kBackupToolId, "super-toolkit\\backup.png", "One-Click Backup",
       "Back up all of your Android device data to your PC"},
      {controls_->restoreTool, kRestoreToolId, "super-toolkit\\restore.png", "Restore",
       "Restore data from previous backup"},
  };
  for (const Tool& tool : tools) {
    tool.button = std::make_unique<ToolButton>(TableImage(tool.picture), Translate(tool.title),
                                               Translate(tool.subtitle));
    ToolButton& button = *tool.button;
    // Scale, fonts and colours are set before Create, so the button's window has them from the
    // start.
    button.scale = g_dpiScale;
    button.titleFont = r.font18Bold;
    button.subtitleFont = r.font15;
    button.badgeFont = r.font14;
    button.borderColour = button.normalBorderColour = gfx::Colour::FromGdi(0xCDCFC3);
    button.hoverBorderColour = r.buttonNormal;
    button.pressedFillColour = r.toolboxClick;
    button.Create(Handle(), tool.id);
  }
}

void ConnectWindow::PlaceToolButtons() {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const gfx::Size client = GetClientRect().GetSize();
  const Resources& r = *resources_;
  const gfx::Size picture = r.home != nullptr ? r.home->GetSize() : gfx::Size{};
  const HomeLayout home = tarvel::LayoutHome(m, client, picture, CaptionHeight());
  // Either button may still be null here, which lets placement run before the buttons exist.
  if (controls_->backupTool) controls_->backupTool->MoveWindow(home.tools[0]);
  if (controls_->restoreTool) controls_->restoreTool->MoveWindow(home.tools[1]);
}

// Height of the caption wrapped to its column width. It must measure the same text and font that
// PaintHome queues. Without the font it is 0, and AddText then queues no caption either.
int ConnectWindow::CaptionHeight() const {
  const Resources& r = *resources_;
  if (r.plus15Bold == nullptr) return 0;
  return gfx::MeasureText(Translate("Connect via USB"), *r.plus15Bold, ConnectMetrics::Get().captionWidth)
      .Ceil()
      .height;
}

void ConnectWindow::PaintHome(gfx::Canvas& canvas) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const gfx::Size client = GetClientRect().GetSize();
  Resources& r = *resources_;
  canvas.FillRect(gfx::Rect{m.leftColumn, 0, 1, client.height - m.one}, kSeparator);
  const gfx::Size picture = r.home != nullptr ? r.home->GetSize() : gfx::Size{};
  const HomeLayout home = tarvel::LayoutHome(m, client, picture, CaptionHeight());
  r.drawList.AddImage(r.home, home.picture);
  r.drawList.AddText(Translate("Connect via USB"), home.caption, r.plus15Bold);
}

void ConnectWindow::SendStartScan() {
  FeatureSectionTable table{};
  // Owns the translated strings that the table's label pointers refer to. The array has a fixed
  // size and each element is set before its c_str() is taken, so the pointers hold until this
  // method returns.
  std::array<std::u16string, FeatureSectionTable::kSectionCount> labels;
  for (std::size_t i = 0; i < kFeatureSections.size(); ++i) {
    const SectionRow& row = kFeatureSections[i];
    labels[i] = Translate(row.label);
    FeatureSection& entry = table.sections[i];
    entry.id = row.id;
    entry.parentId = row.parentId;
    entry.minusOne = -1;
    entry.icon = row.icon != nullptr ? TableImage(row.icon) : nullptr;
    entry.label = labels[i].c_str();
  }
  table.one = 1;
  table.fourteen = 14;
  table.deviceKey = deviceKey_;
  table.window = Handle();

  HostRect column{1, 1, ConnectMetrics::Get().leftColumn, GetClientRect().height - 1};
  CommandRequest request = NewRequest(command::kStartScan);
  // Table and column are locals passed by address: the receiver must not use these pointers after
  // SendCommand returns.
  request.pointer = &table;
  request.data = &column;
  request.window = Handle();
  SendCommand(request);
}

}  // namespace tarvel
