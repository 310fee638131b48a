// @media query lists at parse time: the prelude becomes one Interpolation with its spacing
// normalised and Sass expressions kept as expression parts. The evaluated text is read again
// into MediaQuery records by the QueryParser.
#include "parse/stylesheet_parser.h"
#include "error/sass_error.h"
#include "utils/chars.h"

namespace tovin {

namespace {

// The interpolation is plain text equal to `word` (lower case) in any ASCII case.
bool is_plain_word(const Interpolation& interpolation, std::string_view word) {
  std::optional<std::string_view> text = interpolation.as_plain();
  // The length test comes first, so the loop index stays inside both strings. When as_plain gives
  // no text there is no match, so a keyword counts only when it is spelled out in the source.
  if (!text || text->size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (ascii_to_lower(static_cast<unsigned char>((*text)[i])) != static_cast<unsigned char>(word[i])) return false;
  }
  return true;
}

void add_expression(InterpolationBuffer& buffer, const Located<AstExpr>& expr) { buffer.add_expr(expr); }

}  // namespace

// Text appended before an error is dropped with the local buffer, since only finish() hands it
// out. A comma commits to another query: `screen ,print` takes two rounds and comes out as
// `screen, print`.
Result<Interpolation> StylesheetParser::parse_media_query_list() {
  InterpolationBuffer buffer = new_buffer();
  while (true) {
    TOVIN_TRY(whitespace());
    TOVIN_TRY(parse_media_query(buffer));
    TOVIN_TRY(whitespace());
    if (!scan_char(',')) return buffer.finish();
    buffer.add_string(", ");
  }
}

// The first operator word fixes the chain. For `(a) and (b) or (c)` the `and` sequence ends
// successfully before `or`, which stays unread. At the top level the caller finds it there; inside
// parentheses the wait for `)` fails on it.
Status StylesheetParser::parse_media_in_parens_and_logic(InterpolationBuffer& buffer) {
  TOVIN_TRY(parse_media_in_parens(buffer));
  TOVIN_TRY(whitespace());
  if (TOVIN_TRY(scan_identifier("and"))) {
    buffer.add_string(" and ");
    TOVIN_TRY(expect_whitespace());
    TOVIN_TRY(parse_media_logic_sequence(buffer, "and"));
  } else if (TOVIN_TRY(scan_identifier("or"))) {
    buffer.add_string(" or ");
    TOVIN_TRY(expect_whitespace());
    TOVIN_TRY(parse_media_logic_sequence(buffer, "or"));
  }
  return ok_status();
}

Status StylesheetParser::parse_media_query(InterpolationBuffer& buffer) {
  if (lexer_.next_is('(')) return parse_media_in_parens_and_logic(buffer);

  Interpolation first = TOVIN_TRY(parse_interpolated_identifier());
  if (is_plain_word(first, "not")) {
    // The gap is mandatory, so `not(color)` is an error.
    TOVIN_TRY(expect_whitespace());
    if (!looking_at_interpolated_identifier()) {
      // `not (color)`; `not screen` goes on below as a modifier and a type.
      buffer.add_string("not ");
      return parse_media_or_interp(buffer);
    }
  }

  TOVIN_TRY(whitespace());
  buffer.add_interpolation(first);
  if (!looking_at_interpolated_identifier()) return ok_status();

  buffer.add_char(' ');
  Interpolation second = TOVIN_TRY(parse_interpolated_identifier());
  if (is_plain_word(second, "and")) {
    TOVIN_TRY(expect_whitespace());
    buffer.add_string(" and ");
  } else {
    TOVIN_TRY(whitespace());
    buffer.add_interpolation(second);
    // For `only screen and (color)`, `only` and `screen` are written by now. Without an `and` the
    // query is complete, and whatever follows is left to the caller.
    if (!TOVIN_TRY(scan_identifier("and"))) return ok_status();
    TOVIN_TRY(expect_whitespace());
    buffer.add_string(" and ");
  }

  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(expect_whitespace());
    buffer.add_string("not ");
    // One negated condition ends the query: in `screen and not (color) and (hover)` the second
    // `and` is not read here.
    return parse_media_or_interp(buffer);
  }
  return parse_media_logic_sequence(buffer, "and");
}

