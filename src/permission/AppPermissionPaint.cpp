// The permission window's painting: a still layer drawn once per layout (white ground, the band,
// header picture, tip and description, the app logo, each row's title and each access's label), and
// over it each row's status image and each access's state image.

#include "controls/PlainColours.h"
#include "gfx/Canvas.h"
#include "permission/AppPermissionParts.h"
#include "view/Utils.h"

namespace tarvel {
namespace {

constexpr gfx::Colour kBandColour = gfx::Colour::FromGdi(0xFAF3F0);

// Text drawn the GDI+ way, wrapped within its rectangle; a measured rectangle's fraction is kept so
// that the last line is not clipped.
void DrawWrapped(gfx::Canvas& canvas, std::u16string_view text, const gfx::Font* font, const RectF& r) {
  const gfx::Rect box{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w + 0.999f),
                      static_cast<int>(r.h + 0.999f)};
  view::Utils::DrawTextInRect(canvas, text, font, kBlack, box);
}

}  // namespace

const gfx::Bitmap* AppPermissionWindow::ImageOf(PermissionState state) const {
  switch (state) {
    case Granted: return images_->success.get();
    case Pending:
    case Partial: return images_->warning.get();
    case Requesting: return images_->loading.get();
    default: return images_->fail.get();  // Refused, and any value not listed
  }
}

void AppPermissionWindow::InvalidateRowRect(const gfx::Rect& rowRect) {
  InvalidateRect(rowRect.Offset(rowsOrigin_), false);
}

// The window's backing surface is the paint's buffer (its invalid part reaches the screen in one
// piece), so the paint draws straight into it: the still layer's invalid part, then the icons.
void AppPermissionWindow::Paint() {
  win::PaintScope scope(Handle());
  const gfx::Size client = GetClientRect().GetSize();
  if (client.IsEmpty()) return;
  Images& images = *images_;
  if (!images.still || images.still->GetSize() != client) {
    images.still = std::make_unique<gfx::Surface>(client);
    images.stillValid = false;
  }
  if (!images.stillValid) {
    gfx::Canvas still(*images.still);
    PaintStill(still);
    images.stillValid = true;
  }
  gfx::Canvas& canvas = scope.Canvas();
  const gfx::Rect invalid = scope.InvalidRect();
  canvas.DrawSurface(*images.still, invalid.Origin(), invalid, true);
  PaintIcons(canvas);
}

void AppPermissionWindow::InvalidateStill() { images_->stillValid = false; }

void AppPermissionWindow::PaintStill(gfx::Canvas& canvas) {
  const Images& images = *images_;
  canvas.SetImageSmoothing(true);
  canvas.FillRect(GetClientRect(), kWhite);
  canvas.FillRect(band_, kBandColour);
  view::Utils::DrawImage(canvas, images.header.get(), headerRect_);
  DrawWrapped(canvas, tipText_, fonts_.text, tipRect_);
  DrawWrapped(canvas, descriptionText_, fonts_.text, descriptionRect_);
  view::Utils::DrawImage(canvas, images.appLogo.get(), appLogoRect_);
  for (const auto& [type, row] : rows_) {
    DrawWrapped(canvas, row.title, fonts_.bold,
                RectF{row.titleRect.x + rowsOrigin_.x, row.titleRect.y + rowsOrigin_.y, row.titleRect.w,
                      row.titleRect.h});
    for (const AccessEntry& access : row.accesses) {
      const RectF label{access.label.x + rowsOrigin_.x, access.label.y + rowsOrigin_.y, access.label.w,
                        access.label.h};
      DrawWrapped(canvas, accessLabels_[access.kind], fonts_.bold, label);
    }
  }
}

// The icons of the rows' statuses (the loading image's current frame while requesting) and of the
// accesses' states; none overlaps a text of the still layer.
void AppPermissionWindow::PaintIcons(gfx::Canvas& canvas) {
  canvas.SetImageSmoothing(true);
  for (const auto& [type, row] : rows_) {
    view::Utils::DrawImage(canvas, ImageOf(row.status), row.statusIcon.Offset(rowsOrigin_));
    for (const AccessEntry& access : row.accesses) {
      view::Utils::DrawImage(canvas, ImageOf(access.state), access.stateIcon.Offset(rowsOrigin_));
    }
  }
}

}  // namespace tarvel
