// The permission window's layout: the header picture with the tip below it, the description beside
// it, the band of rows below the description, the settings link under the band, and the app logo with
// the privacy link at the bottom.

#include <algorithm>

#include "gfx/Text.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "permission/AppPermissionParts.h"
#include "permission/PermissionLinks.h"
#include "view/Utils.h"

namespace tarvel {
namespace {

// A text's wrapped bounding box in a GDI+ font (a null font measures in the default one).
gfx::SizeF Measure(std::u16string_view text, const gfx::Font* font, int width = gfx::kUnboundedWidth) {
  return gfx::MeasureText(text, font != nullptr ? *font : gfx::Font(), width);
}

}  // namespace

const PermissionLayout& PermissionLengths() {
  // The values fill a to l and then logo by position: before scaling, a is 30, j is 260 and logo
  // is 54. A length added in the middle of the struct shifts the rest.
  static const PermissionLayout lengths{Scaled(30), Scaled(40), Scaled(40), Scaled(20), Scaled(84),
                                        Scaled(20), Scaled(30), Scaled(10), Scaled(4),  Scaled(260),
                                        Scaled(20), Scaled(2),  Scaled(54)};
  return lengths;
}

gfx::Size ScaledImageSize(const gfx::Bitmap* image) {
  if (image == nullptr) return {};
  const gfx::Size size = image->GetSize();
  // The product is cut, not rounded: 25 pixels at a factor of 1.5 give 37.
  return {static_cast<int>(static_cast<float>(size.width) * g_dpiScale),
          static_cast<int>(static_cast<float>(size.height) * g_dpiScale)};
}

void AppPermissionWindow::LoadImages() {
  Images& images = *images_;
  if (images.loaded) return;
  // Set before the loading, so an image that could not be loaded is not tried again at the next
  // OnShow; a null image then counts as an empty size in the layout.
  images.loaded = true;
  images.header = LoadThemeImage(u"connect\\permission\\allow.png");
  images.success = LoadThemeImage(u"connect\\permission\\successs.png");
  images.fail = LoadThemeImage(u"connect\\permission\\fail.png");
  images.warning = LoadThemeImage(u"connect\\permission\\warning.png");
  images.loading = LoadThemeImage(u"connect\\permission\\loading.gif");
  images.appLogo = LoadThemeImage(u"connect\\permission\\app-logo.png");
  if (images.loading != nullptr) view::Utils::StoreGifInternal(*images.loading, loadingDelays_);
}

gfx::Size AppPermissionWindow::IconSize(PermissionState state) const {
  return ScaledImageSize(ImageOf(state));
}

int AppPermissionWindow::RetryTextWidth() const {
  return view::Utils::GetTextExtent(LinkPlainText(retryTemplate_), fonts_.retry).width;
}

void AppPermissionWindow::Layout() {
  InvalidateStill();
  const PermissionLayout& s = PermissionLengths();
  const gfx::Rect client = GetClientRect();

  const gfx::Size header = ScaledImageSize(images_->header.get());
  headerRect_ = gfx::Rect{s.a, s.b, header.width, header.height};
  tipRect_ = RectF{static_cast<float>(s.a), static_cast<float>(s.b + header.height + s.d),
                   static_cast<float>(header.width), 0};
  tipRect_.h = static_cast<float>(Measure(tipText_, fonts_.text, header.width).height);
  descriptionRect_.x = static_cast<float>(s.a + header.width + s.c);
  descriptionRect_.y = static_cast<float>(s.b);
  // The right margin equals the left one: with a client width of 800 and a header 200 wide,
  // unscaled, x is 270 and the width 500, ending at 770.
  descriptionRect_.w = static_cast<float>(client.width - s.a) - descriptionRect_.x;
  descriptionRect_.h =
      static_cast<float>(Measure(descriptionText_, fonts_.text, static_cast<int>(descriptionRect_.w)).height);

  const int bandLeft = static_cast<int>(descriptionRect_.x);
  const int bandRight = static_cast<int>(descriptionRect_.x + descriptionRect_.w);
  const int bandTop = static_cast<int>(descriptionRect_.y + descriptionRect_.h) + s.d;
  // A band without height for now: PlaceAccesses reads its width during LayoutRows, while its
  // height is known only after the rows are placed.
  band_ = gfx::Rect::FromLTRB(bandLeft, bandTop, bandRight, bandTop);

  // Titles end at j and the retry link starts there, so the accesses begin past the link's text:
  // 260 + 8 + 50 = 318 for a text 50 wide, unscaled.
  accessColumn_ = s.j + 2 * s.i + RetryTextWidth();
  const int rowsHeight = LayoutRows();
  band_ = gfx::Rect::FromLTRB(bandLeft, bandTop, bandRight, bandTop + 2 * s.k + rowsHeight);
  rowsOrigin_ = gfx::Point{bandLeft, bandTop + s.k};
  const gfx::Size loading = ScaledImageSize(images_->loading.get());
  // In row coordinates, like the rows' rectangles; InvalidateRowRect adds rowsOrigin_. OnTimer
  // repaints this strip on each tick.
  animatedArea_ = gfx::Rect::FromLTRB(s.h, 0, s.h + loading.width, rowsHeight);

  // The settings link's height is measured from the stored template, before its markers are replaced.
  const int descriptionWidth = static_cast<int>(descriptionRect_.w);
  const int settingsHeight =
      view::Utils::GetTextExtent(settingsTemplate_, fonts_.link, descriptionWidth).height;
  const gfx::Rect settings{bandLeft, band_.Bottom() + s.g, descriptionWidth, settingsHeight};
  settingsLink_.MoveWindow(settings, true);

  // The logo goes below the lower of the two columns: with the tip ending at 300 and the settings
  // link at 340, it starts at 360, unscaled.
  const int logoTop = std::max(static_cast<int>(tipRect_.y + tipRect_.h), settings.Bottom()) + s.f;
  appLogoRect_ = gfx::Rect{s.e, logoTop, s.logo, s.logo};
  const int privacyWidth = client.width - s.logo - s.g - s.a - s.e;
  const int privacyHeight =
      view::Utils::GetTextExtent(LinkPlainText(privacyTemplate_, appName_), fonts_.link, privacyWidth).height;
  privacyLink_.MoveWindow(
      gfx::Rect{s.e + s.logo + s.g, logoTop + (s.logo - privacyHeight) / 2, privacyWidth, privacyHeight},
      true);
}

// Places the rows one below another from y = 0 and returns their total height without the band's
// padding. Heights of 24 and 30 give tops of 0 and 44 and a result of 74, unscaled; no rows give
// 0.
int AppPermissionWindow::LayoutRows() {
  const PermissionLayout& s = PermissionLengths();
  int y = 0;
  for (auto& [type, row] : rows_) {
    if (y != 0) y += s.k;
    const gfx::Size icon = IconSize(row.status);
    row.statusIcon = gfx::Rect{s.h, y, icon.width, icon.height};
    const float titleX = static_cast<float>(s.h + icon.width + s.i);
    // The width shrinks by what the icon takes, so titles end at j whatever the icon: an icon 20
    // wide gives x = 34 and a width of 226, unscaled.
    const float titleWidth = static_cast<float>(s.j) - titleX;
    row.titleRect =
        RectF{titleX, static_cast<float>(y), titleWidth,
              static_cast<float>(Measure(row.title, fonts_.bold, static_cast<int>(titleWidth)).height)};
    PlaceAccesses(row, y);
    y += std::max(static_cast<int>(row.titleRect.h), icon.height);
  }
  return y;
}

// Entries run along the row's line from the access column; one whose icon would cross the band's
// right edge goes to a second line at the access column instead. The row keeps its height.
void AppPermissionWindow::PlaceAccesses(PermissionRow& row, int y) {
  const PermissionLayout& s = PermissionLengths();
  const int bandWidth = band_.width;
  int column = accessColumn_;
  for (AccessEntry& access : row.accesses) {
    const gfx::SizeF label = Measure(accessLabels_[access.kind], fonts_.bold);
    access.label = RectF{static_cast<float>(column), static_cast<float>(y), static_cast<float>(label.width),
                         static_cast<float>(label.height)};
    const gfx::Size icon = IconSize(access.state);
    const auto placeIcon = [&] {
      access.stateIcon = gfx::Rect{static_cast<int>(access.label.x + access.label.w) + s.i,
                                   static_cast<int>(access.label.y + (access.label.h - icon.height) * 0.5f),
                                   icon.width, icon.height};
    };
    placeIcon();
    // Row coordinates start at the band's left edge, so its width is the right limit. With a width
    // of 500, an entry at 412 with a label 70 wide and an icon 20 wide would end at 506 and moves
    // down.
    if (access.stateIcon.Right() > bandWidth) {
      access.label.x = static_cast<float>(accessColumn_);
      access.label.y = access.label.y + access.label.h + static_cast<float>(s.l);
      placeIcon();
      column = accessColumn_;
    } else {
      column = access.stateIcon.Right() + s.h;
    }
  }
}

// Needs a row that LayoutRows has placed. Layout itself does not move the retry links, so a link
// keeps its place until UpdateRetryLink calls this again.
void AppPermissionWindow::PlaceRetryLink(const PermissionRow& row, view::LinkControl& link) {
  const gfx::Size text = view::Utils::GetTextExtent(LinkPlainText(retryTemplate_), fonts_.retry);
  const gfx::Rect placed{static_cast<int>(row.titleRect.x + row.titleRect.w),
                         static_cast<int>(row.titleRect.y), text.width, text.height};
  // A child window takes client coordinates, hence the offset by rowsOrigin_.
  link.MoveWindow(placed.Offset(rowsOrigin_), true);
}

}  // namespace tarvel
