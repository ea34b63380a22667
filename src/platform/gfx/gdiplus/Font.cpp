#include "gfx/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "gfx/Utf.h"
#include "gfx/gdiplus/LiveObjects.h"
#include "gfx/gdiplus/Native.h"

namespace gfx {
namespace {

using FontPtr = std::shared_ptr<const Gdiplus::Font>;

// Our own fonts, by address: any other Font pointer comes from a host.
gdiplus::LiveObjects& LiveFonts() {
  static auto* fonts = new gdiplus::LiveObjects;  // never destroyed: fonts in static storage outlive it
  return *fonts;
}

// What a font is, as the Font accessors answer it.
struct Facts {
  std::string family;
  int pixelSize;
  FontWeight weight;
  friend bool operator<(const Facts& a, const Facts& b) {
    return std::tie(a.family, a.pixelSize, a.weight) < std::tie(b.family, b.pixelSize, b.weight);
  }
};

std::mutex& ForeignMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// The facts of the host's fonts, kept for the process so that Family() can answer a reference.
const Facts& Intern(Facts facts) {
  static auto* interned = new std::set<Facts>;
  return *interned->insert(std::move(facts)).first;
}

Facts FactsOf(const Gdiplus::Font& font) {
  Facts facts{Font::kDefaultFamily, Font::kDefaultPixelSize, FontWeight::Normal};
  Gdiplus::FontFamily family;
  if (font.GetFamily(&family) == Gdiplus::Ok) {
    WCHAR name[LF_FACESIZE] = {};
    if (family.GetFamilyName(name) == Gdiplus::Ok && name[0] != 0) {
      facts.family = ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name)));
    }
  }
  double size = font.GetSize();
  switch (font.GetUnit()) {
    case Gdiplus::UnitPoint: size = size * 96 / 72; break;
    case Gdiplus::UnitInch: size *= 96; break;
    case Gdiplus::UnitDocument: size = size * 96 / 300; break;
    case Gdiplus::UnitMillimeter: size = size * 96 / 25.4; break;
    default: break;  // pixels (world units of a graphics that is not scaled)
  }
  facts.pixelSize = std::max(1, static_cast<int>(std::lround(size)));
  facts.weight = (font.GetStyle() & Gdiplus::FontStyleBold) != 0 ? FontWeight::Bold : FontWeight::Normal;
  return facts;
}

// A GDI+ font of the family at a pixel size; the fallback family, then any sans-serif family, when
// the machine lacks it, and the regular style when the family has no bold. `extraStyle` adds italic,
// underline or strike-out.
FontPtr MakeGdiplusFont(const std::string& family, int pixelSize, FontWeight weight, int extraStyle = 0) {
  gdiplus::EnsureStarted();
  const int style = (weight == FontWeight::Bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular) | extraStyle;
  for (const std::string& name : {family, std::string(Font::kFallbackFamily)}) {
    const std::wstring wide = gdiplus::WideText(ToUtf16(name));
    Gdiplus::FontFamily candidate(wide.c_str());
    if (candidate.GetLastStatus() != Gdiplus::Ok) continue;
    for (int tried : {style, style & ~static_cast<int>(Gdiplus::FontStyleBold)}) {
      auto font = std::make_shared<const Gdiplus::Font>(&candidate, static_cast<Gdiplus::REAL>(pixelSize),
                                                        tried, Gdiplus::UnitPixel);
      if (font->GetLastStatus() == Gdiplus::Ok) return font;
    }
  }
  return std::make_shared<const Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(),
                                               static_cast<Gdiplus::REAL>(pixelSize), style,
                                               Gdiplus::UnitPixel);
}

// The GDI+ font a LOGFONT describes, with its facts: its face (with the fallbacks of our own fonts, so
// a raster face draws as our font of that face), an em of -lfHeight pixels or, for a positive height,
// the em whose cell (ascent and descent) is that height, its weight and style. Made from the LOGFONT's
// fields rather than by GDI+'s Font(HDC, LOGFONT), which under Wine makes some fonts a pixel smaller
// than the handle's (a 16-pixel Liberation Sans came out at 15).
FontPtr FontOfLogfont(const LOGFONTW& logfont, Facts& facts) {
  facts.family = logfont.lfFaceName[0] != 0
                     ? ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(logfont.lfFaceName)))
                     : std::string(Font::kDefaultFamily);
  facts.weight = logfont.lfWeight >= FW_SEMIBOLD ? FontWeight::Bold : FontWeight::Normal;
  int extraStyle = 0;
  if (logfont.lfItalic != 0) extraStyle |= Gdiplus::FontStyleItalic;
  if (logfont.lfUnderline != 0) extraStyle |= Gdiplus::FontStyleUnderline;
  if (logfont.lfStrikeOut != 0) extraStyle |= Gdiplus::FontStyleStrikeout;
  const int height = static_cast<int>(logfont.lfHeight);
  int em = height < 0 ? -height : (height > 0 ? height : Font::kDefaultPixelSize);
  FontPtr font = MakeGdiplusFont(facts.family, em, facts.weight, extraStyle);
  if (height > 0) {
    Gdiplus::FontFamily family;
    if (font->GetFamily(&family) == Gdiplus::Ok) {
      const int style = font->GetStyle();
      const int cell = family.GetCellAscent(style) + family.GetCellDescent(style);
      if (cell > 0) {
        em = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * family.GetEmHeight(style) / cell)));
        font = MakeGdiplusFont(facts.family, em, facts.weight, extraStyle);
      }
    }
  }
  facts.pixelSize = em;
  return font;
}

