// The lean path of the statement parser for names that hold interpolation: a style rule whose
// selector starts with such a name (`.col-#{$key}-2 {`), and a custom property so named
// (`--gap-#{$key}: value;`). The interpolations and a custom property's value are read by the
// full readers; the text around them is taken from the bytes, in the parts the
// declaration-or-selector reading (parse_declaration_or_buffer(), then parse_style_rule())
// joins it into. Anything else is left to that reading, with nothing consumed. A shortcut: it
// applies while lean_paths_allowed() holds (lean_paths_ from shortcuts_on() or the tests'
// set_lean_paths()), in SCSS. Compared by compiler/tests/parse/lean_paths_test.cpp
// (InterpolatedNamesMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <optional>
#include <string_view>

#include "lexer/byte_runs.h"
#include "parse/lean_scan.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<std::optional<AstStmt>> StylesheetParser::try_lean_interpolated_statement() {
  if (!lean_paths_allowed() || syntax() != InputSyntax::Scss) return std::optional<AstStmt>();
  const std::string_view text = lexer_.text();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  auto byte_at = [&](uint32_t at) { return at < size ? text[at] : '\0'; };
  auto interpolation_at = [&](uint32_t at) { return byte_at(at) == '#' && byte_at(at + 1) == '{'; };
  auto text_part = [&](uint32_t from, uint32_t to) {
    return InterpolationPart::text(arena(), source_text(text.substr(from, to - from)));
  };
  const uint32_t start = lexer_.cursor();

  // A "." hack before a name, a custom property's "--", or a name that starts with a letter.
  const bool hack = byte_at(start) == '.';
  const uint32_t name_start = hack ? start + 1 : start;
  const bool custom = !hack && byte_at(start) == '-' && byte_at(start + 1) == '-';
  const char first = byte_at(name_start);
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
  if (!custom && !letter && !(hack && interpolation_at(name_start))) return std::optional<AstStmt>();

  const AttemptMark attempt = mark_attempt();
  const ParserFlags flags_before = flags_;
  auto give_up = [&]() -> Result<std::optional<AstStmt>> {
    drop_attempt(attempt);
    lexer_.set_cursor(start);
    flags_ = flags_before;
    return std::optional<AstStmt>();
  };

  // The name: runs of ASCII name bytes, and interpolations, each a part of its own. The text
  // after the last interpolation is still open.
  constexpr size_t kMaxParts = 8;
  InterpolationPart parts[kMaxParts] = {
      InterpolationPart::empty_text(), InterpolationPart::empty_text(), InterpolationPart::empty_text(),
      InterpolationPart::empty_text(), InterpolationPart::empty_text(), InterpolationPart::empty_text(),
      InterpolationPart::empty_text(), InterpolationPart::empty_text()};
  size_t n = 0;
  uint32_t text_start = start;
  uint32_t at = name_start;
  while (true) {
    at = byte_runs::name_end(bytes, at, size);
    if (!interpolation_at(at)) break;
    if (n + 3 > kMaxParts) return give_up();
    if (at != text_start) parts[n++] = text_part(text_start, at);
    lexer_.set_cursor(at);
    Result<Interpolation> inner = parse_single_interpolation();
    if (!inner.ok()) return give_up();
    parts[n++] = inner.value().contents.front();
    at = lexer_.cursor();
    text_start = at;
  }
  const uint32_t name_end = at;
  // No interpolation: the plain paths' case. An escape, a non-ASCII character or a comment
  // after the name: the full reader's.
  if (n == 0) return give_up();
  const char after_name = byte_at(name_end);
  if (after_name == '\\' || static_cast<unsigned char>(after_name) >= 0x80 || after_name == '/') return give_up();
  const uint32_t mid_end = plain_whitespace_end(text, name_end);
  const char after_mid = byte_at(mid_end);
  if (after_mid == '\r' || after_mid == '\f' || after_mid == '/') return give_up();

  if (custom) {
    // The name, then the value from right after the ":" as the full reader takes it.
    if (after_mid != ':') return give_up();
    if (name_end != text_start) parts[n++] = text_part(text_start, name_end);
    const Interpolation name{InterpolationParts::copy(arena(), parts, n)};
    flags_.clear(ParserFlags::kUseAllowed);
    const uint32_t value_start = mid_end + 1;
    lexer_.set_cursor(value_start);
    Result<Interpolation> value = parse_interpolated_declaration_value(false, false, true);
    if (!value.ok()) return give_up();
    const SourceSpan value_span = lexer_.span_from(value_start);
    if (!expect_statement_separator().ok()) return give_up();
    return std::optional<AstStmt>(declaration_stmt(
        name, Located<AstExpr>{unquoted_string(value.value(), value_span), value_span}, {}, lexer_.span_from(start)));
  }

  // A style rule: the whitespace after the name read as one space, and plain selector text.
  if (after_mid == ':') return give_up();
  const uint32_t end = after_mid == '{' ? mid_end : plain_selector_end(text, mid_end);
  if (end == mid_end && after_mid != '{') return give_up();
  if (end != text_start) {
    parts[n++] = lean_selector_text(text_start, name_end, mid_end, end).contents.front();
  }
  const Interpolation selector{InterpolationParts::copy(arena(), parts, n)};
  lexer_.set_cursor(end);
  flags_.clear(ParserFlags::kUseAllowed);
  return std::optional<AstStmt>(TOVIN_TRY(finish_style_rule(selector, start)));
}

}  // namespace tovin
