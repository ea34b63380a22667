#pragma once

#include <map>
#include <string>

namespace gfx {
class Bitmap;
}

namespace tarvel {

// The host's table of shared theme images, keyed by theme path with backslashes ("connect\phone.png").
// The host owns the table and the images in it.
using ImageTable = std::map<std::string, gfx::Bitmap*>;

}  // namespace tarvel
