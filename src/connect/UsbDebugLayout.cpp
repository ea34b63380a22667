#include "connect/UsbDebugLayout.h"

#include <algorithm>
#include <optional>

#include "connect/UsbDebugSolutions.h"
#include "gfx/Bitmap.h"
#include "module/Module.h"

namespace tarvel {

const UsbGuideMetrics& UsbGuideMetrics::Get() {
  static const UsbGuideMetrics metrics{
      .contentRightInset = Scaled(100),
      .contentBottomInset = Scaled(70),
      .titleTop = Scaled(100),
      .pictureTop = Scaled(60),
      .pictureGap = Scaled(30),
      .arrowGap = Scaled(10),
      .captionReach = Scaled(20),
      .switchGap = std::max(1, Scaled(1)),  // a gap below scale 1 too
      .switchMargin = {Scaled(16), Scaled(5)},
      .switchRadius = Scaled(6),
      .switchRowLeftGap = Scaled(10),
  };
  return metrics;
}

gfx::Rect GuideContent(const ConnectMetrics& m, gfx::Size client) {
  const UsbGuideMetrics& g = UsbGuideMetrics::Get();
  return gfx::Rect::FromLTRB(m.guideLeft, m.guideContentTop, client.width - g.contentRightInset,
                             client.height - g.contentBottomInset);
}

namespace {

// The entry's n-th image when it loaded, else null.
const ImageInfo* LoadedImage(const ImageSolution* entry, std::size_t n) {
  if (entry == nullptr || entry->images.size() <= n) return nullptr;
  const ImageInfo* image = entry->images[n].get();
  return image != nullptr && image->bitmap != nullptr ? image : nullptr;
}

GuidePicture Whole(const ImageInfo* image, int left, int top) {
  const gfx::Size size = image->bitmap->GetSize();
  return GuidePicture{image, gfx::Rect{left, top, size.width, size.height}, gfx::Rect::FromSize(size), left};
}

// Cuts `cut` pixels off the picture's left or right side.
void CutLeft(GuidePicture& picture, int cut) {
  cut = std::clamp(cut, 0, picture.dest.width);
  picture.dest =
      gfx::Rect{picture.dest.x + cut, picture.dest.y, picture.dest.width - cut, picture.dest.height};
  picture.source =
      gfx::Rect{picture.source.x + cut, picture.source.y, picture.source.width - cut, picture.source.height};
}

void CutRight(GuidePicture& picture, int cut) {
  cut = std::clamp(cut, 0, picture.dest.width);
  picture.dest.width -= cut;
  picture.source.width -= cut;
}

}  // namespace

GuidePage LayoutGuidePage(const gfx::Rect& content, const ImageSolution* entry, int page) {
  const UsbGuideMetrics& g = UsbGuideMetrics::Get();
  GuidePage layout;
  // The guide starts at the first picture: without it there is nothing to show.
  const ImageInfo* first = LoadedImage(entry, 0);
  if (first == nullptr) return layout;
  const ImageInfo* second = LoadedImage(entry, 1);
  const int top = content.y + g.pictureTop;

  GuidePicture one = Whole(first, content.x, top);
  std::optional<GuidePicture> two;
  if (second != nullptr) two = Whole(second, one.dest.Right() + g.pictureGap, top);
  layout.overflow = one.dest.width + g.pictureGap + (two ? two->dest.width : 0) - content.width;

  if (page == 0) {
    if (layout.overflow > 0 && two) {
      CutRight(*two, layout.overflow);
      layout.showAdvance = true;
    }
  } else if (layout.overflow > 0) {
    // The first picture slides left under the content's left edge; the second follows it.
    one.unshiftedLeft = content.x - layout.overflow;
    CutLeft(one, layout.overflow);
    one.dest.x = content.x;
    if (two) {
      two->dest.x -= layout.overflow;
      two->unshiftedLeft = two->dest.x;
    }
    layout.showBack = true;
  }
  // A picture taller than the content is cut at its bottom, above the FAQ link and the main button.
  for (GuidePicture* picture : {&one, two ? &*two : nullptr}) {
    if (picture == nullptr) continue;
    const int cut = std::max(0, picture->dest.Bottom() - content.Bottom());
    picture->dest.height = std::max(0, picture->dest.height - cut);
    picture->source.height = std::max(0, picture->source.height - cut);
  }
  if (!one.dest.IsEmpty()) layout.pictures.push_back(one);
  if (two && !two->dest.IsEmpty()) layout.pictures.push_back(*two);
  return layout;
}

gfx::Rect PlaceBackArrow(const gfx::Rect& content, gfx::Size arrow) {
  const int gap = UsbGuideMetrics::Get().arrowGap;
  return gfx::Rect{content.x - gap - arrow.width, content.y + (content.height - arrow.height) / 2,
                   arrow.width, arrow.height};
}

gfx::Rect PlaceAdvanceArrow(const gfx::Rect& content, gfx::Size arrow) {
  const int gap = UsbGuideMetrics::Get().arrowGap;
  return gfx::Rect{content.Right() + gap, content.y + (content.height - arrow.height) / 2, arrow.width,
                   arrow.height};
}

namespace {

// The one width that the switches wider than it are narrowed to, so that all take at most `room`; no
// limit when they fit as they are.
int SwitchWidthCap(const std::vector<gfx::Size>& switches, int room) {
  std::vector<int> widths;
  long long total = 0;
  for (const gfx::Size& size : switches) {
    widths.push_back(size.width);
    total += size.width;
  }
  if (total <= room) return std::numeric_limits<int>::max();
  std::sort(widths.begin(), widths.end());
  // Fill from the narrowest: the first width that cannot be kept for the rest is where the cap lies.
  long long kept = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const long long rest = static_cast<long long>(widths.size() - i);
    if (kept + rest * widths[i] > room) return static_cast<int>(std::max(1LL, (room - kept) / rest));
    kept += widths[i];
  }
  return widths.back();
}

}  // namespace

