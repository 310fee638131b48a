// Identifier-like operands of plain CSS: calculations, special functions, plain identifiers
// and CSS function calls, with the Sass-only function names refused.
#include <string>
#include <utility>
#include <vector>

#include "parse/stylesheet_parser.h"
#include "parse/value/plain_css_functions.h"

namespace tovin {

Result<Located<AstExpr>> StylesheetParser::parse_plain_css_identifier_like() {
  const uint32_t start = lexer_.cursor();
  // Interpolation fails inside (plain CSS), so the identifier is plain text.
  Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
  std::string plain(identifier.as_plain().value_or(std::string_view()));
  std::string lower = plain;
  for (char& ch : lower) ch = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(ch)));

  // Calculations first, then the special functions.
  std::optional<Located<AstExpr>> special = TOVIN_TRY(try_special_function(lower, start));
  if (special) return std::move(*special);

  const uint32_t args_start = lexer_.cursor();
  if (!scan_char('(')) {
    SourceSpan span = lexer_.span_from(start);
    return Located<AstExpr>{AstExpr(StringLiteral{StringExpr{std::move(identifier), QuoteKind::None}, span}), span};
  }

  ArgumentInvocation args;
  if (!scan_char(')')) {
    do {
      TOVIN_TRY(whitespace());
      if (lower == "var" && args.positional.size() == 1 && lexer_.next_is(')')) {
        SourceSpan span = lexer_.current_span();
        args.positional.push_back(AstExpr(StringLiteral{StringExpr{Interpolation(), QuoteKind::None}, span}));
        break;
      }
      args.positional.push_back(TOVIN_TRY(parse_expression_until_comma(true)).node);
      TOVIN_TRY(whitespace());
    } while (scan_char(','));
    TOVIN_TRY(expect_char(')'));
  }
  args.span = lexer_.span_from(args_start);

  if (plain_css_disallowed_function(plain)) {
    return SassError::from_text("This function isn't allowed in plain CSS.", lexer_.span_from(start));
  }
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{AstExpr(InterpolatedFunction{std::move(identifier), std::move(args), span}), span};
}

}  // namespace tovin
