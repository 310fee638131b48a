// "#{...}" and identifiers that may hold it.
//
// Lean paths (shortcuts): parse_single_interpolation() takes "#{$name}" of a plain variable
// from its bytes (plain_variable_interpolation_end(), where lean_values_allowed() holds) and
// reads a single-operand inside with try_lean_value(), beside the "#{", parse_expression()
// and "}" reading; parse_interpolated_identifier() takes a plain identifier from its bytes,
// while lean_paths_ is on, beside its character loop. Each leaves anything else to the full
// reading with nothing consumed. lean_paths_ comes from shortcuts_on() or the tests'
// set_lean_paths(). Compared by compiler/tests/parse/lean_paths_test.cpp
// (InterpolationsMatchTheFullReaders, TextAroundOneVariableInterpolationMatchesTheFullReader),
// fuzz/lean_parse_fuzz.cpp and the differential test (compiler/tests/differential/).
#include <string>
#include <utility>

#include "error/sass_error.h"
#include "parse/expr/value_parser.h"
#include "parse/lean_scan.h"
#include "utils/utf8.h"

namespace tovin {

uint32_t ValueParser::plain_variable_interpolation_end(uint32_t at) const {
  const std::string_view text = lexer_.text();
  if (!(at + 3 < text.size() && text[at] == '#' && text[at + 1] == '{' && text[at + 2] == '$')) return at;
  // The checks of the lean reading in parse_single_interpolation().
  if (!lean_values_allowed()) return at;
  const uint32_t end = plain_identifier_end(text, at + 3);
  if (end == at + 3 || end >= text.size() || text[end] != '}') return at;
  return end + 1;
}

InterpolationPart ValueParser::plain_variable_interpolation_part(uint32_t at, uint32_t end) {
  // From "#{" at `at` to after the "}" at end - 1.
  return InterpolationPart::expr(arena().make<Located<AstExpr>>(plain_variable_between(at + 2, end - 1)));
}

Result<Interpolation> ValueParser::parse_single_interpolation() {
  // "#{$name}" with nothing around the name, the most common interpolation, is taken from its
  // bytes in one move.
  if (const uint32_t at = lexer_.cursor(), end = plain_variable_interpolation_end(at); end != at) {
    const InterpolationPart part = plain_variable_interpolation_part(at, end);
    lexer_.set_cursor(end);
    return Interpolation{InterpolationParts::single(part)};
  }
  TOVIN_TRY(expect_char('#'));
  TOVIN_TRY(expect_char('{'));
  TOVIN_TRY(whitespace());
  // Mostly a variable or a word, which the lean reading takes up to the "}". Only that: an
  // interpolation nested in one read lean and then in full would be read again at every level.
  const std::optional<Located<AstExpr>> lean = try_lean_value(false, true);
  Located<AstExpr> inner = lean ? *lean : TOVIN_TRY(parse_expression());
  TOVIN_TRY(expect_char('}'));
  if (is_plain_css()) return SassError::from_text("Interpolation isn't allowed in plain CSS.", inner.span);
  return Interpolation{InterpolationParts::single(InterpolationPart::expr(arena().make<Located<AstExpr>>(inner)))};
}

Result<Interpolation> ValueParser::parse_interpolated_identifier() {
  if (lean_paths_) {
    // Most identifiers are plain text: taken from the source bytes at once.
    const uint32_t start = lexer_.cursor();
    const uint32_t end = plain_identifier_end(lexer_.text(), start);
    if (end != start) {
      lexer_.set_cursor(end);
      return plain_source_text(lexer_.text().substr(start, end - start));
    }
  }
  // Literal text goes straight into the buffer's open text part.
  InterpolationBuffer result = new_buffer();
  bool body_only = false;
  if (scan_char('-')) {
    result.text() += '-';
    if (scan_char('-')) {
      result.text() += '-';
      body_only = true;
    }
  }
  if (!body_only) {
    uint32_t c = lexer_.peek();
    if (is_name_start(c)) {
      lexer_.next();
      append_utf8(result.text(), c);
    } else if (c == '#' && lexer_.peek_n(1) == '{') {
      result.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
    } else if (c == '\\') {
      TOVIN_TRY(parse_escape_into(result.text(), true));
    } else {
      return error_here("Expected identifier.");
    }
  }

  TOVIN_TRY(read_interpolated_identifier_rest(result));
  return result.finish();
}

bool ValueParser::continues_interpolated_identifier() const {
  const uint32_t c = lexer_.peek();
  if (c < 0x80) return byte_runs::has_class(static_cast<unsigned char>(c), byte_runs::kName) || c == '\\' ||
                       (c == '#' && lexer_.peek_n(1) == '{');
  return c != kEndOfInput;
}

Result<Interpolation> ValueParser::finish_interpolated_identifier(const Interpolation& head) {
  InterpolationBuffer result = new_buffer();
  result.add_interpolation(head);
  TOVIN_TRY(read_interpolated_identifier_rest(result));
  return result.finish();
}

Status ValueParser::read_interpolated_identifier_rest(InterpolationBuffer& result) {
  const std::string_view source = lexer_.text();
  const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
  while (true) {
    uint32_t c = lexer_.peek();
    if (c < 0x80 && byte_runs::has_class(static_cast<unsigned char>(c), byte_runs::kName)) {
      // A run of ASCII name bytes is its characters: taken at once.
      const uint32_t run = lexer_.cursor();
      const uint32_t end = byte_runs::name_end(bytes, run, static_cast<uint32_t>(source.size()));
      result.text().append(source.substr(run, end - run));
      lexer_.set_cursor(end);
    } else if (c >= 0x80 && c != kEndOfInput) {
      lexer_.next();
      append_utf8(result.text(), c);
    } else if (c == '#' && lexer_.peek_n(1) == '{') {
      result.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
    } else if (c == '\\') {
      TOVIN_TRY(parse_escape_into(result.text(), false));
    } else {
      break;
    }
  }
  return ok_status();
}

}  // namespace tovin
