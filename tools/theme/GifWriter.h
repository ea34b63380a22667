#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace theme {

// One opaque frame of an animation: width x height pixels 0xAARRGGBB (alpha ignored), row by row,
// and the time it stays on screen.
struct GifFrame {
  std::vector<std::uint32_t> pixels;
  int delayMs = 100;
};

// Writes a looping GIF89a with one palette shared by all frames (median cut over every frame, so
// colours do not flicker from frame to frame); the colour of the first pixel is taken as the
// background and kept exact. Each frame is a full image; delays are rounded to
// the format's hundredths of a second. Returns false, with a message on standard error, on failure.
bool WriteGif(const std::string& path, int width, int height, const std::vector<GifFrame>& frames);

}  // namespace theme
