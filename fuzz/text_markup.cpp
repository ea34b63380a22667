// libFuzzer target: translated texts through the text helpers: the connection window's "|" ... "$" link
// marks (both forms), the link control's anchor markup, ReplaceAll and ReplacePlaceholders. The first
// byte picks the helper; the rest is UTF-16 text (ill-formed sequences included). Each result is checked
// against what the helper promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/LinkMarkup.h"
#include "module/Resources.h"
#include "view/LinkMarkup.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckParsed(const view::ParsedLinkText& parsed) {
  for (std::size_t i = 0; i < parsed.links.size(); ++i) {
    const view::LinkItem& link = parsed.links[i];
    Check(link.index == static_cast<int>(i));
    Check(link.begin <= link.end && link.end <= parsed.text.size());
    if (link.begin < link.end) Check(parsed.LinkAt(link.begin) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  std::u16string text((size - 1) / 2, u'\0');
  std::memcpy(text.data(), data + 1, text.size() * 2);

  switch (selector % 4) {
    case 0: {
      const std::u16string plain = tarvel::LinkPlainForm(text);
      Check(plain.size() <= text.size());
      CheckParsed(view::ParseLinkMarkup(tarvel::LinkMarkupForm(text, u"https://example.com/a?b=\"c\"")));
      break;
    }
    case 1: CheckParsed(view::ParseLinkMarkup(text)); break;
    case 2: {
      // pattern | replacement | text, split at the first two U+0001.
      const std::size_t a = text.find(u'\x01');
      const std::size_t b = a == std::u16string::npos ? a : text.find(u'\x01', a + 1);
      if (b == std::u16string::npos) return 0;
      const std::u16string pattern = text.substr(0, a);
      const std::u16string replacement = text.substr(a + 1, b - a - 1);
      std::u16string subject = text.substr(b + 1);
      const std::size_t before = subject.size();
      const int count = tarvel::ReplaceAll(subject, pattern, replacement);
      Check(count >= 0);
      if (!pattern.empty()) {
        const auto grown = static_cast<long long>(before) +
                           static_cast<long long>(count) * (static_cast<long long>(replacement.size()) -
                                                            static_cast<long long>(pattern.size()));
        Check(static_cast<long long>(subject.size()) == grown);
      }
      break;
    }
    default: {
      const tarvel::PlaceholderValues values = {{u"1", u"<a>"}, {u"2", u"</a>"}, {u"01", u"[1]"}};
      const std::u16string replaced = tarvel::ReplacePlaceholders(text, values);
      Check(tarvel::ReplacePlaceholders(text, {}).size() <= text.size());
      (void)replaced;
      break;
    }
  }
  return 0;
}
