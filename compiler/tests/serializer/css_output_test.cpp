/*
 * Builds CSS trees by hand and compares the text the serializer writes for them in the expanded
 * and compressed styles. Adding a statement returns an index, which then serves as the parent of
 * later statements, with 0 as the root. Most tests go through one helper that builds the same tree
 * once per style, since serializing uses the tree up. Others call smaller parts directly, such as
 * the selector writer, the comment reindenting, or a serializer whose buffer and indentation they
 * inspect. Failures are compared as text as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/css_builders.h"
#include "error/sass_error.h"
#include "css/css_tree.h"
#include "serializer/comment_text.h"
#include "serializer/selector_writer.h"
#include "serializer/serializer.h"
#include "serializer/stylesheet_writer.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin::css_output_test {
namespace {

using namespace css_test;

constexpr auto kExpanded = StyleMode::Expanded;
constexpr auto kCompressed = StyleMode::Compressed;

// The charset marker is off unless asked for, so tests with other concerns are not affected by it.
CompileOptions options_for(StyleMode style, bool emit_charset = false) {
  CompileOptions options;
  options.output_style = style;
  options.emit_charset = emit_charset;
  return options;
}

// The stylesheet text, or the error text.
std::string write_css(CssTree tree, StyleMode style, std::vector<CssStmt> imports = {},
                      const SourceMap& map = SourceMap(), bool emit_charset = false) {
  // Takes the tree and the imports by move, so a caller needs a new tree for each call. The map
  // matters only to statements that refer to source text, such as comments and plain-text
  // declarations.
  auto text = serialize_stylesheet(std::move(tree), std::move(imports), options_for(style, emit_charset),
                                   map, SourceSpan());
  // The prefix keeps a failure from passing as CSS, and lets success and failure be compared
  // through one string.
  return text.ok() ? text.value() : "error: " + std::string(text.error().message());
}

// A value without a CSS form.
SassValue map_value() {
  // The single entry a: b is what shows up as `(a: b)` in the error message tested further down.
  SassMap map;
  map.insert(SassValue::unquoted("a"), SourceSpan(), SassValue::unquoted("b"));
  return SassValue::map(std::move(map));
}

using Builder = std::function<void(CssTree&)>;

// Builds the tree twice and checks both styles.
void expect_css(const Builder& build, std::string_view expanded, std::string_view compressed) {
  // Each style consumes its tree, hence two of them. The builder runs twice and must produce the
  // same statements both times, so it must not move out of anything it captured.
  CssTree a, b;
  build(a);
  build(b);
  EXPECT_EQ(write_css(std::move(a), kExpanded), expanded);
  EXPECT_EQ(write_css(std::move(b), kCompressed), compressed);
}

TEST(CssOutput, GroupEndsAndNesting) {
  expect_css(
      [](CssTree& t) {
        // The `true` marks the end of a group, which puts a blank line after the rule in the
        // expanded style. Rule `b` has no such mark, so `@media print` follows it directly.
        CssTreeIdx a = t.add_stmt(rule({"a"}, true), 0);
        t.add_stmt(decl("color", "red"), a);
        t.add_stmt(decl("width", SassValue::number(1, Unit::from_name_view("px"))), a);
        CssTreeIdx b = t.add_stmt(rule({"b"}), 0);
        t.add_stmt(decl("color", "blue"), b);
        CssTreeIdx m = t.add_stmt(media({query("print")}, true), 0);
        // A query without a media type, made of conditions only. Nesting it also shows that each
        // level adds two spaces of indentation.
        CssTreeIdx inner = t.add_stmt(media({query(std::nullopt, {"(color)"})}), m);
        CssTreeIdx c = t.add_stmt(rule({"c"}), inner);
        t.add_stmt(decl("x", "y"), c);
        // Marked as a group end but last in the tree, so no blank line follows: the blank line is
        // written only between statements.
        CssTreeIdx d = t.add_stmt(rule({"d"}, true), 0);
        t.add_stmt(decl("x", "z"), d);
      },
      "a {\n"
      "  color: red;\n"
      "  width: 1px;\n"
      "}\n"
      "\n"
      "b {\n"
      "  color: blue;\n"
      "}\n"
      "@media print {\n"
      "  @media (color) {\n"
      "    c {\n"
      "      x: y;\n"
      "    }\n"
      "  }\n"
      "}\n"
      "\n"
      "d {\n"
      "  x: z;\n"
      "}\n",
      "a{color:red;width:1px}b{color:blue}@media print{@media (color){c{x:y}}}d{x:z}");
}

TEST(CssOutput, DeclarationValuesOfTheCommonKinds) {
  // Captured by reference in the builder and also used in the expected text, so the two cannot
  // drift apart.
  std::string long_text(70, 'x');
  expect_css(
      [&](CssTree& t) {
        CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
        // The line feed and the spaces after it fold into one space, giving `a b` in both styles.
        t.add_stmt(decl("x", "a\n  b"), a);
        // An empty value makes the declaration blank, so neither the name nor a separator appears.
        t.add_stmt(decl("e", ""), a);
        t.add_stmt(decl("q", SassValue::quoted("it's")), a);
        t.add_stmt(decl("n", SassValue::number(1.5, Unit::from_name_view("foo"))), a);
        // Shows the leading zero: `0.5` in expanded, `.5` in compressed. The negative value below
        // behaves the same way, as `-0.5` and `-.5`.
        t.add_stmt(decl("h", SassValue::number(0.5)), a);
        t.add_stmt(decl("w", SassValue::number(10, Unit::from_name_view("px"))), a);
        // The name starts with `--`, so no space follows the colon even in the expanded style.
        t.add_stmt(decl("--c", SassValue::number(0.25, Unit::from_name_view("em"))), a);
        t.add_stmt(decl("l", long_text), a);
        // Indented by more than 16 spaces.
        CssTreeIdx parent = 0;
        // Nine nested rules put the declaration at 9 * 2 = 18 spaces.
        for (int depth = 0; depth < 9; ++depth) parent = t.add_stmt(rule({"r"}), parent);
        t.add_stmt(decl("z", SassValue::number(-0.5)), parent);
      },
      "a {\n  x: a b;\n  q: \"it's\";\n  n: 1.5foo;\n  h: 0.5;\n  w: 10px;\n  --c:0.25em;\n  l: " + long_text +
          ";\n}\n"
          "r {\n  r {\n    r {\n      r {\n        r {\n          r {\n            r {\n              r {\n"
          "                r {\n                  z: -0.5;\n                }\n              }\n            }\n"
          "          }\n        }\n      }\n    }\n  }\n}\n",
      "a{x:a b;q:\"it's\";n:1.5foo;h:.5;w:10px;--c:.25em;l:" + long_text + "}r{r{r{r{r{r{r{r{r{z:-.5}}}}}}}}}");
}

// Plain texts, read from the source, and computed values, kept apart by the tree, come out in
// the order they were added, many of each (several segments of the tree's storage) interleaved;
// a statement holding one writes it alike.
TEST(CssOutput, PlainTextAndComputedDeclarations) {
  SourceMap map;
  // Offsets in this text: `red` is 0 to 3, and `multi`, the line feed, two spaces and `line` are 4
  // to 16. The spans below rely on them, so a change to the text means changing them too.
  const SourceFilePtr file = map.add_file("a.scss", "red multi\n  line");
  // Holds a span, not a value: the text is read from the map when written. Positions count from
  // the file's own start in the map, so `begin()` has to be added to each offset.
  auto plain = [&](std::string_view name, uint32_t begin, uint32_t end) {
    return CssDeclaration::plain_text(InternedString::intern_view(name),
                                      SourceSpan(file->begin() + begin, file->begin() + end), name.starts_with("--"));
  };
  // The counterpart with a real value and an empty span, so nothing can be read from the source
  // for it.
  auto computed = [](int i) {
    return CssDeclaration(InternedString::intern_view("w"), SassValue::number(i, Unit::from_name_view("px")),
                          SourceSpan(), false);
  };
  CssTree tree;
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  std::string expected = "a {\n";
  // The two kinds alternate, so writing all of one kind before the other would break the expected
  // order. The number in each `w` also reveals a swapped or repeated value.
  for (int i = 0; i < 100; ++i) {
    tree.add_stmt(plain("c", 0, 3), a);
    tree.add_stmt(computed(i), a);
    expected += "  c: red;\n  w: " + std::to_string(i) + "px;\n";
  }
  tree.add_stmt(plain("--v", 0, 3), a);
  tree.add_stmt(plain("m", 4, 16), a);
  // A text of more than one line goes through the value writer, which folds its line feed.
  expected += "  --v:red;\n  m: multi line;\n}\n";
  // The map has to be the one the spans were made from, since the plain texts are looked up in it.
  EXPECT_EQ(write_css(std::move(tree), kExpanded, {}, map), expected);

  CompileOptions options = options_for(kExpanded);
  Serializer out(options, &map, SourceSpan());
  // `write_stmt` writes a declaration without semicolon, line feed or indentation, which is why
  // the two texts run together in the buffer. Separators come from the code that writes a block or
  // a stylesheet.
  EXPECT_TRUE(out.write_stmt(CssStmt(plain("--v", 0, 3))).value());
  EXPECT_TRUE(out.write_stmt(CssStmt(computed(1))).value());
  EXPECT_EQ(out.buffer, "--v:redw: 1px");
}

TEST(CssOutput, DeclarationsAroundNestedRules) {
  expect_css(
      [](CssTree& t) {
        // Declarations before and after a nested rule stay in source order. In compressed, `x:y`
        // needs a semicolon before `b`, while the closing brace of `b` needs none before `v`.
        CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
        t.add_stmt(decl("x", "y"), a);
        t.add_stmt(decl("e", ""), a);
        CssTreeIdx b = t.add_stmt(rule({"b"}), a);
        t.add_stmt(decl("z", "w"), b);
        t.add_stmt(decl("v", "u"), a);
        // A blank last child. The semicolon after `v:u` is written because another child follows,
        // so the compressed text ends in `v:u;}`.
        t.add_stmt(null_decl("n"), a);
        // Only blank declarations before the nested rule.
        CssTreeIdx a2 = t.add_stmt(rule({"a2"}), 0);
        t.add_stmt(null_decl("e"), a2);
        CssTreeIdx b2 = t.add_stmt(rule({"b"}), a2);
        t.add_stmt(decl("z", "w"), b2);
        // Nothing visible at all.
        CssTreeIdx a3 = t.add_stmt(rule({"a3"}), 0);
        // Visibility looks through all levels: `b` holds only a blank declaration, which makes `b`
        // invisible and in turn `a3`.
        t.add_stmt(null_decl("e"), a3);
        CssTreeIdx b3 = t.add_stmt(rule({"b"}), a3);
        t.add_stmt(null_decl("z"), b3);
      },
      "a {\n  x: y;\n  b {\n    z: w;\n  }\n  v: u;\n}\na2 {\n  b {\n    z: w;\n  }\n}\n",
      "a{x:y;b{z:w}v:u;}a2{b{z:w}}");
}

TEST(CssOutput, InvisibleStatementsAreLeftOut) {
  expect_css(
      [](CssTree& t) {
        // A group end followed by several statements that write nothing. The blank line it asks
        // for must still appear exactly once, before `b`.
        CssTreeIdx a = t.add_stmt(rule({"a"}, true), 0);
        t.add_stmt(decl("color", "red"), a);
        t.add_stmt(null_decl("width"), a);
        // Invisible: no children, only blank ones, a placeholder selector. None of them moves
        // the blank line of the group end before them.
        t.add_stmt(rule({"empty"}, true), 0);
        CssTreeIdx blank = t.add_stmt(rule({"blank"}), 0);
        t.add_stmt(null_decl("x"), blank);
        CssTreeIdx hidden = t.add_stmt(rule(sl({one(placeholder("p"))})), 0);
        // Not reached: an invisible rule is not written, so its value's error never shows.
        t.add_stmt(decl("x", map_value()), hidden);
        // The media rule has a child, but that child is an empty rule, so the media rule is left
        // out as well.
        CssTreeIdx m = t.add_stmt(media({query("screen")}), 0);
        t.add_stmt(rule({"c"}), m);
        // Only the placeholder part of the list is dropped, and the rule stays visible through
        // `b`, with no leading comma.
        CssTreeIdx b = t.add_stmt(rule(sl({one(placeholder("q")), one(type("b"))})), 0);
        t.add_stmt(decl("x", "y"), b);
        // A plain selector written before an invisible one is kept, the invisible one's
        // separator is not.
        CssTreeIdx mixed = t.add_stmt(rule(sl({one(type("c2")), one(placeholder("r")), one(type("d"))})), 0);
        t.add_stmt(decl("x", "y"), mixed);
      },
      "a {\n"
      "  color: red;\n"
      "}\n"
      "\n"
      "b {\n"
      "  x: y;\n"
      "}\n"
      "c2, d {\n"
      "  x: y;\n"
      "}\n",
      // The ";" before an invisible last child stays in the compressed style.
      "a{color:red;}b{x:y}c2,d{x:y}");
}

TEST(CssOutput, UnknownAtRules) {
  expect_css(
      [](CssTree& t) {
        // An at-rule with a body is written as `{}` even when nothing inside is visible, unlike a
        // style rule, which would disappear.
        CssTreeIdx page = t.add_stmt(at_rule("page", ":first", true), 0);
        t.add_stmt(null_decl("margin"), page);
        t.add_stmt(at_rule("empty", "", true), 0);
        // With `false` the at-rule has no body and ends in a semicolon instead of braces.
        t.add_stmt(at_rule("layer", "base", false), 0);
        // The fourth argument marks a group end, hence the blank line before `@end` in the
        // expanded text.
        CssTreeIdx font = t.add_stmt(at_rule("font-face", "", true, true), 0);
        t.add_stmt(decl("font-family", "x"), font);
        // Last in its block, so compressed drops the semicolon: `@layer}`. At the top level the
        // last one keeps it, as `@end;` shows.
        t.add_stmt(at_rule("layer", "", false), font);
        t.add_stmt(at_rule("end", "", false), 0);
      },
      "@page :first {}\n"
      "@empty {}\n"
      "@layer base;\n"
      "@font-face {\n"
      "  font-family: x;\n"
      "  @layer;\n"
      "}\n"
      "\n"
      "@end;\n",
      "@page :first {}@empty {}@layer base;@font-face{font-family:x;@layer}@end;");
}

TEST(CssOutput, MediaQueries) {
  expect_css(
      [](CssTree& t) {
        // Puts a rule with one declaration inside, because a media rule without visible content
        // would not be written at all.
        auto with_rule = [&](std::vector<MediaQuery> queries) {
          CssTreeIdx m = t.add_stmt(media(std::move(queries)), 0);
          CssTreeIdx a = t.add_stmt(rule({"a"}), m);
          t.add_stmt(decl("x", "y"), a);
        };
        with_rule({query("screen", {"(min-width: 1px)", "(max-width: 2px)"})});
        // A lone condition of the form `(not ...)` loses its outer parentheses. The next case
        // shows the same after a media type, where the condition is joined with `and`.
        with_rule({query(std::nullopt, {"(not (color))"})});
        with_rule({query("screen", {"(not (color))"}, true, "only")});
        // The `false` joins the conditions with `or` instead of `and`. Two queries are separated
        // by a comma, followed by a space only in the expanded style.
        with_rule({query(std::nullopt, {"(a)", "(b)"}, false), query("print", {}, true, "not")});
      },
      "@media screen and (min-width: 1px) and (max-width: 2px) {\n  a {\n    x: y;\n  }\n}\n"
      "@media not (color) {\n  a {\n    x: y;\n  }\n}\n"
      "@media only screen and not (color) {\n  a {\n    x: y;\n  }\n}\n"
      "@media (a) or (b), not print {\n  a {\n    x: y;\n  }\n}\n",
      "@media screen and (min-width: 1px) and (max-width: 2px){a{x:y}}"
      "@media not (color){a{x:y}}"
      "@media only screen and not (color){a{x:y}}"
      "@media (a) or (b),not print{a{x:y}}");
}

TEST(CssOutput, SupportsKeyframesAndCustomProperties) {
  expect_css(
      [](CssTree& t) {
        CssTreeIdx s = t.add_stmt(supports("(display: grid)", true), 0);
        CssTreeIdx a = t.add_stmt(rule({"a"}), s);
        t.add_stmt(decl("display", "grid"), a);
        t.add_stmt(decl("--gap", "1px"), a);
        CssTreeIdx spin = t.add_stmt(at_rule("keyframes", "spin", true), 0);
        // Keyframe selectors keep the space after their comma in compressed too (`from, 50%`),
        // unlike the selectors of style rules.
        CssTreeIdx from = t.add_stmt(keyframes({KeyframeSelector::from(), KeyframeSelector::percent("50")}), spin);
        t.add_stmt(decl("x", "0"), from);
        // An empty keyframe block is dropped like an empty rule, so only the second `to`, which
        // has a declaration, is written.
        t.add_stmt(keyframes({KeyframeSelector::to()}), spin);  // invisible
        CssTreeIdx to = t.add_stmt(keyframes({KeyframeSelector::to()}), spin);
        t.add_stmt(decl("x", "1"), to);
      },
      "@supports (display: grid) {\n"
      "  a {\n"
      "    display: grid;\n"
      "    --gap:1px;\n"
      "  }\n"
      "}\n"
      "\n"
      "@keyframes spin {\n"
      "  from, 50% {\n"
      "    x: 0;\n"
      "  }\n"
      "  to {\n"
      "    x: 1;\n"
      "  }\n"
      "}\n",
      "@supports (display: grid){a{display:grid;--gap:1px}}@keyframes spin{from, 50%{x:0}to{x:1}}");
}

TEST(CssOutput, ImportsComeFirst) {
  auto build = [](CssTree& t) {
    CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
    t.add_stmt(decl("x", "y"), a);
    CssTreeIdx m = t.add_stmt(media({query("print")}), 0);
    // An import inside the tree stays where it is. Only those passed in the separate list move to
    // the front.
    t.add_stmt(import("\"nested.css\""), m);
  };
  // Makes a new list for each call, because `write_css` takes it over.
  auto imports = [] {
    std::vector<CssStmt> list;
    list.push_back(import("url(x.css)"));
    list.push_back(import("\"y.css\"", "screen"));
    return list;
  };
  CssTree expanded, compressed;
  build(expanded);
  build(compressed);
  EXPECT_EQ(write_css(std::move(expanded), kExpanded, imports()),
            "@import url(x.css);\n"
            "@import \"y.css\" screen;\n"
            "a {\n"
            "  x: y;\n"
            "}\n"
            "@media print {\n"
            "  @import \"nested.css\";\n"
            "}\n");
  EXPECT_EQ(write_css(std::move(compressed), kCompressed, imports()),
            "@import url(x.css);@import \"y.css\" screen;a{x:y}@media print{@import \"nested.css\"}");
}

TEST(CssOutput, SelectorLists) {
  struct Case {
    SelectorList list;
    const char* expanded;
    const char* compressed;
  };
  // `cx` takes compounds and combinators, and its `true` asks for a line feed after the comma,
  // which compressed ignores. A placeholder hides the complex selector it is in, and also an `:is`
  // that holds nothing else. `:not(%q)` rules nothing out, so it is simply dropped, and a compound
  // left empty by that is written as `*`.
  Case cases[] = {
      {sl({cx({cp(type("a")), Combinator::Child, cp(type("b"))}), one(type("c"))}), "a > b, c", "a>b,c"},
      {sl({cx({cp(type("a")), cp(cls("b"))}), cx({Combinator::FollowingSibling, cp(id("d"))})}), "a .b, ~ #d",
       "a .b,~#d"},
      {sl({one(type("a")), cx({cp(type("b"))}, true)}), "a,\nb", "a,b"},
      {sl({one(placeholder("p")), one(type("a"), pseudo_of("not", sl({one(placeholder("q"))})))}), "a", "a"},
      {sl({one(pseudo_of("not", sl({one(placeholder("q"))})))}), "*", "*"},
      // Found invisible only after part of it was written: the part and its separator go.
      {sl({one(type("a")), cx({cp(type("b")), Combinator::Child, cp(placeholder("p"))}), one(type("c"))}), "a, c",
       "a,c"},
      {sl({cx({cp(cls("x")), cp(pseudo_of("is", sl({one(placeholder("q"))})))}), one(cls("c"))}), ".c", ".c"},
      // A parent selector after a placeholder is never reached.
      {sl({cx({cp(placeholder("p")), cp(parent())}), one(type("a"))}), "a", "a"},
      {sl({one(pseudo_of("is", sl({one(cls("a")), cx({cp(cls("b")), Combinator::NextSibling, cp(cls("c"))})})),
               element("before"))}),
       ":is(.a, .b + .c)::before", ":is(.a,.b+.c)::before"},
      {sl({one(pseudo_of("nth-child", sl({one(cls("a"))}), "2n+1 of"))}), ":nth-child(2n+1 of .a)",
       ":nth-child(2n+1 of .a)"},
      {sl({one(type("a", Namespace::other(nm("ns"))), attr("href", AttributeOp::Prefix, "http:", 'i'))}),
       "ns|a[href^=\"http:\" i]", "ns|a[href^=\"http:\" i]"},
  };
  // Both styles write the same list, so the writer must leave the selector as it found it.
  for (const Case& c : cases) {
    EXPECT_EQ(serialize_selector_list(c.list, options_for(kExpanded), SourceSpan()).value(), c.expanded);
    EXPECT_EQ(serialize_selector_list(c.list, options_for(kCompressed), SourceSpan()).value(), c.compressed);
  }
  // `a` alone could be written, but the parent selector after it fails the entire list, and no
  // partial text is returned.
  auto with_parent = serialize_selector_list(sl({one(type("a")), one(parent())}), options_for(kExpanded), SourceSpan());
  ASSERT_FALSE(with_parent.ok());
  EXPECT_EQ(with_parent.error().message(),
            "internal error: entered unreachable code: parent selectors should be resolved at this point");
}

TEST(CssOutput, SelectorNestingIsBounded) {
  // Wraps `.a` in `:is(...)` once per level, so the depth equals the number of nested selector
  // lists around it.
  auto nested = [](uint32_t depth) {
    SelectorList list = sl({one(cls("a"))});
    for (uint32_t i = 0; i < depth; ++i) list = sl({one(pseudo_of("is", std::move(list)))});
    return list;
  };
  auto deepest = serialize_selector_list(nested(kMaxSelectorNesting), options_for(kCompressed), SourceSpan());
  ASSERT_TRUE(deepest.ok());
  // Each level adds `:is(` and `)`, five characters, around the two of `.a`. Two levels, for
  // example, give `:is(:is(.a))` with 2 * 5 + 2 = 12.
  EXPECT_EQ(deepest.value().size(), kMaxSelectorNesting * 5 + 2);
  // One level above the limit must come back as an error, not as truncated text.
  auto too_deep = serialize_selector_list(nested(kMaxSelectorNesting + 1), options_for(kCompressed), SourceSpan());
  ASSERT_FALSE(too_deep.ok());
  EXPECT_EQ(too_deep.error().message(), "Nesting too deep.");
  // An invisible selector is left out whatever it holds.
  auto hidden = serialize_selector_list(sl({one(pseudo_of("is", nested(kMaxSelectorNesting)), placeholder("p")),
                                            one(cls("b"))}),
                                        options_for(kCompressed), SourceSpan());
  ASSERT_TRUE(hidden.ok());
  EXPECT_EQ(hidden.value(), ".b");
}

TEST(CssOutput, CommentsAreReindented) {
  SourceMap map;
  // The first comment starts after four spaces. That column, found through its span, decides how
  // much indentation its later lines lose.
  std::string source = "a {\n    /* one\n      two\n    three\n  four */\n}\n/*! kept */ /* dropped */\n";
  SourceFilePtr file = map.add_file("input.scss", source);
  // Finds the first occurrence, so the text has to be present in the source: a failed search would
  // yield a meaningless position.
  auto span_of = [&](std::string_view text) {
    uint32_t at = file->begin() + static_cast<uint32_t>(source.find(text));
    return SourceSpan(at, at + static_cast<uint32_t>(text.size()));
  };
  // Uses `\r\n` after the first line where the source has `\n`. The output must have a plain line
  // feed there.
  std::string inner = "/* one\r\n      two\n    three\n  four */";
  auto build = [&](CssTree& t) {
    CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
    // The start column is 4: "two" keeps 2 of its 6 spaces, "three" none, and "four" (short
    // of the column) none.
    t.add_stmt(comment(inner, span_of("/* one")), a);
    t.add_stmt(comment("/*! kept */", span_of("/*! kept */")), 0);
    t.add_stmt(comment("/* dropped */", span_of("/* dropped */")), 0);
    CssTreeIdx b = t.add_stmt(rule({"b"}), 0);
    // Borrows the span of another comment, as its own text is not in the source. The comment has a
    // single line, so the column has no effect.
    t.add_stmt(comment("/* only */", span_of("/* dropped */")), b);
  };
  CssTree expanded, compressed;
  build(expanded);
  build(compressed);
  // Only the first line gets the indentation of the block. Later lines keep just what remains of
  // their own, so `three` ends up at the left margin inside `a`.
  EXPECT_EQ(write_css(std::move(expanded), kExpanded, {}, map),
            "a {\n"
            "  /* one\n"
            "  two\n"
            "three\n"
            "four */\n"
            "}\n"
            "/*! kept */\n"
            "/* dropped */\n"
            "b {\n"
            "  /* only */\n"
            "}\n");
  // A dropped comment still counts as written, so the rules that hold one stay.
  EXPECT_EQ(write_css(std::move(compressed), kCompressed, {}, map), "a{}/*! kept */b{}");
}

