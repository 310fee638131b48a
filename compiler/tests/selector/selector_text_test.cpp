/*
 * Builds selector trees directly with helper functions, without going through the parser, and
 * checks how they are written, when they count as invisible, and how an unresolved "&" fails.
 * Writing a list depends on visibility: invisible selectors are left out, so the visibility test
 * runs before a selector is formatted. Both steps return a result that can hold an error, and the
 * tests tell the two apart by message.
 */
#include <gtest/gtest.h>

#include "error/sass_error.h"
#include "selector/list.h"
#include "support/selector_builders.h"

namespace tovin::selector_text_test {
namespace {

using namespace selector_test;
constexpr auto kChild = Combinator::Child;
constexpr auto kNext = Combinator::NextSibling;
constexpr auto kFollowing = Combinator::FollowingSibling;

// Any failure gives "<error>", so half-written output is never compared with the expected text.
std::string text(const SelectorList& list) {
  std::string out;
  Status s = list.write(out);
  EXPECT_TRUE(s.ok()) << s.error().text();
  return s.ok() ? out : "<error>";
}
std::string text(const SimpleSelector& simple) {
  auto r = simple.to_text();
  EXPECT_TRUE(r.ok()) << r.error().text();
  return r.ok() ? r.value() : "<error>";
}

// The name is printed on a mismatch, since a tree built in code has no source text to show.
struct TextCase {
  const char* name;
  SelectorList list;
  const char* expected;
};

TEST(SelectorText, ListsAndComplexSelectors) {
  // The line break flag belongs to the selector after a comma and changes the separator in front
  // of it. On the first selector there is no separator to change, so the flag has no effect.
  const TextCase cases[] = {
      {"child", sl({cx({cp(type("a")), kChild, cp(type("b"))})}), "a > b"},
      {"descendant", sl({cx({cp(type("a")), cp(type("b"))})}), "a b"},
      {"leading combinator", sl({cx({kChild, cp(type("a"))})}), "> a"},
      {"trailing combinator", sl({cx({cp(type("a")), kChild})}), "a >"},
      {"repeated combinators", sl({cx({cp(type("a")), kNext, kFollowing, cp(type("b"))})}), "a + ~ b"},
      {"compound", sl({one(type("a"), cls("b"), id("c"), pseudo("hover"))}), "a.b#c:hover"},
      {"comma", sl({one(type("a")), one(type("b"))}), "a, b"},
      {"line break", sl({one(type("a")), cx({cp(type("b"))}, true)}), "a,\nb"},
      {"line break on the first is not written", sl({cx({cp(type("a"))}, true), one(type("b"))}), "a, b"},
      {"empty list", sl({}), ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(text(c.list), c.expected) << c.name;
}

// A dropped selector takes its comma with it. If everything before a selector was dropped, its own
// line break goes too, because nothing has been written yet.
TEST(SelectorText, InvisibleSelectorsWriteNothing) {
  // ":not" is the special case: excluding something invisible excludes nothing, so the pseudo is
  // left out and ".a:not(%p)" writes ".a". If that leaves the compound empty, "*" is written to
  // keep a valid selector that matches everything. The name must be exactly "not"; "-moz-not"
  // behaves like ":is" here and makes the whole selector invisible.
  const TextCase cases[] = {
      {"placeholder skipped", sl({one(placeholder("p")), one(cls("a"))}), ".a"},
      {"line break of a skipped selector", sl({one(placeholder("p")), cx({cp(cls("a"))}, true)}), ".a"},
      {"all invisible", sl({one(placeholder("p")), cx({cp(type("a")), cp(placeholder("q"))})}), ""},
      {":is of a placeholder", sl({one(cls("a"), pseudo_of("is", sl({one(placeholder("p"))}))), one(cls("b"))}),
       ".b"},
      {":not of a placeholder", sl({one(cls("a"), pseudo_of("not", sl({one(placeholder("p"))})))}), ".a"},
      {"lone :not of a placeholder", sl({one(pseudo_of("not", sl({one(placeholder("p"))})))}), "*"},
      {":not of an empty list", sl({one(pseudo_of("not", sl({})))}), "*"},
      {"-moz-not is not not", sl({one(pseudo_of("-moz-not", sl({one(placeholder("p"))})))}), ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(text(c.list), c.expected) << c.name;
}

TEST(SelectorText, SimpleSelectors) {
  struct Case {
    SimpleSelector simple;
    const char* expected;
  };
  // A missing namespace and an empty one differ: the first writes "a", the second "|a". When a
  // pseudo has both an argument and a selector, a space joins them, so "2n+1 of" and ".a" give
  // "2n+1 of .a". Nested lists honour line breaks as well.
  const Case cases[] = {
      {type("a", Namespace::asterisk()), "*|a"},
      {type("a", Namespace::empty()), "|a"},
      {type("a", Namespace::other(nm("ns"))), "ns|a"},
      {type("a"), "a"},
      {universal(), "*"},
      {universal(Namespace::other(nm("ns"))), "ns|*"},
      {universal(Namespace::asterisk()), "*|*"},
      {universal(Namespace::empty()), "|*"},
      {placeholder("p"), "%p"},
      {id("x"), "#x"},
      {cls("y"), ".y"},
      {pseudo("hover"), ":hover"},
      {element("before"), "::before"},
      // A legacy pseudo-element keeps the one colon it was written with.
      {Pseudo(nm("before"), false, true, SourceSpan()), ":before"},
      {pseudo("lang", "en"), ":lang(en)"},
            {pseudo_of("nth-child", sl({one(cls("a"))}), "2n+1 of"), ":nth-child(2n+1 of .a)"},
      {pseudo_of("is", sl({one(cls("a")), one(cls("b"))})), ":is(.a, .b)"},
      {pseudo_of("is", sl({one(cls("a")), cx({cp(cls("b"))}, true)})), ":is(.a,\n.b)"},
      {element_of("slotted", sl({one(cls("a"))})), "::slotted(.a)"},
      {pseudo_of("where", sl({})), ":where()"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.simple), c.expected);
}

TEST(SelectorText, Attributes) {
  // The modifier is a code point, not a byte: 0xE9 below comes out as the two UTF-8 bytes C3 A9.
  auto eq = [](std::string value, std::optional<uint32_t> modifier = std::nullopt) {
    return attr("foo", AttributeOp::Equals, std::move(value), modifier);
  };
  struct Case {
    SimpleSelector simple;
    const char* expected;
  };
  // A value is quoted unless it can stand as a plain name, and a leading "--" is quoted as well.
  // Double quotes are the default; a value holding only double quotes gets single ones, and one
  // holding both kinds gets double quotes with the inner ones escaped. A line break becomes "\a "
  // with a space, since "\ab" would read as one longer hex escape. The split literals such as
  // "\xA3" "a" are needed for a similar reason: C++ would take the "a" as another hex digit.
  const Case cases[] = {
      {attr("foo"), "[foo]"},
      // No operator: value and modifier are not written.
      {attr("foo", AttributeOp::Any, "x", 'i'), "[foo]"},
      {eq("bar", 'i'), "[foo=bar i]"},
      {eq("bar"), "[foo=bar]"},
      {eq("_a-1"), "[foo=_a-1]"},
      {eq("1a"), "[foo=\"1a\"]"},
      {eq("-a"), "[foo=\"-a\"]"},
      {eq("--a"), "[foo=\"--a\"]"},
      {eq("a b"), "[foo=\"a b\"]"},
      {eq("a.b"), "[foo=\"a.b\"]"},
      {eq(""), "[foo=\"\"]"},
      {eq("\xC3\xA9t\xC3\xA9"), "[foo=\xC3\xA9t\xC3\xA9]"},         // é: a non-ASCII letter
      {eq("\xD9\xA3" "a"), "[foo=\"\xD9\xA3" "a\"]"},                // U+0663, Arabic-Indic three (Nd)
      {eq("\xE2\x85\xAB"), "[foo=\"\xE2\x85\xAB\"]"},                // U+216B, Roman twelve (Nl)
      {eq("\xC2\xB2"), "[foo=\"\xC2\xB2\"]"},                        // U+00B2, superscript two (No)
      {eq("a\xD9\xA3"), "[foo=a\xD9\xA3]"},                          // a digit after the start is fine
      // A backslash would read back as an escape, so the value goes in quotes.
      {eq("a\\b"), "[foo=\"a\\\\b\"]"},
      {eq("a\\31 "), "[foo=\"a\\\\31 \"]"},
      {eq("a\"b"), "[foo='a\"b']"},
      {eq("a\"b'c"), "[foo=\"a\\\"b'c\"]"},
      {eq("a\nb"), "[foo=\"a\\a b\"]"},
      {eq("b", 0xE9), "[foo=b \xC3\xA9]"},
      {attr("foo", AttributeOp::Include, "x"), "[foo~=x]"},
      {attr("foo", AttributeOp::Dash, "x"), "[foo|=x]"},
      {attr("foo", AttributeOp::Prefix, "x"), "[foo^=x]"},
      {attr("foo", AttributeOp::Suffix, "x"), "[foo$=x]"},
      {attr("foo", AttributeOp::Contains, "x"), "[foo*=x]"},
      {attr("foo", AttributeOp::Any, "", std::nullopt, {}, Namespace::other(nm("ns"))), "[ns|foo]"},
      {attr("foo", AttributeOp::Equals, "x", std::nullopt, {}, Namespace::asterisk()), "[*|foo=x]"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.simple), c.expected);
}

// An empty value must be refused, because "[foo=]" would have nothing after the operator. The byte
// FF cannot occur in UTF-8 at all.
TEST(SelectorText, BareAttributeValues) {
  EXPECT_TRUE(is_bare_attribute_value("a"));
  EXPECT_TRUE(is_bare_attribute_value("_"));
  EXPECT_FALSE(is_bare_attribute_value(""));
  EXPECT_FALSE(is_bare_attribute_value("\\61"));
  EXPECT_FALSE(is_bare_attribute_value("a\\"));
  // Bytes that are not UTF-8 are never written bare.
  EXPECT_FALSE(is_bare_attribute_value("a\xFF"));
}

// A parent selector must be resolved before anything writes it or asks whether it is visible;
// one that slips through fails the request instead of stopping the process.
TEST(SelectorText, ParentSelectorIsAnErrorNotACrash) {
  const SourceSpan span(3, 9);
  // Returns an empty string if the write succeeds, so the caller's comparison with a message fails
  // too.
  auto write_error = [](const SelectorList& list) {
    std::string out;
    Status s = list.write(out);
    EXPECT_FALSE(s.ok());
    return s.ok() ? std::string() : std::string(s.error().message());
  };
  // Which message appears shows which step met "&" first. Writing a list asks about visibility
  // before formatting, so it gives the second message; to_text and a complex selector's write
  // format straight away and give the first.
  const std::string format = "internal error: entered unreachable code: It should not be possible to format `&`.";
  const std::string unresolved = "internal error: entered unreachable code: parent selectors should be resolved at this point";

  SelectorList lone = sl({one(parent())}, span);
  EXPECT_EQ(write_error(lone), unresolved);  // the visibility test meets it first
  // No span is passed here, so the one in the error comes from the list itself.
  auto invisible = lone.is_invisible();
  ASSERT_FALSE(invisible.ok());
  EXPECT_EQ(invisible.error().message(), unresolved);
  EXPECT_EQ(*invisible.error().span(), span);

  // A visible selector in front does not hide the problem: the write still fails on the second
  // item.
  EXPECT_EQ(write_error(sl({one(cls("a")), one(parent("-x"))}, span)), unresolved);
  // The error also has to travel out of nested lists, including the one inside ":not", whose
  // content is tested for visibility before the pseudo is dropped.
  EXPECT_EQ(write_error(sl({one(cls("a"), pseudo_of("is", sl({one(parent())})))})), unresolved);
  EXPECT_EQ(write_error(sl({one(pseudo_of("not", sl({one(parent())})))})), unresolved);
  // Behind a placeholder the walk stops before it reaches "&".
  EXPECT_EQ(text(sl({one(placeholder("p"), parent()), one(cls("a"))})), ".a");

  // Here the caller supplies the span, and the error must carry it unchanged.
  auto simple = parent().to_text(span);
  ASSERT_FALSE(simple.ok());
  EXPECT_EQ(simple.error().message(), format);
  EXPECT_EQ(*simple.error().span(), span);

  std::string out;
  Status complex = one(cls("a"), parent()).write(out, span);
  ASSERT_FALSE(complex.ok());
  EXPECT_EQ(complex.error().message(), format);
}

// One invisible part hides a whole complex selector, but a list is invisible only if all its
// members are. An empty list therefore counts as invisible, and so does ":is" around one. ":not"
// never hides its compound through its argument, and a trailing combinator has no effect on
// visibility.
TEST(SelectorText, Invisibility) {
  struct Case {
    const char* name;
    SelectorList list;
    bool invisible;
  };
  const Case cases[] = {
      {"%p", sl({one(placeholder("p"))}), true},
      {"a %p", sl({cx({cp(type("a")), cp(placeholder("p"))})}), true},
      {".a%p", sl({one(cls("a"), placeholder("p"))}), true},
      {".a:is(%p)", sl({one(cls("a"), pseudo_of("is", sl({one(placeholder("p"))})))}), true},
      {".a:is(%p, .b)", sl({one(cls("a"), pseudo_of("is", sl({one(placeholder("p")), one(cls("b"))})))}), false},
      {":is(:is(%p))", sl({one(pseudo_of("is", sl({one(pseudo_of("is", sl({one(placeholder("p"))})))})))}), true},
      {".a:not(%p)", sl({one(cls("a"), pseudo_of("not", sl({one(placeholder("p"))})))}), false},
      {"%p, .a", sl({one(placeholder("p")), one(cls("a"))}), false},
      {".a", sl({one(cls("a"))}), false},
      {"empty list", sl({}), true},
      {":is() of nothing", sl({one(pseudo_of("is", sl({})))}), true},
      {"a >", sl({cx({cp(type("a")), kChild})}), false},
  };
  for (const Case& c : cases) {
    auto r = c.list.is_invisible();
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(r.value(), c.invisible) << c.name;
  }
}

}  // namespace
}  // namespace tovin::selector_text_test
