/*
 * Answers with a heap copy of the given font, which the destructor frees.
 */
#include "support/HostFont.h"

namespace tarvel::test {

HostFont::HostFont(const gfx::Font& font, bool gdiplus) : answer_(new gfx::Font(font)), gdiplus_(gdiplus) {}

HostFont::~HostFont() { delete answer_; }

}  // namespace tarvel::test