TEST(CssOutput, ReindentCommentLine) {
  struct Case {
    std::string_view line;
    uint32_t column;
    std::string_view expected;
  };
  const Case cases[] = {
      {"      two", 4, "  two"},
      {"  two", 4, "two"},
      {"\ttwo", 0, " two"},
      // Whitespace is counted in bytes: two no-break spaces are four.
      {"\u00a0\u00a0two", 2, "  two"},
      {"", 3, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    // Leading whitespace becomes plain spaces, one per byte beyond the column and none if there
    // are fewer: 6 - 4 leaves two, 2 - 4 leaves none. A tab counts as one byte and comes out as
    // one space. The result is appended to `out`, so each case starts with an empty string.
    reindent_comment_line(out, c.line, c.column);
    EXPECT_EQ(out, c.expected) << c.line;
  }
}

TEST(CssOutput, CharsetPrefix) {
  auto build = [](std::string content) {
    CssTree t;
    CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
    t.add_stmt(decl("content", SassValue::quoted(std::move(content))), a);
    return t;
  };
  SourceMap map;
  // The marker depends on the output: it needs both the option and a non-ASCII character in the
  // text. Expanded writes an `@charset` rule.
  EXPECT_EQ(write_css(build("\u00e9"), kExpanded, {}, map, true),
            "@charset \"UTF-8\";\na {\n  content: \"\u00e9\";\n}\n");
  // Compressed writes a UTF-8 byte order mark instead. The literal is split in two because the `a`
  // that follows is a hex digit and would otherwise be read as part of `\xBF`.
  EXPECT_EQ(write_css(build("\u00e9"), kCompressed, {}, map, true), "\xEF\xBB\xBF" "a{content:\"\u00e9\"}");
  EXPECT_EQ(write_css(build("e"), kExpanded, {}, map, true), "a {\n  content: \"e\";\n}\n");
  EXPECT_EQ(write_css(build("\u00e9"), kExpanded, {}, map, false), "a {\n  content: \"\u00e9\";\n}\n");
  // An empty stylesheet stays empty, even with the option on.
  EXPECT_EQ(write_css(CssTree(), kExpanded, {}, map, true), "");
}

TEST(CssOutput, ErrorsEndTheOutput) {
  CssTree bad_value;
  CssTreeIdx a = bad_value.add_stmt(rule({"a"}), 0);
  bad_value.add_stmt(decl("x", "y"), a);
  // The declaration before it is valid and comes first, yet the outcome is only the error: text
  // already produced is not returned.
  bad_value.add_stmt(decl("z", map_value()), a);
  EXPECT_EQ(write_css(std::move(bad_value), kCompressed), "error: (a: b) isn't a valid CSS value.");

  CssTree parent_rule;
  CssTreeIdx m = parent_rule.add_stmt(media({query("screen")}), 0);
  // A parent selector inside a tree leads to the same internal error as in a bare selector list,
  // here passed up through the enclosing media rule.
  CssTreeIdx p = parent_rule.add_stmt(rule(sl({cx({cp(parent()), cp(type("b"))})})), m);
  parent_rule.add_stmt(decl("x", "y"), p);
  EXPECT_EQ(write_css(std::move(parent_rule), kExpanded),
            "error: internal error: entered unreachable code: parent selectors should be resolved at this point");

  // A failure deep inside leaves the serializer at the indentation it had.
  CssTree nested;
  CssTreeIdx outer = nested.add_stmt(media({query("print")}), 0);
  CssTreeIdx inner = nested.add_stmt(rule({"a"}), outer);
  nested.add_stmt(decl("x", map_value()), inner);
  FinishedCssTree top = std::move(nested).finish().take_value();
  CompileOptions options = options_for(kExpanded);
  Serializer out(options, nullptr, SourceSpan());
  // A start value other than zero tells a restored indentation from one that was merely reset. The
  // failure happens two levels further in, so both levels must be undone on the error path.
  out.indentation = 4;
  EXPECT_FALSE(out.write_stmt(*top.begin()).ok());
  EXPECT_EQ(out.indentation, 4u);
}

TEST(CssOutput, WriteStmtAndBlock) {
  CompileOptions options = options_for(kExpanded);
  Serializer out(options, nullptr, SourceSpan());
  // The returned flag says whether anything was written. An empty rule gives `false` and leaves
  // the buffer untouched, so a caller knows not to add a separator.
  EXPECT_FALSE(out.write_stmt(rule({"a"})).value());
  EXPECT_EQ(out.buffer, "");
  // Writes only `@x`, without the semicolon, so the block written next attaches directly to it.
  EXPECT_TRUE(out.write_stmt(at_rule("x", "", false)).value());
  CssTree tree;
  // Declarations at the root are used here just to obtain a list of children for `write_block`.
  tree.add_stmt(decl("a", "b"), CssTree::ROOT);
  tree.add_stmt(null_decl("c"), CssTree::ROOT);
  FinishedCssTree children = std::move(tree).finish().take_value();
  // The block brings its own leading space and braces, skips the blank `c`, and returns the
  // indentation to zero at the end.
  ASSERT_TRUE(out.write_block(children.top_level()).ok());
  EXPECT_EQ(out.buffer, "@x {\n  a: b;\n}");
  EXPECT_EQ(out.indentation, 0u);
}

TEST(CssOutput, DeepTreesTakeConstantStack) {
  // Deeper than any native recursion would survive under the sanitizers.
  constexpr int kDepth = 200000;
  CssTree tree;
  CssTreeIdx parent = CssTree::ROOT;
  // Each media rule becomes the parent of the next, so the tree is a single chain. Writing it, and
  // also destroying it when the test ends, has to work without one stack frame per level.
  for (int i = 0; i < kDepth; ++i) parent = tree.add_stmt(media({query("a")}), parent);
  CssTreeIdx innermost = tree.add_stmt(rule({"b"}), parent);
  tree.add_stmt(decl("x", "y"), innermost);

  std::string expected;
  for (int i = 0; i < kDepth; ++i) expected += "@media a{";
  expected += "b{x:y}";
  // Closes the media rules only, as the text of `b` already contains its own brace.
  expected.append(kDepth, '}');
  EXPECT_EQ(write_css(std::move(tree), kCompressed), expected);

  // The same depth with nothing visible at the bottom, finished and tested without writing.
  CssTree hidden;
  parent = CssTree::ROOT;
  for (int i = 0; i < kDepth; ++i) parent = hidden.add_stmt(media({query("a")}), parent);
  // The blank declaration sits right inside the innermost media rule, so the answer for the
  // outermost one depends on the very bottom of the chain.
  hidden.add_stmt(null_decl("x"), parent);
  FinishedCssTree top = std::move(hidden).finish().take_value();
  // The chain hangs from one top-level statement. The ASSERT guards the dereference of `begin()`
  // below.
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE((*top.begin()).is_invisible().value());
}

}  // namespace
}  // namespace tovin::css_output_test
