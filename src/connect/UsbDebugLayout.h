#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "connect/ConnectLayout.h"
#include "gfx/Rect.h"

namespace tarvel {

struct ImageInfo;
struct ImageSolution;

// Scaled lengths of the USB-debugging guide, computed once per process.
struct UsbGuideMetrics {
  int contentRightInset;
  int contentBottomInset;
  int titleTop;
  int pictureTop;  // below the content top
  int pictureGap;
  int arrowGap;
  int captionReach;  // how far a caption may run past the end of its range
  int switchGap;
  int switchMargin[2];  // horizontal, vertical
  int switchRadius;
  int switchRowLeftGap;  // between the brand box and the switch row that has to narrow to fit

  static const UsbGuideMetrics& Get();
};

// The guide's content area: left 100, top 160, right and bottom inset from the client's.
gfx::Rect GuideContent(const ConnectMetrics& m, gfx::Size client);

// One picture of the selected entry: where it is drawn, which part of the image, and where the
// image's left edge would be if it were drawn whole (its captions are placed from there).
struct GuidePicture {
  const ImageInfo* image = nullptr;
  gfx::Rect dest;
  gfx::Rect source;  // in image pixels
  int unshiftedLeft = 0;
};

// The pictures of a guide entry on one of its two pages. Pictures are drawn at their pixel size, so a
// cut takes the same width from the destination and from the source.
struct GuidePage {
  std::vector<GuidePicture> pictures;  // at most two; a picture cut away entirely is left out
  int overflow = 0;
  bool showBack = false;
  bool showAdvance = false;
};
GuidePage LayoutGuidePage(const gfx::Rect& content, const ImageSolution* entry, int page);

// One thing the guide draws of its selected entry, a picture or a caption, with what it shows: a change
// of entry repaints only the items that are not drawn the same before and after.
struct GuideItem {
  gfx::Rect box;
  const ImageInfo* image = nullptr;  // a picture's image; null for a caption
  gfx::Rect source;                  // the part of the image a picture shows
  std::u16string_view text;          // a caption's text
  bool operator==(const GuideItem&) const = default;
};

// The back arrow right of nothing but left of the content, the advance arrow right of it; both
// vertically centred on the content.
gfx::Rect PlaceBackArrow(const gfx::Rect& content, gfx::Size arrow);
gfx::Rect PlaceAdvanceArrow(const gfx::Rect& content, gfx::Size arrow);

// The switch row: right-aligned to the content's right, its bottom one scaled pixel above the content
// top, each switch ending one scaled pixel left of the next. One rectangle per size, in order. The row
// starts no further left than `leftLimit` (the brand box's right, and a gap): when the switches do not
// fit, the widest are narrowed to one width, as little as it takes (their texts end in "…").
std::vector<gfx::Rect> LayoutSwitchRow(const gfx::Rect& content, const std::vector<gfx::Size>& switches,
                                       int leftLimit = std::numeric_limits<int>::min() / 2);

// A caption of a picture in the band between the content top and the picture: `left` from the
// picture's unshifted left and the caption's start, at most `widthLimit` wide. Nothing when it would
// start left of the window or has no room.
struct CaptionPlace {
  int left = 0;
  int widthLimit = 0;
};
bool PlaceCaption(const gfx::Rect& content, int unshiftedLeft, int start, int end, CaptionPlace& place);
// The caption's box for its measured height: vertically centred in the band above the pictures, or
// one pixel below the content top when it is taller than the band; its bottom at the picture's top.
gfx::Rect CaptionBox(const gfx::Rect& content, const CaptionPlace& place, int textHeight, int pictureTop);

// Authorize: both prompts side by side, centred, and the text above them (`textHeight`: what the text
// needs; a text that would reach the prompts moves them down). Where the pair would lie
// under `button` (the main button), it moves left until it clears it, as far as the window's left
// margin allows, and what still lies under it is cut off at the bottom (`sources`: the image part shown).
struct AuthorizeLayout {
  gfx::Rect pictures[2];
  gfx::Rect sources[2];
  gfx::Rect text;
};
AuthorizeLayout LayoutAuthorize(gfx::Size client, int iconHeight, gfx::Size first, gfx::Size second,
                                const gfx::Rect& button = {}, int textHeight = 0);

}  // namespace tarvel
