// tarvel-theme: draws the default theme with our gfx layer, or checks a theme folder.
//
//   tarvel-theme OUT_DIR [--scale S]            draw every theme image into OUT_DIR for the DPI scale S
//                                               (default 1), then OUT_DIR/theme.stamp
//   tarvel-theme --check DIR [--scale S] [--usb-debug FILE]
//                                               every image loads with its size (at S) and frames; every
//                                               screenshot that the UsbDebug settings name loads too
//   tarvel-theme --list                         the theme paths, one a line
//   tarvel-theme --sheet DIR OUT.png            one picture of every image of DIR, labelled, to look at
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "theme/GifWriter.h"
#include "theme/ThemeImages.h"
#include "theme/ThemeScale.h"

namespace {

using theme::FileOf;

// Judges by the error code, because create_directories also returns false when the folder already
// exists, which is fine here.
bool MakeParent(const std::string& file) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  return !ec;
}

// Renders at the scaled size but hands the painter the base size: the canvas transform does the
// enlarging, so painters work in one coordinate system. A 510 x 220 picture at 1.5 gets a 765 x
// 330 surface.
bool DrawPicture(const theme::Picture& picture, double scale, const std::string& file) {
  const gfx::Size size = theme::SizeAtScale(picture.path, picture.size, scale);
  gfx::Surface surface(size);
  {
    gfx::Canvas canvas(surface);
    // Equal sizes mean scale 1 or an image that its users enlarge themselves; scaling the canvas
    // for the latter would push the drawing over the edge of its base-size surface.
    if (size != picture.size) canvas.Scale(scale);
    picture.paint(canvas, picture.size);
  }
  return MakeParent(file) && surface.WritePng(file);
}

// The list of delays also fixes the number of frames, and the painter receives index and count to
// work out its phase.
bool DrawAnimation(const theme::Animation& animation, double scale, const std::string& file) {
  std::vector<theme::GifFrame> frames;
  const int count = static_cast<int>(animation.delaysMs.size());
  const gfx::Size size = theme::SizeAtScale(animation.path, animation.size, scale);
  for (int i = 0; i < count; ++i) {
    gfx::Surface surface(size);
    // A new surface for each frame, filled with the background first, so nothing carries over from
    // the previous frame and uncovered areas are opaque.
    surface.Clear(animation.background);
    {
      gfx::Canvas canvas(surface);
      if (size != animation.size) canvas.Scale(scale);
      animation.paint(canvas, animation.size, i, count);
    }
    theme::GifFrame frame;
    frame.delayMs = animation.delaysMs[static_cast<size_t>(i)];
    frame.pixels.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    // Pixels are stored row by row from the top, width times height of them, matching the size
    // passed to WriteGif.
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) frame.pixels.push_back(surface.PixelAt(x, y));
    }
    frames.push_back(std::move(frame));
  }
  return MakeParent(file) && theme::WriteGif(file, size.width, size.height, frames);
}

// Carries on after a failure, so one run attempts the whole theme, and returns 1 before the stamp
// is written if anything failed.
int Generate(const std::string& out, double scale) {
  int failures = 0;
  for (const auto& picture : theme::Pictures()) {
    if (!DrawPicture(picture, scale, FileOf(out, picture.path))) {
      std::cerr << "cannot write " << FileOf(out, picture.path) << "\n";
      ++failures;
    }
  }
  for (const auto& animation : theme::Animations()) {
    if (!DrawAnimation(animation, scale, FileOf(out, animation.path))) ++failures;
  }
  if (failures != 0) return 1;
  // The stamp tells the build that the whole theme was drawn.
  std::ofstream(out + "/theme.stamp") << theme::Pictures().size() + theme::Animations().size() << " images\n";
  return 0;
}

// An image that drew nothing (all transparent, or one flat colour) is a broken painter.
bool LooksDrawn(const gfx::Bitmap& bitmap) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < bitmap.Height(); y += 1) {
    for (int x = 0; x < bitmap.Width(); x += 1) {
      const std::uint32_t p = bitmap.PixelAt(x, y);
      // Fully transparent pixels do not count, whatever their colour bits hold.
      if ((p >> 24) != 0) colours.insert(p);
      // The third distinct value settles it and ends the scan early, so an image with one or two
      // visible values still counts as blank. Values are compared with their alpha, which makes
      // two opacities of one colour different.
      if (colours.size() > 2) return true;
    }
  }
  return false;
}

