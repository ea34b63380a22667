#pragma once

// The two guide windows in their dialogs over a white frame of 1280 x 800, on a FakeHost with the
// repository's settings and catalogues, and a theme folder of the test's own with guide pictures of
// known sizes.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Rect.h"
#include "controls/GuideDialog.h"
#include "controls/GuideWindow.h"
#include "support/HostFixture.h"

namespace tarvel::test {

inline constexpr gfx::Size kGuidePicture{160, 270};

// One of the two guides with the dialog that hosts it.
struct HostedGuide {
  std::unique_ptr<GuideWindow> window;
  std::unique_ptr<GuideDialog> dialog;
};

enum class GuideKind { Permission, Mtp };

class GuideFixture : public HostFixture {
 protected:
  GuideFixture() : HostFixture(win::Rect{0, 0, 1280, 800}) {}
  void SetUp() override;
  void TearDown() override;

  // Writes a picture of one colour at the theme path (backslashes are folders).
  void WritePicture(const char* themePath, gfx::Size size, std::uint32_t argb = 0xFF3A8FD8);
  void RemovePicture(const char* themePath);
  // The guide in its dialog ("guide" or "Notice"), created hidden, owned by the frame.
  HostedGuide MakeGuide(GuideKind kind);
  // The test catalogue whose guide texts carry placeholders.
  void UsePlaceholderCatalogue();
  // Reads the host's scale as the first show does.
  void UseScale(float scale);

  std::filesystem::path theme;
  std::deque<HostedGuide> guides;  // destroyed before the frame; references stay valid as it grows
};

// The theme paths of a guide's pictures, in step order.
std::vector<const char*> PicturePaths(GuideKind kind);

}  // namespace tarvel::test
