// The lean reading of plain selector texts must build what the full parser builds, draw the
// same number of ids, and leave every other text (errors included) to the full parser.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "selector/complex.h"
#include "selector/plain_selector.h"
#include "selector/selector_parser.h"
#include "support/scoped_shortcuts.h"

namespace tovin::plain_selector_test {
namespace {

// Starts at 7, not 0, so a reading that drops the given span shows up in the debug text; ".foo"
// gets 7 to 11.
SourceSpan span_of(std::string_view text) { return {7, 7 + static_cast<uint32_t>(text.size())}; }

// The debug text without the ids, which differ between two readings of one text.
std::string debug_without_ids(const SelectorList& list) {
  std::string out;
  list.write_debug(out);
  // Spans and line breaks stay in the text and are still compared.
  return std::regex_replace(out, std::regex("unique_id: [0-9]+"), "unique_id: _");
}

struct PlainCase {
  const char* text;
  bool allows_parent = true;
  bool allows_placeholder = true;
};

TEST(PlainSelector, BuildsWhatTheFullParserBuilds) {
  // The longest rows sit right at the limits of the lean reading: 8 simple selectors in a compound
  // ("a.b.c.d.e#f%g*") and 16 components in a complex selector, where a combinator counts as one
  // (15 compounds and a ">").
  const PlainCase cases[] = {
      {".foo"}, {"#id"}, {"a"}, {"*"}, {"%ph"}, {"&"}, {"&-suffix"}, {"&__el--mod"}, {"&.a"}, {"&#b"},
      {"&*"}, {"a.b#c%d"}, {".a*"}, {"**"}, {"-a"}, {"--a"}, {"_a"}, {".a-1_b"}, {"h1 h2"},
      {".a .b .c"}, {".a>.b"}, {".a > .b + .c ~ .d"}, {"> .a"}, {".a >"}, {"+ ~ > .a"}, {".a > > .b"},
      {" .a "}, {"\t.a\t"}, {".a, .b"}, {".a,.b,.c"}, {".a,\n.b"}, {".a,\n\n.b, .c"}, {".a,\t\n .b"},
      {".a,,.b"}, {".a,\n,.b"}, {".a,"}, {".a, "}, {".a,\n"}, {".a\n.b"}, {"& > .a, & + &-b"},
      {"a.b.c.d.e#f%g*"}, {".a .b .c .d .e .f .g .h .i .j .k .l .m .n .o .p"}, {"a b c d e f g h > i j k l m n o"},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Asking for the next id uses one up. If this gives 10, ".a, .b" takes 11 and 12 and the call
    // after it gives 13, hence 13 - 10 - 1 = 2 selectors.
    const uint32_t before = next_complex_selector_id();
    std::optional<SelectorList> plain =
        parse_plain_selector_list(c.text, c.allows_parent, c.allows_placeholder, span_of(c.text));
    // Taken before the full parser runs, whose own ids would otherwise be counted.
    const uint32_t after = next_complex_selector_id();
    ASSERT_TRUE(plain.has_value());
    Result<SelectorList> full = parse_selector_in_full(c.text, c.allows_parent, c.allows_placeholder, span_of(c.text));
    ASSERT_TRUE(full.ok()) << full.error().text();
    EXPECT_EQ(debug_without_ids(*plain), debug_without_ids(full.value()));
    // Ids in the order the selectors were read, one per complex selector.
    ASSERT_EQ(after - before - 1, plain->components.size());
    for (size_t i = 0; i < plain->components.size(); ++i) EXPECT_EQ(plain->components[i].unique_id(), before + 1 + i);
  }
}

TEST(PlainSelector, LeavesOtherTextsToTheFullParser) {
  // Some rows go one past the limits: "a.b.c.d.e#f%g**" has 9 simple selectors, and sixteen
  // compounds with a ">" make 17 components. In the rows with a false flag the text itself is
  // plain, but "&" or "%p" is not allowed.
  const PlainCase cases[] = {
      // Not plain, though valid.
      {".a:hover"}, {"a::before"}, {"[x]"}, {"a[x=y]"}, {"ns|a"}, {"*|a"}, {"|a"}, {"a|*"}, {".a\\62 c"},
      {".é"}, {"é"}, {"&é"}, {"&\\61"}, {".a /* c */ .b"}, {".a // c\n.b"}, {".a\r\n.b"}, {".a\f.b"},
      {"*a"}, {".a, .b:not(.c)"}, {"&:is(.a)"}, {"a.b.c.d.e#f%g**"},
      {".a .b .c .d .e .f .g .h .i .j .k .l .m .n .o .p >"}, {"a b c d e f g h i j k l m n o p q"},
      // Errors, which the full parser reports.
      {""}, {" "}, {","}, {",.a"}, {"."}, {"#"}, {".1a"}, {"-1"}, {".a&"}, {".a &b&"}, {".a )"}, {".a {"},
      {"&", false}, {"%p", true, false}, {".a, &", false},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.text);
    const uint32_t before = next_complex_selector_id();
    EXPECT_FALSE(parse_plain_selector_list(c.text, c.allows_parent, c.allows_placeholder, span_of(c.text)));
    // A refused text must use up no id, even when selectors before the refusal were readable, as
    // in ".a, .b:not(.c)"; otherwise the ids given by the full parser afterwards would shift.
    EXPECT_EQ(next_complex_selector_id(), before + 1);
  }
}

// Goes through the common entry point with the shortcuts on, so a refusal by the lean reading has
// to end in the same error text as the full parser. The parent selector is disallowed here, which
// makes "&" an error as well.
TEST(PlainSelector, ParseFromStringGivesTheFullParsersErrors) {
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  for (std::string_view text : {".a&", "&", ",", ".1"}) {
    SCOPED_TRACE(text);
    Result<SelectorList> lean = parse_selector_from_string(text, false, true, span_of(text));
    Result<SelectorList> full = parse_selector_in_full(text, false, true, span_of(text));
    ASSERT_FALSE(lean.ok());
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(lean.error().text(), full.error().text());
  }
}

}  // namespace
}  // namespace tovin::plain_selector_test