// Gathers problems instead of stopping at the first, so one run reports them all. The scale must
// be the one the folder was drawn with, since expected sizes come from the same SizeAtScale that
// the drawing uses.
int Check(const std::string& dir, const std::string& usbDebug, double scale) {
  std::vector<std::string> problems;
  auto checkOne = [&](const std::string& path, gfx::Size baseSize, const std::vector<int>& delays) {
    const gfx::Size size = theme::SizeAtScale(path, baseSize, scale);
    const std::string file = FileOf(dir, path);
    auto bitmap = gfx::Bitmap::FromFile(file);
    if (!bitmap) {
      problems.push_back(path + ": missing or does not load (" + file + ")");
      // The remaining tests need a bitmap; a wrong size or frame count, by contrast, does not end
      // the checks of an image.
      return;
    }
    if (bitmap->GetSize() != size) {
      problems.push_back(path + ": " + std::to_string(bitmap->Width()) + " x " +
                         std::to_string(bitmap->Height()) + ", expected " + std::to_string(size.width) +
                         " x " + std::to_string(size.height));
    }
    // Stills are passed with no delays, which stands for a single frame and skips the delay loop.
    const int frames = delays.empty() ? 1 : static_cast<int>(delays.size());
    if (bitmap->FrameCount() != frames) {
      problems.push_back(path + ": " + std::to_string(bitmap->FrameCount()) + " frames, expected " +
                         std::to_string(frames));
    }
    // Bounded by both counts, because a file with too few frames has been reported but is still
    // examined.
    for (size_t i = 0; i < delays.size() && static_cast<int>(i) < bitmap->FrameCount(); ++i) {
      // GIF stores delays in hundredths of a second, so the expected value is rounded to the
      // nearest 10 ms: 80 stays 80, and 85 would become 90.
      if (bitmap->FrameDelayMs(static_cast<int>(i)) != (delays[i] + 5) / 10 * 10) {
        problems.push_back(path + ": frame " + std::to_string(i) + " lasts " +
                           std::to_string(bitmap->FrameDelayMs(static_cast<int>(i))) + " ms, expected " +
                           std::to_string(delays[i]));
      }
    }
    if (!LooksDrawn(*bitmap)) problems.push_back(path + ": blank image");
  };
  for (const auto& picture : theme::Pictures()) checkOne(picture.path, picture.size, {});
  for (const auto& animation : theme::Animations()) {
    checkOne(animation.path, animation.size, animation.delaysMs);
    // The animations sit on a window of their background colour; a near miss shows as a box.
    auto bitmap = gfx::Bitmap::FromFile(FileOf(dir, animation.path));
    // A file that did not load was reported by checkOne, and the null test skips it here. The top
    // left pixel stands for the frame's background and must match exactly, with alpha forced to
    // opaque.
    for (int i = 0; bitmap && i < bitmap->FrameCount(); ++i) {
      bitmap->SelectFrame(i);
      if (bitmap->PixelAt(0, 0) != (animation.background.ToArgb() | 0xFF000000u)) {
        problems.push_back(animation.path + ": frame " + std::to_string(i) +
                           " is not on its background colour");
        // One report per animation is enough, as the other frames probably share the cause.
        break;
      }
    }
  }

  size_t screenshots = 0;
  if (!usbDebug.empty()) {
    std::ifstream in(usbDebug);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // The order matters: HasMember needs an object, and doc["debug"] needs the member to exist.
    // Reading through rdbuf leaves the state of the stream alone, so a failed test of it means the
    // file did not open.
    if (!in || doc.HasParseError() || !doc.IsObject() || !doc.HasMember("debug") ||
        !doc["debug"].IsObject()) {
      problems.push_back(usbDebug + ": not a UsbDebug settings document with a \"debug\" object");
    } else {
      for (const auto& entry : doc["debug"].GetObject()) {
        // Entries without a sample array, and samples that are not strings, are passed over
        // without a report.
        if (!entry.value.IsObject() || !entry.value.HasMember("sample") || !entry.value["sample"].IsArray())
          continue;
        for (const auto& sample : entry.value["sample"].GetArray()) {
          if (!sample.IsString()) continue;
          // Counts uses rather than files, so a screenshot named by two entries counts twice.
          ++screenshots;
          const std::string path = std::string("connect\\debug\\") + sample.GetString();
          if (!gfx::Bitmap::FromFile(FileOf(dir, path)))
            problems.push_back(path + ": screenshot does not load");
        }
      }
    }
  }
  for (const auto& p : problems) std::cerr << p << "\n";
  if (!problems.empty()) {
    std::cerr << "theme check: " << problems.size() << " problem(s) in " << dir << "\n";
    return 1;
  }
  std::cout << "theme check: " << theme::Pictures().size() + theme::Animations().size() << " images and "
            << screenshots << " screenshot uses load\n";
  return 0;
}

