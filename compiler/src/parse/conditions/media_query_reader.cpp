/*
 * Turns the text of a media query list into one Interpolation by recursive descent. The list
 * method creates the buffer, and the methods below it append to that same buffer as they consume
 * input, so output order follows source order. Parsing position lives in the parser's lexer, which
 * is shared by the scans made through the parser and the direct peeks made here. Parenthesised
 * conditions recurse, while operands of feature tests are handed to the value parser with a stop
 * test for comparison signs. An error at any depth returns at once, and the partly filled buffer
 * is discarded.
 */
#include "parse/conditions/media_query_reader.h"

#include <optional>
#include <string_view>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "parse/expr/value_parser.h"
#include "utils/chars.h"

namespace tovin {

// Both members are references, so the parser must outlive the reader. Using the parser's own lexer
// keeps peeks here in step with the cursor that parser calls move.
MediaQueryReader::MediaQueryReader(ValueParser& parser) : parser_(parser), lexer_(parser.lexer()) {}

namespace {

// The interpolation is plain text equal to `word` (lower case) in any ASCII case.
bool is_plain_word(const Interpolation& interpolation, std::string_view word) {
  // A word built from an expression has no plain text to compare, so it is treated as a name and
  // never as an operator or `not`.
  std::optional<std::string_view> text = interpolation.as_plain();
  if (!text || text->size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (ascii_to_lower(static_cast<unsigned char>((*text)[i])) != static_cast<unsigned char>(word[i])) return false;
  }
  return true;
}

void add_expression(InterpolationBuffer& buffer, const Located<AstExpr>& expr) { buffer.add_expr(expr); }

}  // namespace

Result<Interpolation> MediaQueryReader::parse_media_query_list() {
  InterpolationBuffer buffer = parser_.new_buffer();
  while (true) {
    TOVIN_TRY(parser_.whitespace());
    TOVIN_TRY(parse_media_query(buffer));
    TOVIN_TRY(parser_.whitespace());
    // No comma means the list is over, not that the input is: the caller decides whether the next
    // character is acceptable.
    if (!parser_.scan_char(',')) return buffer.finish();
    buffer.add_string(", ");
  }
}

Status MediaQueryReader::parse_media_in_parens_and_logic(InterpolationBuffer& buffer) {
  TOVIN_TRY(parse_media_in_parens(buffer));
  TOVIN_TRY(parser_.whitespace());
  if (TOVIN_TRY(parser_.scan_identifier("and"))) {
    buffer.add_string(" and ");
    TOVIN_TRY(expect_whitespace());
    TOVIN_TRY(parse_media_logic_sequence(buffer, "and"));
  } else if (TOVIN_TRY(parser_.scan_identifier("or"))) {
    buffer.add_string(" or ");
    TOVIN_TRY(expect_whitespace());
    TOVIN_TRY(parse_media_logic_sequence(buffer, "or"));
  }
  return ok_status();
}

Status MediaQueryReader::parse_media_query(InterpolationBuffer& buffer) {
  // An opening parenthesis means there is no media type, which is the only form in which `or` can
  // join conditions at this level.
  if (lexer_.next_is('(')) return parse_media_in_parens_and_logic(buffer);

  Interpolation first = TOVIN_TRY(parser_.parse_interpolated_identifier());
  if (is_plain_word(first, "not")) {
    TOVIN_TRY(expect_whitespace());
    if (!parser_.looking_at_interpolated_identifier()) {
      // `not (color)`; `not screen` goes on below as a modifier and a type.
      buffer.add_string("not ");
      return parse_media_or_interp(buffer);
    }
  }

  TOVIN_TRY(parser_.whitespace());
  buffer.add_interpolation(first);
  if (!parser_.looking_at_interpolated_identifier()) return ok_status();

  buffer.add_char(' ');
  // The second identifier is ambiguous until read: in `screen and (color)` it is the operator, in
  // `only screen` it is the type after a modifier.
  Interpolation second = TOVIN_TRY(parser_.parse_interpolated_identifier());
  if (is_plain_word(second, "and")) {
    TOVIN_TRY(expect_whitespace());
    buffer.add_string(" and ");
  } else {
    TOVIN_TRY(parser_.whitespace());
    buffer.add_interpolation(second);
    if (!TOVIN_TRY(parser_.scan_identifier("and"))) return ok_status();
    TOVIN_TRY(expect_whitespace());
    buffer.add_string(" and ");
  }

  if (TOVIN_TRY(parser_.scan_identifier("not"))) {
    TOVIN_TRY(expect_whitespace());
    buffer.add_string("not ");
    return parse_media_or_interp(buffer);
  }
  // After a media type only `and` may continue, so `screen and (a) or (b)` stops before `or`.
  return parse_media_logic_sequence(buffer, "and");
}

Status MediaQueryReader::parse_media_in_parens(InterpolationBuffer& buffer) {
  // The named guard lives until this method returns, so deeper conditions are read while it is
  // held. If enter_nesting fails, the `(` has not been consumed.
  auto guard = TOVIN_TRY(parser_.enter_nesting());
  if (!parser_.scan_char('(')) {
    return SassError::from_text("expected media condition in parentheses.", lexer_.prev_span());
  }
  buffer.add_char('(');
  TOVIN_TRY(parser_.whitespace());

  if (lexer_.next_is('(')) {
    // Tested before the feature test, so text starting with a second `(` is always read as a
    // nested condition, as in `((color) and (hover))`, and never as a parenthesised Sass value.
    TOVIN_TRY(parse_media_in_parens_and_logic(buffer));
  } else if (TOVIN_TRY(parser_.scan_identifier("not"))) {
    buffer.add_string("not ");
    TOVIN_TRY(expect_whitespace());
    TOVIN_TRY(parse_media_or_interp(buffer));
  } else {
    // A feature test: `name: value`, or a range such as `100px < width <= 200px`.
    add_expression(buffer, TOVIN_TRY(parse_expression_until_comparison()));
    if (parser_.scan_char(':')) {
      TOVIN_TRY(parser_.whitespace());
      buffer.add_string(": ");
      // After the colon no stop test applies, so a comparison sign here belongs to the Sass
      // expression.
      add_expression(buffer, TOVIN_TRY(parser_.parse_expression()));
    } else {
      // Kept because the sign is consumed before the later tests need it. When it is no
      // comparison, as in `(color)`, the name alone is the whole test.
      uint32_t first = lexer_.peek();
      if (first == '<' || first == '>' || first == '=') {
        lexer_.next();
        buffer.add_char(' ');
        buffer.add_char(first);
        if (first != '=' && parser_.scan_char('=')) buffer.add_char('=');
        buffer.add_char(' ');
        TOVIN_TRY(parser_.whitespace());
        add_expression(buffer, TOVIN_TRY(parse_expression_until_comparison()));
        // A second comparison must point the same way as the first.
        if (first != '=' && parser_.scan_char(first)) {
          buffer.add_char(' ');
          buffer.add_char(first);
          if (parser_.scan_char('=')) buffer.add_char('=');
          buffer.add_char(' ');
          TOVIN_TRY(parser_.whitespace());
          add_expression(buffer, TOVIN_TRY(parse_expression_until_comparison()));
        }
      }
    }
  }

  TOVIN_TRY(parser_.expect_char(')'));
  // Space after the `)` is skipped here and not copied, so callers can look for an operator word
  // directly and write their own spacing.
  TOVIN_TRY(parser_.whitespace());
  buffer.add_char(')');
  return ok_status();
}

// Expects the cursor at a condition, with the operator before it already read and written by the
// caller. For `(b) and (c)` after a first `and`, the loop reads `(b)`, writes ` and `, reads `(c)`
// and returns.
Status MediaQueryReader::parse_media_logic_sequence(InterpolationBuffer& buffer, std::string_view op) {
  while (true) {
    TOVIN_TRY(parse_media_or_interp(buffer));
    TOVIN_TRY(parser_.whitespace());
    if (!TOVIN_TRY(parser_.scan_identifier(op))) return ok_status();
    TOVIN_TRY(expect_whitespace());
    buffer.add_char(' ');
    buffer.add_string(op);
    buffer.add_char(' ');
  }
}

Status MediaQueryReader::parse_media_or_interp(InterpolationBuffer& buffer) {
  // An interpolation may stand for a whole condition; it is kept as an expression part and gets no
  // parentheses added.
  if (lexer_.next_is('#')) {
    buffer.add_interpolation(TOVIN_TRY(parser_.parse_single_interpolation()));
    return ok_status();
  }
  return parse_media_in_parens(buffer);
}

Status MediaQueryReader::expect_whitespace() {
  uint32_t c = lexer_.peek();
  if (c != '\t' && c != '\n' && c != ' ' && !TOVIN_TRY(parser_.scan_comment())) {
    return SassError::from_text("Expected whitespace.", lexer_.current_span());
  }
  return parser_.whitespace();
}

Result<Located<AstExpr>> MediaQueryReader::parse_expression_until_comparison() {
  return parser_.parse_expression([this]() -> Result<bool> {
    uint32_t c = lexer_.peek();
    if (c == '<' || c == '>') return true;
    return c == '=' && lexer_.peek_n(1) != '=';
  });
}

}  // namespace tovin
