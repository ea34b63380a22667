#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connect/SolutionRequests.h"

class ZEVUserDefaults;

namespace gfx {
class Bitmap;
}  // namespace gfx

namespace tarvel {

// One caption over a guide screenshot: its text (translated) and its range in unscaled picture pixels.
struct ImageCaption {
  std::u16string text;
  std::int32_t end = 0;
  std::int32_t start = 0;
};

// One screenshot of a guide entry. The bitmap is empty when the file could not be loaded.
struct ImageInfo {
  std::u16string fileName;
  std::shared_ptr<gfx::Bitmap> bitmap;
  std::vector<ImageCaption> captions;
};

// One guide entry of a solution: its key, the name shown on its switch (untranslated; empty hides the
// switch), the value the solution keeps with it, and its screenshots in order.
struct ImageSolution {
  std::u16string key;
  std::u16string name;
  std::u16string value;
  std::vector<std::shared_ptr<ImageInfo>> images;
};

// The picture guide of one brand (or of "More"), shared by every connection window that shows it.
struct BrandUsbDebugSolution {
  std::u16string name;
  std::u16string logo;
  std::shared_ptr<gfx::Bitmap> logoImage;  // never loaded
  std::vector<std::shared_ptr<ImageSolution>> entries;
};

// The USB-debugging solution catalogue over the "UsbDebug" settings store. Solutions are built on
// first request, with their screenshots loaded from the theme folder's "connect\debug\", and then
// served from the cache for the catalogue's life.
//
// A name that is not a member of "brand" (also "More" when the settings lack it) gives a solution of
// that name without entries. Settings values of the wrong type read as absent: empty strings, no
// members, 0 for integers.
class UsbDebugSolutions {
 public:
  static constexpr const char16_t* kGeneralSolution = u"More";

  // `settings` is kept, not copied; null reads as an empty store.
  explicit UsbDebugSolutions(const ZEVUserDefaults* settings);

  // The member names of "brand", in stored order (read anew on every call).
  BrandList GetBrandNames() const;
  // The solution named so; the same object for the same name.
  std::shared_ptr<BrandUsbDebugSolution> GetSolutionByName(const std::u16string& name);
  // The solution that "vid" names for the vendor key (an exact byte match), else "More".
  std::shared_ptr<BrandUsbDebugSolution> GetSolutionForVendorKey(const std::string& vendorKey);

 private:
  void Build(BrandUsbDebugSolution& solution) const;

  const ZEVUserDefaults* settings_;
  std::map<std::u16string, std::shared_ptr<BrandUsbDebugSolution>> cache_;
};

}  // namespace tarvel