std::vector<gfx::Rect> LayoutSwitchRow(const gfx::Rect& content, const std::vector<gfx::Size>& switches,
                                       int leftLimit) {
  const int gap = UsbGuideMetrics::Get().switchGap;
  std::vector<gfx::Rect> row(switches.size());
  if (switches.empty()) return row;
  const int gaps = gap * static_cast<int>(switches.size() - 1);
  const int cap = SwitchWidthCap(switches, content.Right() - leftLimit - gaps);
  const int bottom = content.y - gap;
  int right = content.Right();
  for (std::size_t i = switches.size(); i-- > 0;) {
    const gfx::Size size{std::min(switches[i].width, cap), switches[i].height};
    row[i] = gfx::Rect{right - size.width, bottom - size.height, size.width, size.height};
    right = row[i].x - gap;
  }
  return row;
}

bool PlaceCaption(const gfx::Rect& content, int unshiftedLeft, int start, int end, CaptionPlace& place) {
  const UsbGuideMetrics& g = UsbGuideMetrics::Get();
  // The range comes from the settings: values far beyond any screenshot are held where their scaled
  // sums cannot overflow (such a caption lands outside the content and is not drawn).
  constexpr int kFarOut = 1 << 20;
  start = std::clamp(start, -kFarOut, kFarOut);
  end = std::clamp(end, -kFarOut, kFarOut);
  place.left = unshiftedLeft + Scaled(start);
  const int right = std::min(unshiftedLeft + Scaled(end) + g.captionReach, content.Right());
  place.widthLimit = right - place.left;
  return place.left >= 0 && place.widthLimit > 0;
}

gfx::Rect CaptionBox(const gfx::Rect& content, const CaptionPlace& place, int textHeight, int pictureTop) {
  const UsbGuideMetrics& g = UsbGuideMetrics::Get();
  int top = content.y + (g.pictureTop - textHeight) / 2;
  if (top < content.y) top = content.y + Scaled(1);
  return gfx::Rect::FromLTRB(place.left, top, place.left + place.widthLimit, pictureTop - 1);
}

}  // namespace tarvel
