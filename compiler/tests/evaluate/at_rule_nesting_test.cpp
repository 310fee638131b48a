// At-rules refuse to run inside nested declarations. The parser already rejects them there, so
// the evaluator's own check is reached only by running parsed rules with a declaration open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ast/stylesheet.h"
#include "compile/builtin_wiring.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "selector/extend/extension_store.h"
#include "source/source_map.h"
#include "support/visitor_test_access.h"

namespace tovin {
namespace {

TEST(AtRuleNesting, RulesInsideNestedDeclarationsFail) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  SourceFilePtr file = map.add_file("stdin", "@media print {}\n@foo {}\n@supports (a: b) {}\n");
  const SourceSpan start = SourceSpan::empty_at(file->begin());
  StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "stdin", &options, start);
  StylesheetPtr sheet = parser.parse_stylesheet().take_value();

  Visitor visitor(options, map, start, Environment::make(), builtin_library());
  VisitorTestAccess::set_enclosing_declaration(visitor, "font");
  const char* expected[] = {
      "Media rules may not be used within nested declarations.",
      "At-rules may not be used within nested declarations.",
      "Supports rules may not be used within nested declarations.",
  };
  ASSERT_EQ(sheet->body.size(), 3u);
  size_t i = 0;
  for (const AstStmt& stmt : sheet->body) {
    Result<StmtOutcome> outcome = visitor.visit_stmt(stmt);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().message(), expected[i++]);
  }
  EXPECT_EQ(visitor.tree().size(), 1u);  // nothing was added
}

}  // namespace
}  // namespace tovin
