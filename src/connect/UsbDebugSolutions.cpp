/*
 * Builds USB-debugging guides from the JSON values of a settings store. A vendor key leads through
 * "vid" to a brand name, and a name leads to the cache or, on a miss, to Build. Build joins three
 * parts of the store: the brand's own "debug" object lists the entry keys, the top-level "debug"
 * object gives each key its name and screenshot files, and "image" gives each file its captions.
 * The lookup helpers take null and pass it on, so a chain of lookups needs no check at each step.
 */
#include "connect/UsbDebugSolutions.h"

#include <rapidjson/document.h>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityString.h"
#include "gfx/Bitmap.h"
#include "module/Resources.h"

namespace tarvel {
namespace {

// Screenshots live under the theme folder's "connect\debug\".
constexpr std::u16string_view kScreenshotFolder = u"connect\\debug\\";

// The converter's buffer is copied before it is given back through the matching Free. A null
// result becomes an empty string.
std::u16string Wide(const char* utf8) {
  char16_t* converted = ZEVUtilityString::ConvertUtf8ToUnicode(utf8);
  std::u16string wide = converted != nullptr ? std::u16string(converted) : std::u16string();
  ZEVUtilityString::Free(converted);
  return wide;
}

std::string Narrow(const std::u16string& wide) {
  char* converted = ZEVUtilityString::ConvertUnicodeToUtf8(wide.c_str());
  std::string narrow = converted != nullptr ? std::string(converted) : std::string();
  ZEVUtilityString::Free(converted);
  return narrow;
}

// The member of an object by a name of any bytes; null when `object` is no object or lacks it.
const rapidjson::Value* Member(const rapidjson::Value* object, std::string_view name) {
  if (object == nullptr || !object->IsObject()) return nullptr;
  // The key refers to the caller's bytes without copying them, which is enough as it lives only
  // for this lookup. Passing the length means that the name needs no terminator and may contain
  // zero bytes.
  const rapidjson::Value key(rapidjson::StringRef(name.data(), name.size()));
  const auto it = object->FindMember(key);
  return it != object->MemberEnd() ? &it->value : nullptr;
}

const rapidjson::Value* ObjectMember(const rapidjson::Value* object, std::string_view name) {
  const rapidjson::Value* value = Member(object, name);
  return value != nullptr && value->IsObject() ? value : nullptr;
}

const rapidjson::Value* ArrayMember(const rapidjson::Value* object, std::string_view name) {
  const rapidjson::Value* value = Member(object, name);
  return value != nullptr && value->IsArray() ? value : nullptr;
}

std::u16string Text(const rapidjson::Value* value) {
  return value != nullptr && value->IsString() ? Wide(value->GetString()) : std::u16string();
}

// Only a whole number that fits 32 bits counts: 12.0 and 3000000000 both read as 0.
std::int32_t Integer(const rapidjson::Value* value) {
  return value != nullptr && value->IsInt() ? value->GetInt() : 0;
}

std::vector<ImageCaption> CaptionsOf(const rapidjson::Value* captions) {
  std::vector<ImageCaption> list;
  if (captions == nullptr || !captions->IsArray()) return list;
  for (const rapidjson::Value& caption : captions->GetArray()) {
    if (!caption.IsObject()) continue;
    const rapidjson::Value* title = Member(&caption, "title");
    // The initialisers follow the order of the struct's fields, where `end` comes before `start`.
    // A caption without a usable title is kept with an empty text, and the guide skips it when
    // drawing.
    list.push_back(
        ImageCaption{title != nullptr && title->IsString() ? Translate(title->GetString()) : std::u16string(),
                     Integer(Member(&caption, "end")), Integer(Member(&caption, "start"))});
  }
  return list;
}

}  // namespace

UsbDebugSolutions::UsbDebugSolutions(const ZEVUserDefaults* settings) : settings_(settings) {}

BrandList UsbDebugSolutions::GetBrandNames() const {
  BrandList names;
  const rapidjson::Value* brands = settings_ != nullptr ? settings_->GetValueObject("brand") : nullptr;
  if (brands == nullptr || !brands->IsObject()) return names;
  for (const auto& member : brands->GetObject()) names.push_back(Wide(member.name.GetString()));
  return names;
}

std::shared_ptr<BrandUsbDebugSolution> UsbDebugSolutions::GetSolutionForVendorKey(
    const std::string& vendorKey) {
  // A missing store, "vid" object or vendor, or a value that is no string, all end at the general
  // solution.
  const rapidjson::Value* vid = settings_ != nullptr ? settings_->GetValueObject("vid") : nullptr;
  const rapidjson::Value* named = Member(vid, vendorKey);
  if (named == nullptr || !named->IsString()) return GetSolutionByName(kGeneralSolution);
  return GetSolutionByName(Wide(named->GetString()));
}

std::shared_ptr<BrandUsbDebugSolution> UsbDebugSolutions::GetSolutionByName(const std::u16string& name) {
  // Handing out the same object matters beyond speed: the connection window keys its switches and
  // pages by this pointer. A name without settings is cached too.
  if (auto cached = cache_.find(name); cached != cache_.end()) return cached->second;
  auto solution = std::make_shared<BrandUsbDebugSolution>();
  cache_.emplace(name, solution);
  // Must be set before Build, which looks the brand up by it.
  solution->name = name;
  Build(*solution);
  return solution;
}

void UsbDebugSolutions::Build(BrandUsbDebugSolution& solution) const {
  if (settings_ == nullptr) return;
  // The name goes back to UTF-8, the encoding of the store's member names. An unknown brand gives
  // null here, hence an empty logo and no entries.
  const rapidjson::Value* brand = ObjectMember(settings_->GetValueObject("brand"), Narrow(solution.name));
  solution.logo = Text(Member(brand, "logo"));
  const rapidjson::Value* entries = ObjectMember(brand, "debug");
  if (entries == nullptr) return;
  const rapidjson::Value* guides = settings_->GetValueObject("debug");
  const rapidjson::Value* images = settings_->GetValueObject("image");

  for (const auto& member : entries->GetObject()) {
    auto entry = std::make_shared<ImageSolution>();
    entry->key = Wide(member.name.GetString());
    entry->value = Text(&member.value);
    const std::string_view key(member.name.GetString(), member.name.GetStringLength());
    // A key without a guide still becomes an entry, with no name and no images, so the entries
    // match the brand's members one to one and in order.
    const rapidjson::Value* guide = ObjectMember(guides, key);
    entry->name = Text(Member(guide, "name"));
    if (const rapidjson::Value* samples = ArrayMember(guide, "sample")) {
      for (const rapidjson::Value& sample : samples->GetArray()) {
        if (!sample.IsString()) continue;
        auto image = std::make_shared<ImageInfo>();
        image->fileName = Wide(sample.GetString());
        // The theme folder's path rule refuses a file name that would leave the folder.
        std::unique_ptr<gfx::Bitmap> bitmap =
            LoadThemeImage(std::u16string(kScreenshotFolder) + image->fileName);
        // A picture that could not be loaded keeps its place in the list with a null bitmap, so
        // its file name and captions are still there.
        if (bitmap) image->bitmap = std::move(bitmap);
        image->captions =
            CaptionsOf(Member(images, std::string_view(sample.GetString(), sample.GetStringLength())));
        entry->images.push_back(std::move(image));
      }
    }
    solution.entries.push_back(std::move(entry));
  }
}

}  // namespace tarvel
