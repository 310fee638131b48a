#pragma once
// Reads an @media query list at parse time, Sass expressions kept in it.
#include <string_view>

#include "ast/forward.h"
#include "error/result.h"

namespace tovin {

class Lexer;
class ValueParser;

// Reads an @media query list at parse time with the expressions of the value parser it is
// made over: the prelude becomes one Interpolation with its spacing normalised and Sass
// expressions kept as expression parts. The evaluated text is read again into MediaQuery
// records by the QueryParser. Each parenthesised level holds a nesting guard of the parser.
class MediaQueryReader {
 public:
  explicit MediaQueryReader(ValueParser& parser);

  // A comma-separated media query list, stopping before the first character that cannot
  // continue a query.
  Result<Interpolation> parse_media_query_list();

 private:
  Status parse_media_query(InterpolationBuffer& buffer);
  Status parse_media_in_parens(InterpolationBuffer& buffer);
  // A condition in parentheses, optionally followed by an `and` or `or` sequence.
  Status parse_media_in_parens_and_logic(InterpolationBuffer& buffer);
  // Conditions joined by the operator word `op` ("and" or "or").
  Status parse_media_logic_sequence(InterpolationBuffer& buffer, std::string_view op);
  Status parse_media_or_interp(InterpolationBuffer& buffer);
  // At least one whitespace character or comment, then all of them; else "Expected
  // whitespace.".
  Status expect_whitespace();
  // parse_expression stopping before "<", ">" or a single "=".
  Result<Located<AstExpr>> parse_expression_until_comparison();

  ValueParser& parser_;
  Lexer& lexer_;
};

}  // namespace tovin
