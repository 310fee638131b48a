#pragma once
// Shared helpers of the expression parser tests: parse a text with a fresh parser and show the
// result as a compact S-expression, or the error as its message and 1-based line:column.
#include <string>
#include <vector>

#include "ast/ast.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "parse/expr/value_parser.h"
#include "utils/debug_text.h"
#include "utils/function_ref.h"

namespace tovin::test {

// Unquoted strings show as their text, quoted ones in double quotes, the literals true, false
// and null as #true, #false and #null, operations and lists as (operator operands...).
std::string show(const AstExpr& e);
std::string show(const Interpolation& i);
std::string show(const ArgumentInvocation& a);

// The outcome of one parse: the value shown by `show`, "error: <message> @ line:column", and
// the text left unread after it (if any) as " | rest".
struct ParseRun {
  SourceMap map;
  SourceFilePtr file;
  std::string outcome;
};

using ParseFn = FunctionRef<Result<std::string>(ValueParser&)>;

std::string run_parse(InputSyntax syntax, const std::string& input, ParseFn fn);

// parse_expression() with no stop test.
std::string parse_expr(InputSyntax syntax, const std::string& input);

struct ExprCase {
  InputSyntax syntax;
  std::string input;
  std::string expected;
};

void check_cases(const std::vector<ExprCase>& cases, ParseFn fn);

}  // namespace tovin::test
