/*
 * Checks a direct reader of @extend targets against the full selector parser. plain_extend_target
 * either takes a text or returns nothing; for a text it takes, the parser's reading, narrowed by
 * parsed_target to a lone simple selector, must match in value, kind and written form. A second
 * test gives the direct reader a likely name and requires the result to be the one it gives
 * without that hint.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "error/sass_error.h"
#include "selector/extend/extend_target.h"
#include "selector/selector_parser.h"

namespace tovin::extend_target_test {
namespace {

// The simple selector the selector parser reads from an `@extend` target text, when it reads
// exactly one.
std::optional<SimpleSelector> parsed_target(std::string_view text) {
  Result<SelectorList> list = parse_selector_from_string(text, false, true, {0, static_cast<uint32_t>(text.size())});
  if (!list.ok() || list.value().components.size() != 1) return std::nullopt;
  const ComplexSelector& complex = list.value().components[0];
  // Three checks drop three shapes: ".a, .b" ends at the list size above, ".a .b" here for having
  // two components, and ".a.b" below for having two simple selectors in its one compound.
  if (complex.components.size() != 1 || !complex.components[0].is_compound()) return std::nullopt;
  const SimpleSelectorSpan simples = complex.components[0].compound().components();
  if (simples.size() != 1) return std::nullopt;
  return simples[0];
}

// Every text the plain path takes gives the parser's selector; the others are left to the parser.
TEST(PlainExtendTarget, TakesOnlyWhatTheParserReadsAsOneSimpleSelector) {
  const struct {
    const char* text;
    bool plain;
  } cases[] = {
      {".a", true},        {"%p", true},         {"#id", true},       {".foo-12", true},   {"._x", true},
      {".-a", true},       {".--", true},        {".--1", true},      {"%A_b-C9", true},   {"#-_", true},
      {".a.b", false},     {".a .b", false},     {".a, .b", false},   {".a ", false},      {" .a", false},
      {".a\\62", false},   {".\\61", false},     {".-1", false},      {".1", false},       {".", false},
      {"%", false},        {"a", false},         {"*", false},        {"&", false},        {".a:hover", false},
      {":is(.a)", false},  {".a>.b", false},     {".\xc3\xa9", false}, {".a\xc3\xa9", false}, {"[a]", false},
      {"", false},         {".a/**/", false},    {"#{x}", false},     {".a#{x}", false},   {"ns|a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<SimpleSelector> plain = plain_extend_target(c.text);
    EXPECT_EQ(plain.has_value(), c.plain);
    // A refused text ends here, with nothing asked of the parser. Refused does not mean invalid:
    // "a", "*" and ":is(.a)" are simple selectors too.
    if (!plain) continue;
    const std::optional<SimpleSelector> parsed = parsed_target(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(plain->equals(*parsed));
    EXPECT_EQ(plain->kind(), parsed->kind());
    Result<std::string> plain_text = plain->to_text();
    Result<std::string> parsed_text = parsed->to_text();
    ASSERT_TRUE(plain_text.ok() && parsed_text.ok());
    EXPECT_EQ(plain_text.value(), parsed_text.value());
    // Rules out both forms being changed in the same way, which the comparison above would miss.
    EXPECT_EQ(plain_text.value(), c.text);
  }
}

// A likely name is taken only when it is the target's name, whatever its kind.
TEST(PlainExtendTarget, TakesALikelyNameOnlyWhenItIsTheName) {
  const InternedString foo = InternedString::intern_view("likely-foo");
  const InternedString other = InternedString::intern_view("likely-foo-2");
  for (const char* text : {".likely-foo", "%likely-foo", "#likely-foo"}) {
    SCOPED_TRACE(text);
    // The hints are the right name, a longer name that starts with it, and a default-constructed
    // one.
    for (const InternedString likely : {foo, other, InternedString()}) {
      const std::optional<SimpleSelector> plain = plain_extend_target(text, likely);
      ASSERT_TRUE(plain.has_value());
      EXPECT_TRUE(plain->equals(*plain_extend_target(text)));
      Result<std::string> written = plain->to_text();
      ASSERT_TRUE(written.ok());
      EXPECT_EQ(written.value(), text);
    }
  }
  // The hint matches the start of the name but .x follows, so a match on the prefix alone must not
  // be accepted.
  EXPECT_FALSE(plain_extend_target(".likely-foo.x", foo).has_value());
}

}  // namespace
}  // namespace tovin::extend_target_test
