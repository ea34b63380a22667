/*
 * Runs ReplacePlaceholders over a table of texts, in which digits in brackets are replaced by the
 * value of that key, or by nothing if there is none, and other brackets stay as they are.
 */
#include <gtest/gtest.h>

#include "module/Resources.h"

namespace tarvel {
namespace {

TEST(ReplacePlaceholders, Table) {
  const PlaceholderValues one = {{u"1", u"Tarvel"}};
  const PlaceholderValues links = {{u"1", u"<a>"}, {u"2", u"</a>"}};
  const struct {
    const char16_t* text;
    PlaceholderValues values;
    const char16_t* result;
  } cases[] = {
      {u"Open [1] on the phone", one, u"Open Tarvel on the phone"},
      {u"Open [1] on the phone", {}, u"Open  on the phone"},  // gone; both spaces stay
      {u"Step [1].", one, u"Step Tarvel."},                   // one character after the last placeholder
      {u"[1]", one, u"Tarvel"},
      {u"[1]retry[2]", links, u"<a>retry</a>"},
      {u"[1] words [2]", links, u"<a> words </a>"},
      {u"[1] and [1]", one, u"Tarvel and Tarvel"},  // every occurrence
      {u"[01]", one, u""},                          // digits as written: "01" has no value
      {u"[a] [] [1a] [ 1] [", one, u"[a] [] [1a] [ 1] ["},
      {u"[[1]]", one, u"[Tarvel]"},
      {u"[12]", {{u"12", u"x"}, {u"1", u"y"}}, u"x"},
      {u"no placeholders", one, u"no placeholders"},
      {u"", one, u""},
  };
  // In "[[1]]" the outer bracket is not followed by a digit and is kept, while the inner "[1]" is
  // replaced, giving "[Tarvel]". "[12]" is looked up by all its digits, so the value of "1" plays
  // no part.
  for (const auto& c : cases) EXPECT_EQ(ReplacePlaceholders(c.text, c.values), c.result);
}

}  // namespace
}  // namespace tarvel