// Lays the images out in rows on a light checkerboard (so transparency shows), each with its path.
int Sheet(const std::string& dir, const std::string& out) {
  struct Item {
    std::string path;
    std::unique_ptr<gfx::Bitmap> bitmap;
  };
  // An image that does not load stays in the list with a null bitmap, so the sheet shows its label
  // over a bare 40 x 40 checkerboard.
  std::vector<Item> items;
  for (const auto& p : theme::Pictures())
    items.push_back({p.path, gfx::Bitmap::FromFile(FileOf(dir, p.path))});
  for (const auto& a : theme::Animations())
    items.push_back({a.path, gfx::Bitmap::FromFile(FileOf(dir, a.path))});
  const int width = 1800, gap = 16, label = 16;
  std::vector<gfx::Rect> places;
  int x = gap, y = gap, rowHeight = 0;
  for (const auto& item : items) {
    const gfx::Size size = item.bitmap ? item.bitmap->GetSize() : gfx::Size{40, 40};
    // Reserves at least 150 pixels for the label, while the stored place keeps the image's real
    // width. Icons thus advance by 166, and ten of them fit in a row.
    const int w = std::max(size.width, 150);
    if (x + w + gap > width) {
      x = gap;
      // A row is as high as its tallest image, plus the label and a gap.
      y += rowHeight + label + gap;
      rowHeight = 0;
    }
    places.push_back(gfx::Rect{x, y, size.width, size.height});
    x += w + gap;
    rowHeight = std::max(rowHeight, size.height);
  }
  // y moves on just when a row wraps, so the height of the last row is added here.
  gfx::Surface sheet(width, y + rowHeight + label + gap);
  gfx::Canvas canvas(sheet);
  canvas.FillRect(sheet.Bounds(), gfx::Colour::FromRgb(0xFF, 0xFF, 0xFF));
  const gfx::Font font(gfx::Font::kDefaultFamily, 10);
  for (size_t i = 0; i < items.size(); ++i) {
    const gfx::Rect& r = places[i];
    for (int cy = r.y; cy < r.Bottom(); cy += 8) {
      for (int cx = r.x; cx < r.Right(); cx += 8) {
        if (((cx - r.x) / 8 + (cy - r.y) / 8) % 2 == 0) {
          // Squares start at the image's corner, and those at the right and bottom are cut to fit:
          // 20 pixels are covered by 8, 8 and 4.
          canvas.FillRect(gfx::Rect{cx, cy, std::min(8, r.Right() - cx), std::min(8, r.Bottom() - cy)},
                          gfx::Colour::FromRgb(0xEE, 0xEE, 0xEE));
        }
      }
    }
    if (items[i].bitmap) canvas.DrawImage(*items[i].bitmap, r);
    // Shows what follows the last backslash. Without one, rfind returns npos, and adding 1 wraps
    // to 0, which keeps the whole path. The temporary string lives until the call ends, so the
    // view stays valid.
    canvas.DrawText(std::string_view(items[i].path.substr(items[i].path.rfind('\\') + 1)), font,
                    gfx::Colour::FromRgb(0x55, 0x55, 0x55),
                    gfx::Rect{r.x, r.Bottom() + 2, std::max(r.width, 150), label},
                    gfx::TextFormat::SingleLine());
  }
  return sheet.WritePng(out) ? 0 : 1;
}

// "--scale S" anywhere in the arguments: the scale, and the arguments without it; 0 for a bad scale.
double TakeScale(std::vector<std::string>& args) {
  const auto it = std::find(args.begin(), args.end(), "--scale");
  if (it == args.end()) return 1.0;
  if (it + 1 == args.end()) return 0.0;
  char* end = nullptr;
  const double scale = std::strtod((it + 1)->c_str(), &end);
  // The whole text must be a number: "1.5x" leaves end on the x and is refused. NaN fails both
  // comparisons. This has to be worked out before the erase, as end points into the string being
  // removed.
  const bool ok = end != nullptr && *end == '\0' && scale >= 0.25 && scale <= 4.0;
  args.erase(it, it + 2);
  return ok ? scale : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Must run before the commands are matched. The scale then matters to drawing and checking; the
  // list and sheet commands do not use it.
  const double scale = TakeScale(args);
  if (scale == 0.0) {
    std::cerr << "tarvel-theme: --scale needs a factor from 0.25 to 4\n";
    return 2;
  }
  if (args.size() == 1 && args[0] == "--list") {
    for (const auto& p : theme::Pictures()) std::cout << p.path << "\n";
    for (const auto& a : theme::Animations()) std::cout << a.path << "\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "--scales") {
    for (double s : theme::BuiltScales()) std::cout << theme::ScaleName(s) << "\n";
    return 0;
  }
  // The settings file is optional but has to follow the folder; an empty name makes Check skip the
  // screenshots.
  if (!args.empty() && args[0] == "--check" &&
      (args.size() == 2 || (args.size() == 4 && args[2] == "--usb-debug"))) {
    return Check(args[1], args.size() == 4 ? args[3] : "", scale);
  }
  if (args.size() == 3 && args[0] == "--sheet") return Sheet(args[1], args[2]);
  // A leading dash is refused as a folder name, so a mistyped option ends in the usage text
  // instead of a new folder. Exit code 2 means wrong usage, and 1 a failed run.
  if (args.size() == 1 && args[0][0] != '-') return Generate(args[0], scale);
  std::cerr
      << "usage: tarvel-theme OUT_DIR [--scale S] | --check DIR [--scale S] [--usb-debug UsbDebug.json] | "
         "--list | --scales | --sheet DIR OUT.png\n";
  return 2;
}
