// Identifier-like operands of plain CSS: calculations, special functions, plain identifiers
// and CSS function calls, with the Sass-only function names refused.
#include <string>
#include <utility>
#include <vector>

#include "error/sass_error.h"
#include "parse/expr/plain_css_functions.h"
#include "parse/expr/value_parser.h"

namespace tovin {

Result<Located<AstExpr>> ValueParser::parse_plain_css_identifier_like() {
  const uint32_t start = lexer_.cursor();
  // Interpolation fails inside (plain CSS), so the identifier is plain text.
  Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
  const std::string_view plain = identifier.as_plain().value_or(std::string_view());
  std::string lower(plain);
  for (char& ch : lower) ch = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(ch)));

  // Calculations first, then the special functions.
  std::optional<Located<AstExpr>> special = TOVIN_TRY(try_special_function(lower, start));
  if (special) return std::move(*special);

  const uint32_t args_start = lexer_.cursor();
  if (!scan_char('(')) {
    SourceSpan span = lexer_.span_from(start);
    return Located<AstExpr>{unquoted_string(identifier, span), span};
  }

  ArgumentInvocation args;
  if (!scan_char(')')) {
    ScratchList<AstExpr> positional(scratch_.expressions);
    do {
      TOVIN_TRY(whitespace());
      if (lower == "var" && positional.size() == 1 && lexer_.next_is(')')) {
        positional.push_back(unquoted_string(Interpolation(), lexer_.current_span()));
        break;
      }
      positional.push_back(TOVIN_TRY(parse_expression_until_comma(true)).node);
      TOVIN_TRY(whitespace());
    } while (scan_char(','));
    TOVIN_TRY(expect_char(')'));
    args.positional = positional.finish(arena());
  }
  args.span = lexer_.span_from(args_start);

  if (plain_css_disallowed_function(plain)) {
    return SassError::from_text("This function isn't allowed in plain CSS.", lexer_.span_from(start));
  }
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{expr(InterpolatedFunction{identifier, args, span}), span};
}

}  // namespace tovin
