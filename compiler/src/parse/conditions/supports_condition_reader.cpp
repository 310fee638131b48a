/*
 * Parses @supports conditions into a tree whose inner nodes point to arena copies of their
 * operands. A chain method folds conditions joined by one operator, and it and the method for a
 * single parenthesised condition call each other for nested text. Inside parentheses a declaration
 * is tried first; if no colon follows, the cursor is put back and the same text is read as an
 * interpolation chain or as raw text. The entry for imports accepts bare forms that the general
 * one rejects, then uses the same helpers. Cursor, flags and arena belong to the parser, so a
 * failed attempt has to restore them.
 */
#include "parse/conditions/supports_condition_reader.h"

#include <optional>
#include <string_view>
#include <utility>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "parse/expr/value_parser.h"
#include "utils/chars.h"

namespace tovin {

SupportsConditionReader::SupportsConditionReader(ValueParser& parser) : parser_(parser), lexer_(parser.lexer()) {}

const AstSupportsCondition* SupportsConditionReader::store(const AstSupportsCondition& condition) {
  // Operands start as locals that are reassigned or go out of scope, so a node must point to this
  // copy and not to the local. The copy lives as long as the parser's arena.
  return parser_.arena().make<AstSupportsCondition>(condition);
}

namespace {

bool is_not_word(std::optional<std::string_view> text) {
  if (!text || text->size() != 3) return false;
  return ascii_to_lower(static_cast<unsigned char>((*text)[0])) == 'n' &&
         ascii_to_lower(static_cast<unsigned char>((*text)[1])) == 'o' &&
         ascii_to_lower(static_cast<unsigned char>((*text)[2])) == 't';
}

// An interpolation that is exactly one #{...}.
const Located<AstExpr>* lone_expression(const Interpolation& interpolation) {
  // `#{$a}` has one part and qualifies; `#{$a}b` has two and does not. A single part of plain text
  // gives null through as_expr. Callers keep the interpolation in a local while they use the
  // pointer.
  if (interpolation.contents.size() != 1) return nullptr;
  return interpolation.contents[0].as_expr();
}

}  // namespace

Result<AstSupportsCondition> SupportsConditionReader::parse_supports_condition() {
  if (TOVIN_TRY(parser_.scan_identifier("not"))) {
    TOVIN_TRY(parser_.whitespace());
    // A negation takes no chain: after `not (a)` a following `and (b)` is left unread.
    return AstSupportsCondition(SupportsNegation{store(TOVIN_TRY(parse_supports_condition_in_parens()))});
  }

  AstSupportsCondition condition = TOVIN_TRY(parse_supports_condition_in_parens());
  TOVIN_TRY(parser_.whitespace());
  std::optional<std::string_view> op;
  while (parser_.looking_at_identifier()) {
    if (op) {
      // One chain takes one operator: `a and b or c` fails at `or`.
      TOVIN_TRY(parser_.expect_identifier(*op));
    } else if (TOVIN_TRY(parser_.scan_identifier("or"))) {
      op = "or";
    } else {
      // Any identifier after a condition must be an operator, so an unknown word such as `foo` in
      // `(a) foo` fails here as a missing `and`.
      TOVIN_TRY(parser_.expect_identifier("and"));
      op = "and";
    }
    TOVIN_TRY(parser_.whitespace());
    AstSupportsCondition right = TOVIN_TRY(parse_supports_condition_in_parens());
    // Chains group to the left: `(a) and (b) and (c)` becomes `(a and b) and c`. The old value is
    // copied by store before the assignment replaces it.
    condition = SupportsOperation{store(condition), op, store(right)};
    TOVIN_TRY(parser_.whitespace());
  }
  return condition;
}

Result<AstSupportsCondition> SupportsConditionReader::parse_supports_condition_in_parens() {
  auto guard = TOVIN_TRY(parser_.enter_nesting());
  // Parentheses read by the declaration attempt below stay remembered for the attempts of the
  // conditions nested in this one, which read the same text again.
  ValueParser::MemoScope memo_scope(parser_);
  uint32_t start = lexer_.cursor();

  if (parser_.looking_at_interpolated_identifier()) {
    Interpolation identifier = TOVIN_TRY(parser_.parse_interpolated_identifier());
    if (is_not_word(identifier.as_plain())) {
      // Catches `(a) and not (b)`: as an operand, a negation needs its own parentheses, `(a) and
      // (not (b))`.
      return SassError::from_text("\"not\" is not a valid identifier here.", lexer_.span_from(start));
    }
    // The `(` must touch the name. `selector(a > b)` is a function with raw arguments, while
    // `selector (a)` ends in the error below.
    if (parser_.scan_char('(')) {
      Interpolation args = TOVIN_TRY(parser_.parse_interpolated_declaration_value(true, true, true));
      TOVIN_TRY(parser_.expect_char(')'));
      return AstSupportsCondition(SupportsFunction{identifier, args});
    }
    if (const Located<AstExpr>* lone = lone_expression(identifier)) {
      return AstSupportsCondition(SupportsInterpolation{lone->node});
    }
    return SassError::from_text("Expected @supports condition.", lexer_.span_from(start));
  }

  TOVIN_TRY(parser_.expect_char('('));
  TOVIN_TRY(parser_.whitespace());

  if (TOVIN_TRY(parser_.scan_identifier("not"))) {
    TOVIN_TRY(parser_.whitespace());
    AstSupportsCondition negated = TOVIN_TRY(parse_supports_condition_in_parens());
    TOVIN_TRY(parser_.expect_char(')'));
    return AstSupportsCondition(SupportsNegation{store(negated)});
  }

  if (lexer_.next_is('(')) {
    AstSupportsCondition condition = TOVIN_TRY(parse_supports_condition());
    TOVIN_TRY(parser_.expect_char(')'));
    // `((a) or (b))` returns the inner condition itself; the extra parentheses leave no node.
    return condition;
  }

  // A declaration, unless the text turns out not to be one.
  uint32_t before_declaration = lexer_.cursor();
  // Saved because a failed expression can return with the flag changed, and the second reading
  // must start in the same state as the first.
  bool was_in_parentheses = parser_.flags().in_parentheses();
  const ValueParser::AttemptMark attempt = parser_.mark_attempt();
  // Both ways of failing below fill this and the successful way returns, so it holds an error
  // whenever the code after the rewind uses it.
  ErrorPtr declaration_error;
  // Kept as a Result without TOVIN_TRY, because a failure here leads to the fallback and not out
  // of the method.
  Result<Located<AstExpr>> name = parser_.parse_expression();
  if (name.ok()) {
    Status colon = parser_.expect_char(':');
    if (colon.ok()) {
      // The colon settles that this is a declaration: from here errors are returned directly and
      // the fallback is not tried.
      AstExpr value = TOVIN_TRY(parse_supports_declaration_value(name.value().node, start));
      TOVIN_TRY(parser_.expect_char(')'));
      return AstSupportsCondition(SupportsDeclaration{name.value().node, value});
    }
    declaration_error = std::move(colon).take_error();
  } else {
    declaration_error = std::move(name).take_error();
  }
  // The failed attempt is given back, unless the memo keeps parentheses it read for the
  // attempts of the conditions nested in this one.
  if (!parser_.memo_grew_since(attempt)) parser_.drop_attempt(attempt);
  lexer_.set_cursor(before_declaration);
  parser_.flags().set(ParserFlags::kInParentheses, was_in_parentheses);

  InterpolationBuffer contents = parser_.new_buffer();
  Interpolation identifier = TOVIN_TRY(parser_.parse_interpolated_identifier());
  if (const Located<AstExpr>* lone = lone_expression(identifier)) {
    // Handles `(#{$a} and (b))`, which the expression attempt reads as one Sass expression before
    // it misses the colon.
    std::optional<AstSupportsCondition> op = TOVIN_TRY(try_supports_operation(*lone));
    if (op) {
      TOVIN_TRY(parser_.expect_char(')'));
      return *op;
    }
  }

  // For `(a b c)` the attempt reads a list, finds no colon and rewinds; then `a` and the remaining
  // text are joined. The enclosing parentheses are not part of the stored text.
  contents.add_interpolation(identifier);
  contents.add_interpolation(TOVIN_TRY(parser_.parse_interpolated_declaration_value(true, true, false)));
  // Text that runs into a colon was meant as a declaration: its error says what is wrong.
  if (lexer_.next_is(':')) return declaration_error;
  TOVIN_TRY(parser_.expect_char(')'));
  return AstSupportsCondition(SupportsAnything{contents.finish()});
}

Result<std::optional<AstSupportsCondition>> SupportsConditionReader::try_supports_operation(
    const Located<AstExpr>& interpolation) {
  uint32_t before_whitespace = lexer_.cursor();
  TOVIN_TRY(parser_.whitespace());
  std::optional<AstSupportsCondition> result;
  std::optional<std::string_view> op;
  while (parser_.looking_at_identifier()) {
    if (op) {
      TOVIN_TRY(parser_.expect_identifier(*op));
    } else if (TOVIN_TRY(parser_.scan_identifier("and"))) {
      op = "and";
    } else if (TOVIN_TRY(parser_.scan_identifier("or"))) {
      op = "or";
    } else {
      // Possible only before an operator is chosen. Going back to before the whitespace keeps the
      // space in `#{$a} foo` for the raw text the caller reads next.
      lexer_.set_cursor(before_whitespace);
      return std::optional<AstSupportsCondition>();
    }
    TOVIN_TRY(parser_.whitespace());
    AstSupportsCondition right = TOVIN_TRY(parse_supports_condition_in_parens());
    // The first round wraps the interpolation as the left operand; later rounds use the tree so
    // far. `#{$a} and (b) and (c)` first gives `$a and b`, then that joined with `c`.
    AstSupportsCondition left = result ? *result : AstSupportsCondition(SupportsInterpolation{interpolation.node});
    result = SupportsOperation{store(left), op, store(right)};
    TOVIN_TRY(parser_.whitespace());
  }
  return result;
}

Result<AstExpr> SupportsConditionReader::parse_supports_declaration_value(const AstExpr& name, uint32_t start) {
  const StringLiteral* literal = name.get_if<StringLiteral>();
  // Only the leading plain text is tested, so `--#{$n}` counts as a custom property, while a name
  // that is entirely an interpolation does not, whatever it evaluates to. A quoted `"--x"` takes
  // the ordinary path.
  if (literal && literal->value.quotes == QuoteKind::None && literal->value.text.initial_plain_text().starts_with("--")) {
    // A custom property's value is raw text, whitespace after the colon included.
    Interpolation value = TOVIN_TRY(parser_.parse_interpolated_declaration_value(false, false, true));
    return parser_.unquoted_string(value, lexer_.span_from(start));
  }
  TOVIN_TRY(parser_.whitespace());
  return TOVIN_TRY(parser_.parse_expression()).node;
}

// Leaves the `)` that closes `supports(` to the caller. Delegating everything to
// parse_supports_condition would not do, since that rejects a bare `display: grid`.
Result<AstSupportsCondition> SupportsConditionReader::parse_import_supports_condition() {
  if (TOVIN_TRY(parser_.scan_identifier("not"))) {
    TOVIN_TRY(parser_.whitespace());
    AstSupportsCondition negated = TOVIN_TRY(parse_supports_condition_in_parens());
    return AstSupportsCondition(SupportsNegation{store(negated)});
  }
  if (lexer_.next_is('(')) return parse_supports_condition();

  if (parser_.looking_at_interpolated_identifier()) {
    uint32_t before_name = lexer_.cursor();
    Interpolation name = TOVIN_TRY(parser_.parse_interpolated_identifier());
    if (parser_.scan_char('(')) {
      Interpolation args = TOVIN_TRY(parser_.parse_interpolated_declaration_value(true, true, true));
      TOVIN_TRY(parser_.expect_char(')'));
      return AstSupportsCondition(SupportsFunction{name, args});
    }
    // The name was read only to see whether `(` follows. It may begin a declaration, so it is read
    // again as part of an expression.
    lexer_.set_cursor(before_name);
  }

  uint32_t start = lexer_.cursor();
  Located<AstExpr> name = TOVIN_TRY(parser_.parse_expression());
  // There is no fallback here: a lone `#{$c}` also reaches this point and fails without a colon.
  TOVIN_TRY(parser_.expect_char(':'));
  // Here start is the position of the name, as there is no opening parenthesis to include in the
  // span.
  AstExpr value = TOVIN_TRY(parse_supports_declaration_value(name.node, start));
  return AstSupportsCondition(SupportsDeclaration{name.node, value});
}

}  // namespace tovin
