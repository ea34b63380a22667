#include <algorithm>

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

}  // namespace

bool WriteContactSheet(const std::string& title, const std::vector<Screenshot>& shots,
                       const std::filesystem::path& png) {
  std::vector<std::unique_ptr<gfx::Bitmap>> images;
  int thumbHeight = 1;
  for (const Screenshot& shot : shots) {
    auto image = gfx::Bitmap::FromFile(shot.file.string());
    if (image != nullptr && image->Width() > 0) {
      thumbHeight = std::max(thumbHeight, image->Height() * kThumbWidth / image->Width());
    }
    images.push_back(std::move(image));
  }
  const int count = static_cast<int>(shots.size());
  const int columns = std::clamp(count, 1, kColumns);
  const int rows = std::max(1, (count + columns - 1) / columns);
  const int cellW = kThumbWidth, cellH = thumbHeight + kLabelHeight;
  gfx::Surface sheet(kMargin + columns * (cellW + kMargin),
                     kTitleHeight + rows * (cellH + kMargin) + kMargin);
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
    const gfx::Bitmap* image = images[i].get();
    if (image != nullptr && image->Width() > 0) {
      const int h = image->Height() * kThumbWidth / image->Width();
      canvas.DrawImage(*image, gfx::Rect{x, y, kThumbWidth, h});
      canvas.FrameRect(gfx::Rect{x - 1, y - 1, kThumbWidth + 2, h + 2}, gfx::Pen{kFrame, 1});
    }
    const int labelTop = y + thumbHeight + 6;
    canvas.DrawText(std::string_view(shots[i].label), gfx::Font(15, gfx::FontWeight::Bold), kInk,
                    gfx::Rect{x, labelTop, cellW, 20}, gfx::TextFormat::SingleLine().WithEllipsis());
    canvas.DrawText(std::string_view(shots[i].caption), gfx::Font(13, gfx::FontWeight::Normal), kSubInk,
                    gfx::Rect{x, labelTop + 20, cellW, 18}, gfx::TextFormat::SingleLine().WithEllipsis());
  }
  return sheet.WritePng(png.string());
}

}  // namespace tarvel::host
