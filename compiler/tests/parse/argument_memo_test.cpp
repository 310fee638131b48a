// The argument memo: nested min()/max() read each call's arguments once, and the trees (spans
// included) and errors are those of reading every list afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"

namespace tovin {
namespace {

struct Parsed {
  std::string text;  // the tree's debug text or the error's
  uint64_t readings = 0;  // expressions and argument lists read
};

Parsed parse(std::string_view source, bool memo) {
  SourceMap map;
  SourceFilePtr file = map.add_file("memo.scss", std::string(source));
  StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "memo.scss", nullptr,
                          SourceSpan::empty_at(file->begin()));
  parser.set_argument_memo(memo);
  Result<StylesheetPtr> sheet = parser.parse_stylesheet();
  Parsed out;
  if (sheet.ok()) {
    sheet.value()->write_debug(out.text);
  } else {
    out.text = "error: ";
    sheet.error().write_debug(out.text);
  }
  out.readings = parser.readings();
  return out;
}

void expect_same_without_memo(const std::string& source) {
  SCOPED_TRACE(source.size() > 120 ? source.substr(0, 120) + "..." : source);
  EXPECT_EQ(parse(source, true).text, parse(source, false).text);
}

std::string repeat(std::string_view unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(ArgumentMemo, TreesAndErrorsMatchReadingAfresh) {
  const char* const inputs[] = {
      "a{b: min(min(min(1px, \"a\") + \"b\") + \"b\")}",
      "a{b: max(max(1px, 1px), 1px)}",
      "a{b: min(f(g(1px), \"a\"), max(h(2px) + \"b\", 3px))}",
      "a{b: min(f($a: 1px), \"x\") min(f(a...), 1) min(f(a, b...), \"c\")}",
      "a{b: min(var(--x,), \"a\") max(var(--x, y), \"a\")}",
      "a{b: ((min(min(1px, \"a\"), (2px, 3px)))) (1/2 min(f(1/2 3), \"a\"))}",
      "$m: (a: min(f(1), \"b\"), c: max(g(1 2), \"d\"));",
      "a{b: min(#{$x}, f(1)) max(f(#{$x}), \"y\")}",
      "a{b: min(if(true, 1px, 2px), \"a\") min(math.div(1, 2), \"a\") min(calc(1px + f(2)), \"a\")}",
      "a{b: min(f(1), \"a\") + min(f(1), \"a\"), min(f(1) f(2), \"a\")}",
      "@mixin m($a) { x: $a; @include n(min(f(1), \"a\")); } a { @include m(min(f(1), \"a\")...); }",
      "@function f($a) { @return min(g($a, \"a\"), max(h($a), \"b\")); }",
      "@if min(f(1), \"a\") == max(f(1), \"a\") { a { b: c } }",
      "@each $i in min(f(1), \"a\"), max(f(2)) { a { b: $i } }",
      "a{b: min(}", "a{b: min(f(}", "a{b: min(f(1, \"a\"}", "a{b: min(f(1, \"a\")}",
      "a{b: min(f($a: 1, $a: 2), \"x\")}", "a{b: min(f($a: 1, 2), \"x\")}", "a{b: min(f(1...2), \"x\")}",
      "a{b: max(min(f(a, b) + , 1), \"c\")}",
      // The remembered min(1px, "a") was read inside the outer calculation attempt, whose
      // records the fallback's differ from: they must not be built over it.
      "a{b: min(1px + min(1px, \"a\") * 2 \"b\")}", "a{b: max(f(1) g(2) + min(h(3), \"a\") \"b\")}",
  };
  for (const char* input : inputs) expect_same_without_memo(input);
  for (const std::string& inner : {std::string("1px"), std::string("a"), std::string("\"a\""), std::string("1px, \"a\"")}) {
    expect_same_without_memo("a{b: " + repeat("min(", 12) + inner + repeat(") + \"b\"", 12) + "}");
    expect_same_without_memo("a{b: " + repeat("max(f(", 8) + inner + repeat("), 1px)", 8) + "}");
    expect_same_without_memo("a{b: " + repeat("min(", 12) + inner + "}");
  }
}

TEST(ArgumentMemo, NestingLimitIsReachedAtTheSamePlace) {
  // Each rule and each call nests one level: the limit falls inside the calls (at 16 and 9
  // of them, or 8 and 4 of the doubled ones), at every level in turn. A reading refused a
  // level must not be reused at another depth.
  for (const int rules : {240, 247}) {
    for (int calls = 1; calls <= 20; ++calls) {
      for (const char* inner : {"1px", "a", "1px, \"a\""}) {
        expect_same_without_memo(repeat(".a{", rules) + "b: " + repeat("min(", calls) + inner +
                                 repeat(") + \"b\"", calls) + repeat("}", rules));
        expect_same_without_memo(repeat(".a{", rules) + "b: " + repeat("max(f(", calls) + inner +
                                 repeat("))", calls) + repeat("}", rules));
      }
    }
  }
}

TEST(ArgumentMemo, NestedMinMaxReadEachCallOnce) {
  // Read afresh, nested min()/max() read their calls a number of times cubic in the depth
  // (some 94 thousand readings at 64 levels); remembered, a few per level.
  for (const int depth : {64, 128, 255}) {
    SCOPED_TRACE(depth);
    const std::string inputs[] = {
        "a{b: " + repeat("min(", depth) + "}",
        "a{b: " + repeat("min(", depth) + "1px" + repeat(")", depth) + "}",
        "a{b: " + repeat("min(", depth) + "1px, \"a\"" + repeat(") + \"b\"", depth) + "}",
        "a{b: " + repeat("max(f(", depth / 2) + "a" + repeat("), 1px)", depth / 2) + "}",
    };
    for (const std::string& input : inputs) {
      EXPECT_LE(parse(input, true).readings, 8u * static_cast<uint64_t>(depth)) << input.substr(0, 20);
    }
  }
}

}  // namespace
}  // namespace tovin
