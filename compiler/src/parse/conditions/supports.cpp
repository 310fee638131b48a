// @supports conditions: CSS's grammar widened with Sass expressions in declarations, raw
// function-style arguments, a lone #{...} as a whole condition, and a fallback that keeps
// other parenthesised text verbatim.
#include <memory>

#include "parse/stylesheet_parser.h"
#include "utils/chars.h"

namespace tovin {

namespace {

bool is_not_word(std::optional<std::string_view> text) {
  if (!text || text->size() != 3) return false;
  return ascii_to_lower(static_cast<unsigned char>((*text)[0])) == 'n' &&
         ascii_to_lower(static_cast<unsigned char>((*text)[1])) == 'o' &&
         ascii_to_lower(static_cast<unsigned char>((*text)[2])) == 't';
}

// An interpolation that is exactly one #{...}.
const Located<AstExpr>* lone_expression(const Interpolation& interpolation) {
  if (interpolation.contents.size() != 1) return nullptr;
  return interpolation.contents[0].as_expr();
}

std::shared_ptr<const AstSupportsCondition> share(AstSupportsCondition condition) {
  return std::make_shared<const AstSupportsCondition>(std::move(condition));
}

AstSupportsCondition operation(AstSupportsCondition left, std::string op, AstSupportsCondition right) {
  return SupportsOperation{share(std::move(left)), std::move(op), share(std::move(right))};
}

}  // namespace

Result<AstSupportsCondition> StylesheetParser::parse_supports_condition() {
  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(whitespace());
    return AstSupportsCondition(SupportsNegation{share(TOVIN_TRY(parse_supports_condition_in_parens()))});
  }

  AstSupportsCondition condition = TOVIN_TRY(parse_supports_condition_in_parens());
  TOVIN_TRY(whitespace());
  std::optional<std::string> op;
  while (looking_at_identifier()) {
    if (op) {
      // One chain takes one operator: `a and b or c` fails at `or`.
      TOVIN_TRY(expect_identifier(*op));
    } else if (TOVIN_TRY(scan_identifier("or"))) {
      op = "or";
    } else {
      TOVIN_TRY(expect_identifier("and"));
      op = "and";
    }
    TOVIN_TRY(whitespace());
    AstSupportsCondition right = TOVIN_TRY(parse_supports_condition_in_parens());
    condition = operation(std::move(condition), *op, std::move(right));
    TOVIN_TRY(whitespace());
  }
  return condition;
}

Result<AstSupportsCondition> StylesheetParser::parse_supports_condition_in_parens() {
  auto guard = TOVIN_TRY(enter_nesting());
  uint32_t start = lexer_.cursor();

  if (looking_at_interpolated_identifier()) {
    Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
    if (is_not_word(identifier.as_plain())) {
      return SassError::from_text("\"not\" is not a valid identifier here.", lexer_.span_from(start));
    }
    if (scan_char('(')) {
      Interpolation args = TOVIN_TRY(parse_interpolated_declaration_value(true, true, true));
      TOVIN_TRY(expect_char(')'));
      return AstSupportsCondition(SupportsFunction{std::move(identifier), std::move(args)});
    }
    if (const Located<AstExpr>* expr = lone_expression(identifier)) {
      return AstSupportsCondition(SupportsInterpolation{expr->node});
    }
    return SassError::from_text("Expected @supports condition.", lexer_.span_from(start));
  }

  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());

  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(whitespace());
    AstSupportsCondition negated = TOVIN_TRY(parse_supports_condition_in_parens());
    TOVIN_TRY(expect_char(')'));
    return AstSupportsCondition(SupportsNegation{share(std::move(negated))});
  }

  if (lexer_.next_is('(')) {
    AstSupportsCondition condition = TOVIN_TRY(parse_supports_condition());
    TOVIN_TRY(expect_char(')'));
    return condition;
  }

  // A declaration, unless the text turns out not to be one.
  uint32_t before_declaration = lexer_.cursor();
  bool was_in_parentheses = flags_.in_parentheses();
  ErrorPtr declaration_error;
  Result<Located<AstExpr>> name = parse_expression();
  if (name.ok()) {
    Status colon = expect_char(':');
    if (colon.ok()) {
      AstExpr value = TOVIN_TRY(parse_supports_declaration_value(name.value().node, start));
      TOVIN_TRY(expect_char(')'));
      return AstSupportsCondition(SupportsDeclaration{std::move(name).take_value().node, std::move(value)});
    }
    declaration_error = std::move(colon).take_error();
  } else {
    declaration_error = std::move(name).take_error();
  }
  lexer_.set_cursor(before_declaration);
  flags_.set(ParserFlags::kInParentheses, was_in_parentheses);

  Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
  if (const Located<AstExpr>* expr = lone_expression(identifier)) {
    std::optional<AstSupportsCondition> op = TOVIN_TRY(try_supports_operation(*expr));
    if (op) {
      TOVIN_TRY(expect_char(')'));
      return std::move(*op);
    }
  }

  Interpolation contents = std::move(identifier);
  contents.add_interpolation(TOVIN_TRY(parse_interpolated_declaration_value(true, true, false)));
  // Text that runs into a colon was meant as a declaration: its error says what is wrong.
  if (lexer_.next_is(':')) return declaration_error;
  TOVIN_TRY(expect_char(')'));
  return AstSupportsCondition(SupportsAnything{std::move(contents)});
}

Result<std::optional<AstSupportsCondition>> StylesheetParser::try_supports_operation(
    const Located<AstExpr>& interpolation) {
  uint32_t before_whitespace = lexer_.cursor();
  TOVIN_TRY(whitespace());
  std::optional<AstSupportsCondition> result;
  std::optional<std::string> op;
  while (looking_at_identifier()) {
    if (op) {
      TOVIN_TRY(expect_identifier(*op));
    } else if (TOVIN_TRY(scan_identifier("and"))) {
      op = "and";
    } else if (TOVIN_TRY(scan_identifier("or"))) {
      op = "or";
    } else {
      lexer_.set_cursor(before_whitespace);
      return std::optional<AstSupportsCondition>();
    }
    TOVIN_TRY(whitespace());
    AstSupportsCondition right = TOVIN_TRY(parse_supports_condition_in_parens());
    AstSupportsCondition left = result ? std::move(*result) : AstSupportsCondition(SupportsInterpolation{interpolation.node});
    result = operation(std::move(left), *op, std::move(right));
    TOVIN_TRY(whitespace());
  }
  return result;
}

Result<AstExpr> StylesheetParser::parse_supports_declaration_value(const AstExpr& name, uint32_t start) {
  const StringLiteral* literal = name.get_if<StringLiteral>();
  if (literal && literal->value.quotes == QuoteKind::None && literal->value.text.initial_plain_text().starts_with("--")) {
    // A custom property's value is raw text, whitespace after the colon included.
    Interpolation value = TOVIN_TRY(parse_interpolated_declaration_value(false, false, true));
    return AstExpr(StringLiteral{StringExpr{std::move(value), QuoteKind::None}, lexer_.span_from(start)});
  }
  TOVIN_TRY(whitespace());
  return TOVIN_TRY(parse_expression()).node;
}

}  // namespace tovin