// A host's font as we use it: the GDI+ font to draw with and its facts.
struct Foreign {
  const Gdiplus::Font* font;
  FontPtr owned;  // a converted HFONT (the host's GDI+ fonts stay the host's)
  const Facts* facts;
};

// An HFONT, converted once through its LOGFONT (FontOfLogfont); converted again if the handle comes to
// describe another font (a host may delete a font and get the same handle value for a new one).
Foreign ResolveHfont(HFONT handle) {
  struct Converted {
    LOGFONTW logfont;
    FontPtr font;
    const Facts* facts;
  };
  static auto* converted = new std::map<HFONT, Converted>;
  LOGFONTW logfont{};
  GetObjectW(handle, sizeof logfont, &logfont);
  std::lock_guard lock(ForeignMutex());
  auto found = converted->find(handle);
  if (found == converted->end() || std::memcmp(&found->second.logfont, &logfont, sizeof logfont) != 0) {
    Facts facts;
    FontPtr font = FontOfLogfont(logfont, facts);
    found =
        converted->insert_or_assign(handle, Converted{logfont, std::move(font), &Intern(std::move(facts))})
            .first;
  }
  return Foreign{found->second.font.get(), found->second.font, found->second.facts};
}

Foreign ResolveForeign(const void* object) {
  auto* handle = static_cast<HGDIOBJ>(const_cast<void*>(object));
  if (GetObjectType(handle) == OBJ_FONT) return ResolveHfont(static_cast<HFONT>(handle));
  // Else the host's GDI+ font object itself.
  const auto* font = static_cast<const Gdiplus::Font*>(object);
  const Facts facts = FactsOf(*font);
  std::lock_guard lock(ForeignMutex());
  return Foreign{font, nullptr, &Intern(facts)};
}

// The GDI+ fonts of our own fonts, one per description, made at first use and kept for the process:
// fonts are made and copied in every paint, and none is deleted while the DLL detaches.
const Gdiplus::Font* SharedGdiplusFont(const std::string& family, int pixelSize, FontWeight weight) {
  static auto* fonts = new std::map<Facts, FontPtr>;
  std::lock_guard lock(ForeignMutex());
  FontPtr& font = (*fonts)[Facts{family, pixelSize, weight}];
  if (!font) font = MakeGdiplusFont(family, pixelSize, weight);
  return font.get();
}

}  // namespace

// The GDI+ font: a shared one found at first use (GDI+ must not start while a DLL loads), or, for a
// copy of a host's font, the host's font's own.
struct Font::Native {
  mutable std::once_flag once;
  mutable const Gdiplus::Font* font = nullptr;
  FontPtr keep;  // a copy of a host's font: what keeps its GDI+ font
};

Font::Font(std::string family, int pixelSize, FontWeight weight)
    : family_(family.empty() ? kDefaultFamily : std::move(family)),
      pixelSize_(std::max(1, pixelSize)),
      weight_(weight),
      native_(std::make_shared<const Native>()) {
  LiveFonts().Add(this);
}

Font::~Font() { LiveFonts().Remove(this); }

Font::Font(const Font& other) : pixelSize_(0), weight_(FontWeight::Normal) {
  if (LiveFonts().Contains(&other)) {
    family_ = other.family_;
    pixelSize_ = other.pixelSize_;
    weight_ = other.weight_;
    native_ = other.native_;
  } else {
    // A copy of a host's font draws as the host's font does, through a GDI+ font of its own.
    const Foreign foreign = ResolveForeign(&other);
    family_ = foreign.facts->family;
    pixelSize_ = foreign.facts->pixelSize;
    weight_ = foreign.facts->weight;
    auto native = std::make_shared<Native>();
    native->keep = foreign.owned ? foreign.owned : FontPtr(foreign.font->Clone());
    native->font = native->keep.get();
    native_ = std::move(native);
  }
  LiveFonts().Add(this);
}

Font& Font::operator=(const Font& other) {
  if (this != &other) {
    Font copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Font::Font(Font&& other) noexcept
    : family_(std::move(other.family_)),
      pixelSize_(other.pixelSize_),
      weight_(other.weight_),
      native_(std::move(other.native_)) {
  LiveFonts().Add(this);
}

Font& Font::operator=(Font&& other) noexcept {
  family_ = std::move(other.family_);
  pixelSize_ = other.pixelSize_;
  weight_ = other.weight_;
  native_ = std::move(other.native_);
  return *this;
}

const std::string& Font::Family() const {
  return LiveFonts().Contains(this) ? family_ : ResolveForeign(this).facts->family;
}

int Font::PixelSize() const {
  return LiveFonts().Contains(this) ? pixelSize_ : ResolveForeign(this).facts->pixelSize;
}

FontWeight Font::Weight() const {
  return LiveFonts().Contains(this) ? weight_ : ResolveForeign(this).facts->weight;
}

const Gdiplus::Font& detail::NativeAccess::FontOf(const Font& font) {
  if (!LiveFonts().Contains(&font)) return *ResolveForeign(&font).font;
  if (!font.native_)
    return *SharedGdiplusFont(Font::kDefaultFamily, Font::kDefaultPixelSize, FontWeight::Normal);
  const Font::Native& native = *font.native_;
  std::call_once(native.once, [&] {
    if (!native.font) native.font = SharedGdiplusFont(font.family_, font.pixelSize_, font.weight_);
  });
  return *native.font;
}

namespace gdiplus {

const Gdiplus::Font& FontOf(const Font& font) { return detail::NativeAccess::FontOf(font); }

}  // namespace gdiplus

}  // namespace gfx