Status StylesheetParser::parse_media_in_parens(InterpolationBuffer& buffer) {
  auto guard = TOVIN_TRY(enter_nesting());
  if (!scan_char('(')) {
    // Reached when a condition lacks its parenthesis, as in `screen and color`.
    return SassError::from_text("expected media condition in parentheses.", lexer_.prev_span());
  }
  buffer.add_char('(');
  TOVIN_TRY(whitespace());

  if (lexer_.next_is('(')) {
    TOVIN_TRY(parse_media_in_parens_and_logic(buffer));
  } else if (TOVIN_TRY(scan_identifier("not"))) {
    buffer.add_string("not ");
    TOVIN_TRY(expect_whitespace());
    TOVIN_TRY(parse_media_or_interp(buffer));
  } else {
    // A feature test: `name: value`, or a range such as `100px < width <= 200px`.
    add_expression(buffer, TOVIN_TRY(parse_expression_until_comparison()));
    if (scan_char(':')) {
      TOVIN_TRY(whitespace());
      buffer.add_string(": ");
      add_expression(buffer, TOVIN_TRY(parse_expression()));
    } else {
      uint32_t first = lexer_.peek();
      if (first == '<' || first == '>' || first == '=') {
        lexer_.next();
        buffer.add_char(' ');
        buffer.add_char(first);
        // `=` may follow only `<` or `>`, giving `<=` and `>=`; a leading `=` stands alone.
        if (first != '=' && scan_char('=')) buffer.add_char('=');
        buffer.add_char(' ');
        TOVIN_TRY(whitespace());
        add_expression(buffer, TOVIN_TRY(parse_expression_until_comparison()));
        // A second comparison must point the same way as the first.
        if (first != '=' && scan_char(first)) {
          // For `100px < width <= 200px`, first is `<`, the scan matches the second `<`, and the
          // `=` is taken next. In `100px < width > 50px` the scan fails and the missing `)` is
          // reported.
          buffer.add_char(' ');
          buffer.add_char(first);
          if (scan_char('=')) buffer.add_char('=');
          buffer.add_char(' ');
          TOVIN_TRY(whitespace());
          add_expression(buffer, TOVIN_TRY(parse_expression_until_comparison()));
        }
      }
    }
  }

  TOVIN_TRY(expect_char(')'));
  TOVIN_TRY(whitespace());
  buffer.add_char(')');
  return ok_status();
}

Status StylesheetParser::parse_media_logic_sequence(InterpolationBuffer& buffer, std::string_view op) {
  while (true) {
    TOVIN_TRY(parse_media_or_interp(buffer));
    TOVIN_TRY(whitespace());
    // Any other word ends the sequence without an error and stays unread.
    if (!TOVIN_TRY(scan_identifier(op))) return ok_status();
    TOVIN_TRY(expect_whitespace());
    buffer.add_char(' ');
    buffer.add_string(op);
    buffer.add_char(' ');
  }
}

Status StylesheetParser::parse_media_or_interp(InterpolationBuffer& buffer) {
  if (lexer_.next_is('#')) {
    buffer.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
    return ok_status();
  }
  return parse_media_in_parens(buffer);
}

Status StylesheetParser::expect_whitespace() {
  uint32_t c = lexer_.peek();
  if (c != '\t' && c != '\n' && c != ' ' && !TOVIN_TRY(scan_comment())) return error_here("Expected whitespace.");
  return whitespace();
}

Result<Located<AstExpr>> StylesheetParser::parse_expression_until_comparison() {
  return parse_expression([this]() -> Result<bool> {
    uint32_t c = lexer_.peek();
    if (c == '<' || c == '>') return true;
    // `==` is left to the Sass expression as equality; a single `=` ends the operand. `<=` and
    // `>=` already stop at their first character.
    return c == '=' && lexer_.peek_n(1) != '=';
  });
}

}  // namespace tovin
