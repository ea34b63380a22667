/*
 * Writes one PNG that shows a run's screenshots as a grid of equally wide thumbnails under a
 * title, with a label and a caption below each image. A first pass reads only file headers to fix
 * the thumbnails' heights and the sheet's size; a second decodes and draws the images one at a
 * time. A failure in either pass sets the error text and returns false before the PNG is written.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

#include "RunOutput.h"
#include "gfx/Canvas.h"

namespace tarvel::host {

namespace {

constexpr int kColumns = 3;
constexpr int kThumbWidth = 480;
constexpr int kMargin = 24;
constexpr int kLabelHeight = 46;
constexpr int kTitleHeight = 56;
constexpr gfx::Colour kBackground = gfx::Colour::FromRgb(0xE9, 0xED, 0xF2);
constexpr gfx::Colour kInk = gfx::Colour::FromRgb(0x1E, 0x29, 0x3B);
constexpr gfx::Colour kSubInk = gfx::Colour::FromRgb(0x52, 0x60, 0x73);
constexpr gfx::Colour kFrame = gfx::Colour::FromRgb(0xB8, 0xC2, 0xCF);
// The sheet's own bound: its pixels (at most 1 536 wide) are the host's own, not decoded images, and
// about 80 rows of thumbnails fit.
constexpr std::int64_t kMaxSheetHeight = 32000;

// The size a screenshot's PNG header gives, read without decoding it; nothing when it is not a PNG.
std::optional<gfx::Size> PngSize(const std::filesystem::path& file) {
  // The 24 bytes end with the width at offset 16 and the height at 20. A shorter file fails the
  // read and counts as not a PNG.
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (!std::equal(kStart.begin(), kStart.end(), head.begin())) return std::nullopt;
  // Big-endian read: bytes 00 00 07 80 give 1920. Each byte is widened to unsigned 32 bits first,
  // since a plain byte promotes to int, whose sign bit a shift by 24 can reach.
  auto word = [&head](std::size_t at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
           std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
  };
  const std::uint32_t width = word(16), height = word(20);
  // A zero width would break the caller's division; the upper bound, 65536 itself allowed, keeps
  // the casts to int in range.
  if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) return std::nullopt;
  return gfx::Size{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

// The sheet is laid out from the screenshots' headers first; then each screenshot is decoded, drawn
// scaled into its cell and let go, so a run's screenshots never need the decoded-image budget at once.
bool WriteContactSheet(const std::string& title, const std::vector<Screenshot>& shots,
                       const std::filesystem::path& png, std::string* error) {
  std::vector<int> heights;  // of each thumbnail
  int thumbHeight = 1;
  for (const Screenshot& shot : shots) {
    const std::optional<gfx::Size> size = PngSize(shot.file);
    if (!size) {
      *error = "the contact sheet cannot show " + shot.file.string() + ": it is not a PNG file of the host";
      return false;
    }
    // A 1920x1080 shot gives 1080 * 480 / 1920 = 270. The product is taken in 64 bits, and a very
    // wide, low image still gets one pixel.
    heights.push_back(std::max(1, static_cast<int>(std::int64_t{size->height} * kThumbWidth / size->width)));
    thumbHeight = std::max(thumbHeight, heights.back());
  }
  const int count = static_cast<int>(shots.size());
  // Fewer than three shots narrow the sheet, and the lower bound of 1 keeps the next division
  // defined when there are none. Seven shots in three columns give (7 + 2) / 3 = 3 rows.
  const int columns = std::clamp(count, 1, kColumns);
  const int rows = std::max(1, (count + columns - 1) / columns);
  const int cellW = kThumbWidth, cellH = thumbHeight + kLabelHeight;
  // With 270-pixel thumbnails a cell is 316 tall, so three rows take 56 + 3 * 340 + 24 = 1100
  // pixels.
  const std::int64_t sheetHeight = kTitleHeight + std::int64_t{rows} * (cellH + kMargin) + kMargin;
  if (sheetHeight > kMaxSheetHeight) {
    *error = "the contact sheet of " + std::to_string(count) + " screenshots would be " +
             std::to_string(sheetHeight) + " pixels tall, more than the " + std::to_string(kMaxSheetHeight) +
             " a sheet may be";
    return false;
  }
  gfx::Surface sheet(kMargin + columns * (cellW + kMargin), static_cast<int>(sheetHeight));
  gfx::Canvas canvas(sheet);
  canvas.SetImageSmoothing(true);
  canvas.FillRect(sheet.Bounds(), kBackground);
  canvas.DrawText(std::string_view(title), gfx::Font(22, gfx::FontWeight::Bold), kInk,
                  gfx::Rect{kMargin, 0, sheet.Width() - 2 * kMargin, kTitleHeight},
                  gfx::TextFormat::SingleLine());
  if (count == 0) {
    canvas.DrawText(std::string_view("(no screenshots)"), gfx::Font(16, gfx::FontWeight::Normal), kSubInk,
                    gfx::Rect{kMargin, kTitleHeight, kThumbWidth, kLabelHeight},
                    gfx::TextFormat::SingleLine());
  }
  for (int i = 0; i < count; ++i) {
    const int x = kMargin + (i % columns) * (cellW + kMargin);
    const int y = kTitleHeight + (i / columns) * (cellH + kMargin);
    {
      const std::unique_ptr<gfx::Bitmap> image = gfx::Bitmap::FromFile(shots[i].file.string());
      if (image == nullptr) {
        *error = "the contact sheet cannot show " + shots[i].file.string() + ": it cannot be decoded";
        return false;
      }
      const int h = heights[static_cast<std::size_t>(i)];
      canvas.DrawImage(*image, gfx::Rect{x, y, kThumbWidth, h});
      canvas.FrameRect(gfx::Rect{x - 1, y - 1, kThumbWidth + 2, h + 2}, gfx::Pen{kFrame, 1});
    }
    // Measured from the tallest thumbnail, so that labels in a row line up under shorter images
    // too. 6 + 20 + 18 = 44 fits in kLabelHeight.
    const int labelTop = y + thumbHeight + 6;
    canvas.DrawText(std::string_view(shots[i].label), gfx::Font(15, gfx::FontWeight::Bold), kInk,
                    gfx::Rect{x, labelTop, cellW, 20}, gfx::TextFormat::SingleLine().WithEllipsis());
    canvas.DrawText(std::string_view(shots[i].caption), gfx::Font(13, gfx::FontWeight::Normal), kSubInk,
                    gfx::Rect{x, labelTop + 20, cellW, 18}, gfx::TextFormat::SingleLine().WithEllipsis());
  }
  if (!sheet.WritePng(png.string())) {
    *error = "cannot write " + png.string();
    return false;
  }
  return true;
}

}  // namespace tarvel::host
