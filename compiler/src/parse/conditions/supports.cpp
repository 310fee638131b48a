// @supports conditions: CSS's grammar widened with Sass expressions in declarations, raw
// function-style arguments, a lone #{...} as a whole condition, and a fallback that keeps
// other parenthesised text verbatim.
#include "parse/stylesheet_parser.h"
#include "error/sass_error.h"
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

}  // namespace

Result<AstSupportsCondition> StylesheetParser::parse_supports_condition() {
  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(whitespace());
    return AstSupportsCondition(SupportsNegation{store(TOVIN_TRY(parse_supports_condition_in_parens()))});
  }

  AstSupportsCondition condition = TOVIN_TRY(parse_supports_condition_in_parens());
  TOVIN_TRY(whitespace());
  std::optional<std::string_view> op;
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
    condition = SupportsOperation{store(condition), op, store(right)};
    TOVIN_TRY(whitespace());
  }
  return condition;
}

Result<AstSupportsCondition> StylesheetParser::parse_supports_condition_in_parens() {
  auto guard = TOVIN_TRY(enter_nesting());
  // Parentheses read by the declaration attempt below stay remembered for the attempts of the
  // conditions nested in this one, which read the same text again.
  MemoScope memo_scope(*this);
  uint32_t start = lexer_.cursor();

  if (looking_at_interpolated_identifier()) {
    Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
    if (is_not_word(identifier.as_plain())) {
      return SassError::from_text("\"not\" is not a valid identifier here.", lexer_.span_from(start));
    }
    if (scan_char('(')) {
      Interpolation args = TOVIN_TRY(parse_interpolated_declaration_value(true, true, true));
      TOVIN_TRY(expect_char(')'));
      return AstSupportsCondition(SupportsFunction{identifier, args});
    }
    if (const Located<AstExpr>* lone = lone_expression(identifier)) {
      return AstSupportsCondition(SupportsInterpolation{lone->node});
    }
    return SassError::from_text("Expected @supports condition.", lexer_.span_from(start));
  }

  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());

  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(whitespace());
    AstSupportsCondition negated = TOVIN_TRY(parse_supports_condition_in_parens());
    TOVIN_TRY(expect_char(')'));
    return AstSupportsCondition(SupportsNegation{store(negated)});
  }

  if (lexer_.next_is('(')) {
    AstSupportsCondition condition = TOVIN_TRY(parse_supports_condition());
    TOVIN_TRY(expect_char(')'));
    return condition;
  }

  // A declaration, unless the text turns out not to be one.
  uint32_t before_declaration = lexer_.cursor();
  bool was_in_parentheses = flags_.in_parentheses();
  const AttemptMark attempt = mark_attempt();
  ErrorPtr declaration_error;
  Result<Located<AstExpr>> name = parse_expression();
  if (name.ok()) {
    Status colon = expect_char(':');
    if (colon.ok()) {
      AstExpr value = TOVIN_TRY(parse_supports_declaration_value(name.value().node, start));
      TOVIN_TRY(expect_char(')'));
      return AstSupportsCondition(SupportsDeclaration{name.value().node, value});
    }
    declaration_error = std::move(colon).take_error();
  } else {
    declaration_error = std::move(name).take_error();
  }
  // The failed attempt is given back, unless the memo keeps parentheses it read for the
  // attempts of the conditions nested in this one.
  if (!memo_grew_since(attempt)) drop_attempt(attempt);
  lexer_.set_cursor(before_declaration);
  flags_.set(ParserFlags::kInParentheses, was_in_parentheses);

  InterpolationBuffer contents = new_buffer();
  Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
  if (const Located<AstExpr>* lone = lone_expression(identifier)) {
    std::optional<AstSupportsCondition> op = TOVIN_TRY(try_supports_operation(*lone));
    if (op) {
      TOVIN_TRY(expect_char(')'));
      return *op;
    }
  }

  contents.add_interpolation(identifier);
  contents.add_interpolation(TOVIN_TRY(parse_interpolated_declaration_value(true, true, false)));
  // Text that runs into a colon was meant as a declaration: its error says what is wrong.
  if (lexer_.next_is(':')) return declaration_error;
  TOVIN_TRY(expect_char(')'));
  return AstSupportsCondition(SupportsAnything{contents.finish()});
}

Result<std::optional<AstSupportsCondition>> StylesheetParser::try_supports_operation(
    const Located<AstExpr>& interpolation) {
  uint32_t before_whitespace = lexer_.cursor();
  TOVIN_TRY(whitespace());
  std::optional<AstSupportsCondition> result;
  std::optional<std::string_view> op;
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
    AstSupportsCondition left = result ? *result : AstSupportsCondition(SupportsInterpolation{interpolation.node});
    result = SupportsOperation{store(left), op, store(right)};
    TOVIN_TRY(whitespace());
  }
  return result;
}

Result<AstExpr> StylesheetParser::parse_supports_declaration_value(const AstExpr& name, uint32_t start) {
  const StringLiteral* literal = name.get_if<StringLiteral>();
  if (literal && literal->value.quotes == QuoteKind::None && literal->value.text.initial_plain_text().starts_with("--")) {
    // A custom property's value is raw text, whitespace after the colon included.
    Interpolation value = TOVIN_TRY(parse_interpolated_declaration_value(false, false, true));
    return unquoted_string(value, lexer_.span_from(start));
  }
  TOVIN_TRY(whitespace());
  return TOVIN_TRY(parse_expression()).node;
}

}  // namespace tovin
