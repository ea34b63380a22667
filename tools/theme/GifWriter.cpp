/*
 * Encodes a list of frames as a looping GIF through giflib. The input is checked first, then split
 * into red, green and blue planes, quantised in one go and patched so that the background is
 * exact; only then is the output opened. From there the calls follow the order of the file format:
 * screen descriptor with the shared palette, loop extension, a control block, descriptor and rows
 * per frame, and the close. A failure prints one line and returns false.
 */
#include "theme/GifWriter.h"

#include <gif_lib.h>

#include <iostream>
#include <memory>

namespace theme {
namespace {

// Closes the file on the early returns after a failed write; the close error is dropped because
// the first failure has already been reported.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

bool Fail(const std::string& path, const char* what, int error) {
  std::cerr << path << ": " << what << ": " << GifErrorString(error) << "\n";
  return false;
}

}  // namespace

bool WriteGif(const std::string& path, int width, int height, const std::vector<GifFrame>& frames) {
  const size_t framePixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (frames.empty() || framePixels == 0) return Fail(path, "no frames", E_GIF_ERR_DATA_TOO_BIG);
  for (const auto& frame : frames) {
    // The copy loops below advance one index over all frames without a bounds check, so each frame
    // must hold exactly width x height pixels.
    if (frame.pixels.size() != framePixels)
      return Fail(path, "frame of the wrong size", E_GIF_ERR_DATA_TOO_BIG);
  }

  // Quantise all frames as one tall image so that they share the palette. Median cut averages the
  // colours of each box, which would turn the background into a near miss (a grey box on a white
  // window): the background keeps an exact entry of its own, the last one.
  const size_t total = framePixels * frames.size();
  std::vector<GifByteType> red(total), green(total), blue(total), indices(total);
  size_t at = 0;
  for (const auto& frame : frames) {
    for (std::uint32_t p : frame.pixels) {
      red[at] = static_cast<GifByteType>(p >> 16);
      green[at] = static_cast<GifByteType>(p >> 8);
      blue[at] = static_cast<GifByteType>(p);
      ++at;
    }
  }
  // Goes in as the most colours wanted and comes back as the number found. With at most 128
  // entries filled, index 255 stays free for the background.
  int colours = 128;
  std::vector<GifColorType> palette(256);
  if (GifQuantizeBuffer(static_cast<unsigned>(width),
                        static_cast<unsigned>(height * static_cast<int>(frames.size())), &colours, red.data(),
                        green.data(), blue.data(), indices.data(), palette.data()) != GIF_OK) {
    return Fail(path, "quantising failed", E_GIF_ERR_NOT_ENOUGH_MEM);
  }
  const std::uint32_t backgroundColour = frames.front().pixels.front() & 0xFFFFFF;
  constexpr GifByteType kBackgroundIndex = 255;
  palette[kBackgroundIndex] = GifColorType{static_cast<GifByteType>(backgroundColour >> 16),
                                           static_cast<GifByteType>(backgroundColour >> 8),
                                           static_cast<GifByteType>(backgroundColour)};
  at = 0;
  for (const auto& frame : frames) {
    for (std::uint32_t p : frame.pixels) {
      if ((p & 0xFFFFFF) == backgroundColour) indices[at] = kBackgroundIndex;
      ++at;
    }
  }
  std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(256, palette.data()),
                                                                   &GifFreeMapObject);
  if (!map) return Fail(path, "palette", E_GIF_ERR_NOT_ENOUGH_MEM);

  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(path.c_str(), false, &error));
  if (!gif) return Fail(path, "cannot create", error);
  // Must come before the screen descriptor, which writes the version signature.
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) != GIF_OK)
    return Fail(path, "header", gif->Error);

  // The application extension that makes viewers loop the animation for ever.
  static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif.get(), sizeof kNetscape, kNetscape) != GIF_OK ||
      EGifPutExtensionBlock(gif.get(), sizeof kLoopForever, kLoopForever) != GIF_OK ||
      EGifPutExtensionTrailer(gif.get()) != GIF_OK) {
    return Fail(path, "loop extension", gif->Error);
  }

  for (size_t f = 0; f < frames.size(); ++f) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // Milliseconds to hundredths, rounded: 125 gives 130 / 10 = 13, while 4 or less gives 0.
    control.DelayTime = (frames[f].delayMs + 5) / 10;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK ||
        EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) != GIF_OK) {
      return Fail(path, "frame header", gif->Error);
    }
    // The indices lie frame after frame, in the order the planes were filled.
    GifByteType* rows = indices.data() + f * framePixels;
    for (int y = 0; y < height; ++y) {
      if (EGifPutLine(gif.get(), rows + static_cast<size_t>(y) * static_cast<size_t>(width), width) !=
          GIF_OK) {
        return Fail(path, "pixels", gif->Error);
      }
    }
  }
  // Released first so that the deleter cannot close it a second time; closed by hand because this
  // last step can still fail and the caller has to hear of it.
  GifFileType* done = gif.release();
  if (EGifCloseFile(done, &error) != GIF_OK) return Fail(path, "closing", error);
  return true;
}

}  // namespace theme
