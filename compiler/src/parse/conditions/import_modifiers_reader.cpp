/*
 * Reads what may follow the URL of a plain-CSS @import and rebuilds it as one interpolation, with
 * the whitespace between modifiers reduced to a single space. It works on a ValueParser's cursor,
 * one name per round: a name other than `and` with "(" directly after it is a function-like
 * modifier, and other names are copied as media query words. The inside of supports(...) goes to
 * SupportsConditionReader, and a comma or a bare "(" hands the remainder to MediaQueryReader,
 * which ends the loop.
 */
#include "parse/conditions/import_modifiers_reader.h"

#include <optional>
#include <string>
#include <string_view>

#include "ast/ast.h"
#include "parse/conditions/media_query_reader.h"
#include "parse/conditions/supports_condition_reader.h"
#include "parse/expr/value_parser.h"
#include "utils/chars.h"

namespace tovin {

// The lexer is the parser's own because tests on lexer_ must see the cursor that calls on parser_
// move. condition_span becomes the location of a supports(...) condition put in the buffer.
ImportModifiersReader::ImportModifiersReader(ValueParser& parser, SourceSpan condition_span)
    : parser_(parser), lexer_(parser.lexer()), condition_span_(condition_span) {}

namespace {

// The plain text lower-cased, or none when the interpolation holds an expression.
std::optional<std::string> lower_plain(const Interpolation& interpolation) {
  std::optional<std::string_view> text = interpolation.as_plain();
  if (!text) return std::nullopt;
  std::string lower(*text);
  for (char& c : lower) c = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

Result<std::optional<Interpolation>> ImportModifiersReader::parse_import_modifiers() {
  if (!parser_.looking_at_interpolated_identifier() && !lexer_.next_is('(')) return std::optional<Interpolation>();

  InterpolationBuffer buffer = parser_.new_buffer();
  while (true) {
    if (parser_.looking_at_interpolated_identifier()) {
      if (!buffer.empty()) buffer.add_char(' ');
      Interpolation identifier = TOVIN_TRY(parser_.parse_interpolated_identifier());
      std::optional<std::string> name = lower_plain(identifier);
      buffer.add_interpolation(identifier);

      // `and` is a media query keyword, never a function-like modifier.
      if (name != "and" && parser_.scan_char('(')) {
        if (name == "supports") {
          AstSupportsCondition condition = TOVIN_TRY(SupportsConditionReader(parser_).parse_import_supports_condition());
          // A declaration brings its own parentheses when the evaluator writes it.
          bool bare = condition.kind() != AstSupportsCondition::Kind::Declaration;
          // `supports(display: grid)` is a Declaration and gets no parentheses here, while
          // `supports(not (display: grid))` gets a pair, since the source's own are consumed
          // without being copied.
          if (bare) buffer.add_char('(');
          buffer.add_expr(Located<AstExpr>{parser_.expr(condition), condition_span_});
          if (bare) buffer.add_char(')');
        } else {
          buffer.add_char('(');
          buffer.add_interpolation(TOVIN_TRY(parser_.parse_interpolated_declaration_value(true, true, true)));
          buffer.add_char(')');
        }
        TOVIN_TRY(parser_.expect_char(')'));
        TOVIN_TRY(parser_.whitespace());
      } else {
        TOVIN_TRY(parser_.whitespace());
        if (parser_.scan_char(',')) {
          buffer.add_string(", ");
          buffer.add_interpolation(TOVIN_TRY(MediaQueryReader(parser_).parse_media_query_list()));
          return std::optional<Interpolation>(buffer.finish());
        }
      }
    } else if (lexer_.next_is('(')) {
      // The buffer is empty when the modifiers open with "(". After a word the space is added even
      // if the source had none, so `and(` becomes `and (`.
      if (!buffer.empty()) buffer.add_char(' ');
      buffer.add_interpolation(TOVIN_TRY(MediaQueryReader(parser_).parse_media_query_list()));
      return std::optional<Interpolation>(buffer.finish());
    } else {
      return std::optional<Interpolation>(buffer.finish());
    }
  }
}

}  // namespace tovin
