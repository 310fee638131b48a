#pragma once
// Reads @supports conditions, with Sass expressions in them.
#include <cstdint>
#include <optional>

#include "ast/forward.h"
#include "error/result.h"

namespace tovin {

class Lexer;
class ValueParser;

// Reads @supports conditions with the expressions of the value parser it is made over: CSS's
// grammar widened with Sass expressions in declarations, raw function-style arguments, a lone
// #{...} as a whole condition, and a fallback that keeps other parenthesised text verbatim.
// Each parenthesised level holds a nesting guard of the parser.
class SupportsConditionReader {
 public:
  explicit SupportsConditionReader(ValueParser& parser);

  // A whole condition: `not` and one condition in parentheses, or conditions joined by one
  // of `and`/`or`.
  Result<AstSupportsCondition> parse_supports_condition();
  // The condition inside `supports(` of a plain-CSS import: as above, or a function-style
  // condition or a bare declaration.
  Result<AstSupportsCondition> parse_import_supports_condition();

 private:
  // One condition in parentheses, a function-style condition or a lone interpolation.
  Result<AstSupportsCondition> parse_supports_condition_in_parens();
  // After a lone interpolation inside parentheses: an `and`/`or` chain starting with it, or
  // none (cursor restored) when no operator word follows.
  Result<std::optional<AstSupportsCondition>> try_supports_operation(const Located<AstExpr>& interpolation);
  // The value after the colon of `(name: value)`; start is the position of the "(".
  Result<AstExpr> parse_supports_declaration_value(const AstExpr& name, uint32_t start);
  // The condition as a record of the tree, for a condition nested in another.
  const AstSupportsCondition* store(const AstSupportsCondition& condition);

  ValueParser& parser_;
  Lexer& lexer_;
};

}  // namespace tovin
