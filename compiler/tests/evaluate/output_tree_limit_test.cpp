// A compile whose output passes the CSS tree's limit fails at the statement that passed it, with
// the general steps and the shortcuts alike. The tree is made small, so that the limit is
// reached in a few statements.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "ast/stylesheet.h"
#include "compile/builtin_wiring.h"
#include "css/css_tree.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "serializer/stylesheet_writer.h"
#include "source/source_map.h"
#include "support/scoped_shortcuts.h"

namespace tovin::output_tree_limit_test {
namespace {

using testing_shortcuts::ScopedShortcuts;

// The CSS of `source` compiled into a tree of at most `max_stmts` statements, or the error's
// message and the source text it points at ("message @ text").
std::string compile_with_limit(std::string_view source, size_t max_stmts) {
  const CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  SourceFilePtr file = map.add_file("stdin", std::string(source));
  const SourceSpan start = SourceSpan::empty_at(file->begin());
  StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "stdin", &options, start);
  Result<StylesheetPtr> parsed = parser.parse_stylesheet();
  if (!parsed.ok()) return "parse error: " + std::string(parsed.error().message());
  const StylesheetPtr stylesheet = std::move(parsed).take_value();

  Visitor visitor(options, map, start, Environment::make(), builtin_library());
  visitor.tree() = CssTree(max_stmts);
  Status run = visitor.visit_stylesheet(*stylesheet);
  Result<std::string> css = run.ok() ? serialize_stylesheet(std::move(visitor.tree()), std::move(visitor.top_level_imports()),
                                                            options, map, start)
                                     : Result<std::string>(std::move(run).take_error());
  if (css.ok()) return css.value();
  const SourceSpan span = css.error().span() ? *css.error().span() : start;
  return std::string(css.error().message()) + " @ " +
         std::string(file->text().substr(span.begin - file->begin(), span.length()));
}

TEST(OutputTreeLimit, TheStatementThatPassesTheLimitIsLocated) {
  struct Case {
    const char* source;
    size_t max_stmts;
    const char* outcome;
  };
  const Case cases[] = {
      // Exactly at the limit the output is written as ever.
      {"a { b: c; d: e; }", 3, "a {\n  b: c;\n  d: e;\n}\n"},
      // A declaration: in a loop, in a plain body, and computed.
      {"a { @for $i from 1 through 9 { b: c; } }", 4, "Output too large: more than 4 CSS statements. @ b: c"},
      {"a { b: c; d: e; f: g; }", 3, "Output too large: more than 3 CSS statements. @ f: g"},
      {"a { b: 1; d: 1 + 1; }", 2, "Output too large: more than 2 CSS statements. @ d: 1 + 1"},
      // A rule, which would have its body run under it.
      {"a { b: c; } d { e: f; }", 2, "Output too large: more than 2 CSS statements. @ d { e: f; }"},
      {"a { b { c: d; } }", 1, "Output too large: more than 1 CSS statements. @ b { c: d; }"},
      {"a { @extend b; } c { @extend b; }", 1, "Output too large: more than 1 CSS statements. @ c { @extend b; }"},
      // The copy of the rule around a media query's body, made by the @media rule.
      {"a { @media print { b: c; } }", 2,
       "Output too large: more than 2 CSS statements. @ @media print { b: c; } "},
      // The copies of the kept parents, made by @at-root.
      {"@media print { a { @at-root (without: rule) { b: c; } } }", 2,
       "Output too large: more than 2 CSS statements. @ @at-root (without: rule) { b: c; } "},
      // A comment, and a declaration of a mixin's body.
      {"/* x */ /* y */", 1, "Output too large: more than 1 CSS statements. @ /* y */"},
      {"@mixin m { b: c; } a { @include m; @include m; }", 2, "Output too large: more than 2 CSS statements. @ b: c"},
      // Plain-CSS imports at the top level, which are kept apart from the tree.
      {"@import \"a.css\"; @import \"b.css\";", 1, "Output too large: more than 1 CSS statements. @ \"b.css\""},
  };
  for (bool on : {true, false}) {
    if (!ScopedShortcuts::applies(on)) continue;
    const ScopedShortcuts shortcuts(on);
    for (const Case& c : cases) {
      EXPECT_EQ(compile_with_limit(c.source, c.max_stmts), c.outcome) << c.source << " shortcuts " << on;
    }
  }
}

}  // namespace
}  // namespace tovin::output_tree_limit_test
