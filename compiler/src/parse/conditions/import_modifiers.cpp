// The modifiers after the URL of a plain-CSS @import: supports(...), other function-like
// modifiers such as layer(...), and a media query list.
#include "parse/stylesheet_parser.h"
#include "utils/chars.h"

namespace tovin {

namespace {

// The plain text lower-cased, or none when the interpolation holds an expression.
std::optional<std::string> lower_plain(const Interpolation& interpolation) {
  // The text is copied before it is folded, so the identifier keeps its own spelling: `SUPPORTS(`
  // is recognised, yet the buffer still receives the name as written.
  std::optional<std::string_view> text = interpolation.as_plain();
  if (!text) return std::nullopt;
  std::string lower(*text);
  for (char& c : lower) c = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

// Returns none with the cursor unmoved when neither a name nor "(" is next. Otherwise each round
// reads one name, until a media query list takes the rest or something else stops the loop.
Result<std::optional<Interpolation>> StylesheetParser::parse_import_modifiers() {
  if (!looking_at_interpolated_identifier() && !lexer_.next_is('(')) return std::optional<Interpolation>();

  InterpolationBuffer buffer = new_buffer();
  while (true) {
    if (looking_at_interpolated_identifier()) {
      if (!buffer.empty()) buffer.add_char(' ');
      Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
      std::optional<std::string> name = lower_plain(identifier);
      buffer.add_interpolation(identifier);

      // `and` is a media query keyword, never a function-like modifier.
      if (name != "and" && scan_char('(')) {
        // A name holding an expression is none here, which equals neither keyword, so `#{$x}(...)`
        // takes the generic branch below.
        if (name == "supports") {
          AstSupportsCondition condition = TOVIN_TRY(parse_import_supports_condition());
          // A declaration brings its own parentheses when the evaluator writes it.
          bool bare = condition.kind() != AstSupportsCondition::Kind::Declaration;
          if (bare) buffer.add_char('(');
          buffer.add_expr(Located<AstExpr>{expr(condition), start_span_});
          if (bare) buffer.add_char(')');
        } else {
          buffer.add_char('(');
          buffer.add_interpolation(TOVIN_TRY(parse_interpolated_declaration_value(true, true, true)));
          buffer.add_char(')');
        }
        // Both branches stop before the ")" that matches the "(" scanned above. The parentheses
        // added to the buffer are output only and move no cursor.
        TOVIN_TRY(expect_char(')'));
        TOVIN_TRY(whitespace());
      } else {
        TOVIN_TRY(whitespace());
        // The name just read ended the first query of a list: for `screen, print` the buffer holds
        // `screen`, gets `, `, and the list parser supplies `print`. Without a comma the loop goes
        // on, so `screen and (...)` adds `and` and then meets the "(".
        if (scan_char(',')) {
          buffer.add_string(", ");
          buffer.add_interpolation(TOVIN_TRY(parse_media_query_list()));
          return std::optional<Interpolation>(buffer.finish());
        }
      }
    } else if (lexer_.next_is('(')) {
      if (!buffer.empty()) buffer.add_char(' ');
      buffer.add_interpolation(TOVIN_TRY(parse_media_query_list()));
      return std::optional<Interpolation>(buffer.finish());
    } else {
      return std::optional<Interpolation>(buffer.finish());
    }
  }
}

Result<AstSupportsCondition> StylesheetParser::parse_import_supports_condition() {
  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(whitespace());
    AstSupportsCondition negated = TOVIN_TRY(parse_supports_condition_in_parens());
    return AstSupportsCondition(SupportsNegation{store(negated)});
  }
  if (lexer_.next_is('(')) return parse_supports_condition();

  if (looking_at_interpolated_identifier()) {
    // A name counts as a function only with "(" directly after it. For `display: grid` there is
    // none, so the cursor goes back and the name is read again as an expression below.
    uint32_t before_name = lexer_.cursor();
    Interpolation name = TOVIN_TRY(parse_interpolated_identifier());
    if (scan_char('(')) {
      Interpolation args = TOVIN_TRY(parse_interpolated_declaration_value(true, true, true));
      TOVIN_TRY(expect_char(')'));
      return AstSupportsCondition(SupportsFunction{name, args});
    }
    lexer_.set_cursor(before_name);
  }

  uint32_t start = lexer_.cursor();
  Located<AstExpr> name = TOVIN_TRY(parse_expression());
  TOVIN_TRY(expect_char(':'));
  AstExpr value = TOVIN_TRY(parse_supports_declaration_value(name.node, start));
  return AstSupportsCondition(SupportsDeclaration{name.node, value});
}

}  // namespace tovin
