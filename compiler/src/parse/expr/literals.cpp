// Literal operands: variables, "&", quoted strings, hash values and colours, !important,
// numbers and unicode ranges; and the small name readers they share with the statements.
//
// Lean paths (shortcuts): while lean_paths_ is on (shortcuts_on(), or the tests'
// set_lean_paths()), a plain construct is taken from its bytes in one scan instead of by the
// full reader of the same function, which reads it when the scan finds anything else, with
// nothing consumed by the scan: a plain name in parse_name() and parse_identifier_text()
// (beside parse_identifier()), a plain variable in parse_variable() (beside
// parse_variable_name()), a string without escape or interpolation in parse_quoted_string()
// (beside quoted_string_run()), a plain colour (read_plain_hex_color(), beside the "#" and
// parse_hex_color() reading of parse_hash_value_in()), and a plain number
// (read_plain_number(), with short digits and ASCII units in parse_number() itself, beside
// number_from_text() and the unit's parse_identifier()). Compared with the full readers by
// compiler/tests/parse/lean_paths_test.cpp (NamesMatchTheFullReaders,
// QuotedStringsMatchTheFullReader, HashValuesMatchTheFullReader, NumbersMatchTheFullReader),
// fuzz/lean_parse_fuzz.cpp and the differential test (compiler/tests/differential/).
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "error/sass_error.h"
#include "parse/names.h"
#include "parse/expr/value_parser.h"
#include "parse/lean_scan.h"
#include "utils/utf8.h"

namespace tovin {

namespace {

// The double of a number's text (digits, optional point and fraction, optional exponent,
// no sign), locale-free. A value too large for a double is infinite, one too small is 0.
double number_from_text(std::string_view text) {
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec == std::errc()) return value;
  // Out of range: the sign of the decimal exponent tells overflow from underflow.
  size_t i = 0;
  long long magnitude = 0;  // position of the first significant digit relative to the point
  bool seen_point = false, seen_digit = false;
  long long leading = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    char c = text[i];
    if (c == '.') {
      seen_point = true;
    } else if (!seen_digit && c == '0') {
      if (seen_point) ++leading;
    } else if (!seen_digit) {
      seen_digit = true;
      if (seen_point) magnitude = -leading;
    } else if (!seen_point) {
      ++magnitude;
    }
  }
  long long exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The value of at most 15 digits, read as the integer `mantissa`, of which the last
// `fraction_digits` follow the point. The integer and the power of ten are both exact doubles,
// so their quotient is the correctly rounded value, the same as the full conversion gives.
double short_number_value(uint64_t mantissa, int fraction_digits) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double whole = static_cast<double>(mantissa);
  return fraction_digits > 0 ? whole / kPowersOfTen[fraction_digits] : whole;
}

// The double of a number's text when it is at most 15 digits with an optional fraction and
// no exponent, else -1.
double number_from_short_text(std::string_view text) {
  uint64_t mantissa = 0;
  int digits = 0;
  int fraction_digits = -1;  // none until the point
  for (char c : text) {
    if (c == '.' && fraction_digits < 0) {
      fraction_digits = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > 15) return -1;
    mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    if (fraction_digits >= 0) ++fraction_digits;
  }
  if (digits == 0) return -1;
  return short_number_value(mantissa, fraction_digits);
}

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// 0x80 in each byte of `word` that is an ASCII letter, 0 in the others. Each byte is tested
// apart: with its high bit cleared, adding 0x1F (or 0x05) sets it exactly when the byte is at
// least 'a' (or above 'z'), and carries into no other byte.
constexpr uint64_t ascii_letter_bytes(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t lower = (word | 0x20 * kOnes) & ~kHighBits;
  const uint64_t from_a = lower + (0x80 - 'a') * kOnes;
  const uint64_t past_z = lower + (0x80 - 'z' - 1) * kOnes;
  return from_a & ~past_z & ~word & kHighBits;
}

}  // namespace

Result<Identifier> ValueParser::parse_name() {
  if (lean_paths_) {
    // The interner reads "_" as "-", as the normalising reader does.
    const uint32_t start = lexer_.cursor();
    const uint32_t end = plain_name_end(lexer_.text(), start);
    if (end != start) {
      lexer_.set_cursor(end);
      return names_.lookup(lexer_.text().substr(start, end - start));
    }
  }
  return Identifier::from_string(TOVIN_TRY(parse_identifier(true, false)));
}

Result<std::string_view> ValueParser::parse_identifier_text(std::string& spelled) {
  const uint32_t start = lexer_.cursor();
  if (const uint32_t end = lean_paths_ ? plain_name_end(lexer_.text(), start) : start; end != start) {
    lexer_.set_cursor(end);
    return lexer_.text().substr(start, end - start);
  }
  spelled = TOVIN_TRY(parse_identifier());
  return std::string_view(spelled);
}

Result<Identifier> ValueParser::parse_variable_name() {
  TOVIN_TRY(expect_char('$'));
  return parse_name();
}

Result<Identifier> ValueParser::parse_public_identifier() {
  const uint32_t start = lexer_.cursor();
  const Identifier name = TOVIN_TRY(parse_name());
  if (is_private_member_name(name.as_str())) {
    return SassError::from_text("Private members can't be accessed from outside their modules.",
                                lexer_.span_from(start));
  }
  return name;
}

Status ValueParser::expect_char_named(uint32_t ch, std::string_view name) {
  if (scan_char(ch)) return ok_status();
  std::string message = "expected ";
  message += name;
  message += '.';
  return SassError::from_message(std::move(message), lexer_.prev_span());
}

Result<Located<AstExpr>> ValueParser::parse_variable() {
  const uint32_t start = lexer_.cursor();
  if (lean_paths_ && !is_plain_css()) {
    // A plain name is interned from its bytes; the interner turns "_" into "-" as the
    // normalising reader does.
    const uint32_t name_end = plain_identifier_end(lexer_.text(), start + 1);
    if (lexer_.next_is('$') && name_end != start + 1) return plain_variable(name_end);
  }
  const Identifier name = TOVIN_TRY(parse_variable_name());
  SourceSpan span = lexer_.span_from(start);
  if (is_plain_css()) return SassError::from_text("Sass variables aren't allowed in plain CSS.", span);
  return Located<AstExpr>{expr(VariableExpr{{name, span}, std::nullopt}), span};
}

Located<AstExpr> ValueParser::plain_variable(uint32_t name_end) {
  const uint32_t start = lexer_.cursor();
  lexer_.set_cursor(name_end);
  return plain_variable_between(start, name_end);
}

Located<AstExpr> ValueParser::plain_variable_between(uint32_t start, uint32_t name_end) {
  // "$" and ASCII name bytes: no LF among them.
  const SourceSpan span = lexer_.plain_span_between(start, name_end);
  const Identifier name = names_.lookup(lexer_.text().substr(start + 1, name_end - start - 1));
  return Located<AstExpr>{expr(VariableExpr{{name, span}, std::nullopt}), span};
}

Result<Located<AstExpr>> ValueParser::parse_parent_selector() {
  if (is_plain_css()) return error_here("The parent selector isn't allowed in plain CSS.");
  const uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('&'));
  return Located<AstExpr>{AstExpr(ParentSelectorExpr{}), lexer_.span_from(start)};
}

// ---- Quoted strings -------------------------------------------------------------------

Result<Located<StringExpr>> ValueParser::parse_quoted_string() {
  const uint32_t start = lexer_.cursor();
  if (lean_paths_) {
    // A string with no escape, interpolation or line break is its bytes (the source is valid
    // UTF-8): one text part, a view of the source, or none for "".
    const std::string_view text = lexer_.text();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto size = static_cast<uint32_t>(text.size());
    const char quote = text[start];
    uint32_t at = byte_runs::string_stop(bytes, start + 1, size, static_cast<unsigned char>(quote));
    // A "#" not before "{" is a character as it is.
    while (at + 1 < size && text[at] == '#' && text[at + 1] != '{') {
      at = byte_runs::string_stop(bytes, at + 1, size, static_cast<unsigned char>(quote));
    }
    if (at < text.size() && text[at] == quote) {
      const std::string_view body = text.substr(start + 1, at - start - 1);
      lexer_.set_cursor(at + 1);
      return Located<StringExpr>{StringExpr{body.empty() ? Interpolation() : plain_source_text(body), QuoteKind::Quoted},
                                 lexer_.span_from(start)};
    }
  }
  const uint32_t quote = lexer_.next();
  InterpolationBuffer text = new_buffer();
  while (TOVIN_TRY(quoted_string_run(quote, /*interpolation=*/true, text)) == RunEnd::Interpolation) {
    text.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
  }
  return Located<StringExpr>{StringExpr{text.finish(), QuoteKind::Quoted}, lexer_.span_from(start)};
}

Result<Located<AstExpr>> ValueParser::parse_quoted_string_expr() {
  return memoized(MemoKind::QuotedString, &ValueParser::parse_quoted_string_expr_in);
}

Result<Located<AstExpr>> ValueParser::parse_quoted_string_expr_in() {
  Located<StringExpr> s = TOVIN_TRY(parse_quoted_string());
  return Located<AstExpr>{expr(StringLiteral{s.node, s.span}), s.span};
}

// ---- Hash values and colours ----------------------------------------------------------

Result<Located<AstExpr>> ValueParser::parse_hash_value() {
  if (lexer_.peek_n(1) == '{') return parse_identifier_like();
  return memoized(MemoKind::HashValue, &ValueParser::parse_hash_value_in);
}

Result<Located<AstExpr>> ValueParser::parse_hash_value_in() {
  if (lean_paths_) {
    if (std::optional<Located<AstExpr>> color = read_plain_hex_color()) return *color;
  }
  const uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('#'));
  if (is_ascii_digit(lexer_.peek())) return parse_hex_color(start);
  const uint32_t after_hash = lexer_.cursor();
  Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
  if (is_hex_color_text(identifier)) {
    lexer_.set_cursor(after_hash);
    return parse_hex_color(start);
  }
  InterpolationBuffer text = new_buffer();
  text.add_char('#');
  text.add_interpolation(identifier);
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{unquoted_string(text.finish(), span), span};
}

std::optional<Located<AstExpr>> ValueParser::read_plain_hex_color() {
  // "#" and 3, 4, 6 or 8 hex digits that nothing continues as a name: a colour, whether the
  // digits start with a letter (a name, then its text tells it) or not.
  const std::string_view text = lexer_.text();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  const uint32_t start = lexer_.cursor();
  uint32_t at = start + 1;
  while (at < size && is_hex_digit(p[at])) ++at;
  const uint32_t n = at - start - 1;
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  if (at < size && (byte_runs::has_class(p[at], byte_runs::kName) || p[at] == '\\' || p[at] == '#' || p[at] >= 0x80)) {
    return std::nullopt;
  }
  uint32_t digits[8];
  for (uint32_t i = 0; i < n; ++i) digits[i] = hex_char_value(p[start + 1 + i]);
  lexer_.set_cursor(at);
  return hex_color_from(start, digits, n);
}

Result<Located<AstExpr>> ValueParser::parse_hex_color(uint32_t start) {
  uint32_t digits[8];
  uint32_t n = 0;
  for (; n < 3; ++n) digits[n] = TOVIN_TRY(expect_hex_digit());
  if (next_is_hex_digit()) {
    digits[n++] = TOVIN_TRY(expect_hex_digit());
    if (next_is_hex_digit()) {
      digits[n++] = TOVIN_TRY(expect_hex_digit());
      digits[n++] = TOVIN_TRY(expect_hex_digit());
      if (next_is_hex_digit()) {
        digits[n++] = TOVIN_TRY(expect_hex_digit());
        digits[n++] = TOVIN_TRY(expect_hex_digit());
      }
    }
  }
  return hex_color_from(start, digits, n);
}

Located<AstExpr> ValueParser::hex_color_from(uint32_t start, const uint32_t* d, uint32_t n) {
  // Three or four digits double each digit; six or eight give a byte per two digits.
  uint32_t red, green, blue, alpha = 255;
  if (n <= 4) {
    red = 17 * d[0];
    green = 17 * d[1];
    blue = 17 * d[2];
    if (n == 4) alpha = 17 * d[3];
  } else {
    red = 16 * d[0] + d[1];
    green = 16 * d[2] + d[3];
    blue = 16 * d[4] + d[5];
    if (n == 8) alpha = 16 * d[6] + d[7];
  }
  // "#" and hex digits: the source bytes are the text.
  const std::string_view text = lexer_.text().substr(start, lexer_.cursor() - start);
  ColorLiteral color{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue),
                     static_cast<uint8_t>(alpha), /*is_name=*/false, source_text(text)};
  return Located<AstExpr>{color_literal(color), lexer_.plain_span_between(start, lexer_.cursor())};
}

// ---- !important -----------------------------------------------------------------------

Result<Located<AstExpr>> ValueParser::parse_important() {
  const uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('!'));
  TOVIN_TRY(whitespace());
  TOVIN_TRY(expect_identifier("important"));
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{unquoted_string(Interpolation{InterpolationParts::single(InterpolationPart::text(arena(), "!important"))}, span),
                          span};
}

// ---- Numbers --------------------------------------------------------------------------

std::optional<Located<AstExpr>> ValueParser::read_plain_number() {
  // What the reader below makes of an optional "-", digits with an optional fraction and a
  // unit of letters or "%", in one scan of the bytes; anything else (a "+", an exponent, a
  // long or odd unit, an error) is left to it.
  const std::string_view text = lexer_.text();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  const uint32_t start = lexer_.cursor();
  uint32_t at = start;
  const bool negative = at < size && p[at] == '-';
  if (negative) ++at;
  uint64_t mantissa = 0;
  const uint32_t digits_start = at;
  while (at < size && is_ascii_digit(p[at])) mantissa = mantissa * 10 + (p[at++] - '0');
  uint32_t digits = at - digits_start;
  int fraction_digits = 0;
  // The byte at `at`, read once for each test below; 0 past the end, which no test takes.
  uint32_t c = at < size ? p[at] : 0u;
  if (c == '.') {
    // A "." that ends the text is an error of the reader below.
    if (at + 1 >= size) return std::nullopt;
    if (is_ascii_digit(p[at + 1])) {
      const uint32_t fraction_start = ++at;
      while (at < size && is_ascii_digit(p[at])) mantissa = mantissa * 10 + (p[at++] - '0');
      fraction_digits = static_cast<int>(at - fraction_start);
      digits += at - fraction_start;
      c = at < size ? p[at] : 0u;
    }
  }
  if (digits == 0 || digits > 15) return std::nullopt;
  if ((c == 'e' || c == 'E') && at + 1 < size && (is_ascii_digit(p[at + 1]) || p[at + 1] == '+' || p[at + 1] == '-')) {
    return std::nullopt;
  }
  const double magnitude = short_number_value(mantissa, fraction_digits);
  const double value = negative ? -magnitude : magnitude;

  LiteralUnit unit;
  if (c == '%') {
    static const LiteralUnit kPercent{Unit(Unit::Tag::Percent)};
    unit = kPercent;
    ++at;
  } else if (is_ascii_letter(c)) {
    // The first eight letters (or fewer) as one word, for the unit cache.
    const uint32_t unit_start = at;
    uint64_t word = 0;
    if (size - unit_start >= 8) {
      std::memcpy(&word, p + unit_start, sizeof word);
      const uint64_t stops = ~ascii_letter_bytes(word) & kHighBits;
      if (stops != 0) {
        // The first byte is a letter, so the stop is at byte 1 to 7.
        const int letters = std::countr_zero(stops) / 8;
        at += static_cast<uint32_t>(letters);
        word &= (uint64_t{1} << (8 * letters)) - 1;
      } else {
        at += 8;
        while (at < size && is_ascii_letter(p[at])) ++at;
      }
    } else {
      for (; at < size && is_ascii_letter(p[at]); ++at) word |= uint64_t{p[at]} << (8 * (at - unit_start));
    }
    const uint32_t after = at < size ? p[at] : 0u;
    if (is_ascii_digit(after) || after == '-' || after == '_' || after == '\\' || after >= 0x80) return std::nullopt;
    unit = unit_names_.unit_of(std::string_view(text.data() + unit_start, at - unit_start), word);
  } else if (c == '-' || c == '_' || c == '\\' || c >= 0x80) {
    return std::nullopt;
  }
  lexer_.set_cursor(at);
  // Sign, digits, "." and the unit's letters or "%": ASCII, no LF.
  return Located<AstExpr>{number_literal(value, unit), lexer_.plain_span_between(start, at)};
}

Result<Located<AstExpr>> ValueParser::parse_number() {
  if (lean_paths_) {
    if (std::optional<Located<AstExpr>> number = read_plain_number()) return *number;
  }
  const uint32_t start = lexer_.cursor();
  bool negative = false;
  if (!scan_char('+')) negative = scan_char('-');
  const uint32_t after_sign = lexer_.cursor();

  bool whole_digits = false;
  if (!lexer_.next_is('.')) {
    if (!is_ascii_digit(lexer_.peek())) return error_here("Expected digit.");
    lexer_.skip_ascii_digits();
    whole_digits = true;
  }
  if (lexer_.next_is('.')) {
    uint32_t after = lexer_.peek_n(1);
    if (after == kEndOfInput) return error_here("Expected digit.");
    if (is_ascii_digit(after)) {
      lexer_.next();
      lexer_.skip_ascii_digits();
    } else if (!whole_digits) {
      return error_here("Expected digit.");
    }
    // Otherwise the "." is left alone: "1..." ends before a rest argument.
  }
  if (lexer_.next_is('e') || lexer_.next_is('E')) {
    uint32_t after = lexer_.peek_n(1);
    if (after == '+' || after == '-') {
      lexer_.next();
      lexer_.next();
      if (!is_ascii_digit(lexer_.peek())) return error_here("Expected digit.");
      lexer_.skip_ascii_digits();
    } else if (is_ascii_digit(after)) {
      lexer_.next();
      lexer_.skip_ascii_digits();
    }
  }
  // The digits are ASCII and hold no newline, so their bytes are their text.
  const std::string_view digits = lexer_.text().substr(after_sign, lexer_.cursor() - after_sign);
  double value = lean_paths_ ? number_from_short_text(digits) : -1;
  if (value < 0) value = number_from_text(digits);
  if (negative) value = -value;

  Unit unit;
  if (scan_char('%')) {
    unit = Unit(Unit::Tag::Percent);
  } else if (lean_paths_ && is_ascii_letter(lexer_.peek())) {
    // A unit of ASCII letters alone is its bytes; anything after it that the unit reader
    // would read on (a name character, an escape, a non-ASCII character) takes that reader.
    const std::string_view text = lexer_.text();
    const uint32_t unit_start = lexer_.cursor();
    uint32_t end = unit_start;
    while (end < text.size() && is_ascii_letter(static_cast<unsigned char>(text[end]))) ++end;
    const auto after = end < text.size() ? static_cast<unsigned char>(text[end]) : 0u;
    if (is_ascii_digit(after) || after == '-' || after == '_' || after == '\\' || after >= 0x80) {
      std::string name = TOVIN_TRY(parse_identifier(false, true));
      unit = Unit::from_name(std::move(name));
    } else {
      lexer_.set_cursor(end);
      unit = Unit::from_name_view(text.substr(unit_start, end - unit_start));
    }
  } else if (looking_at_identifier() && !(lexer_.peek() == '-' && lexer_.peek_n(1) == '-')) {
    std::string name = TOVIN_TRY(parse_identifier(false, true));
    unit = Unit::from_name(std::move(name));
  }
  return Located<AstExpr>{number_literal(value, unit), lexer_.span_from(start)};
}

// ---- Unicode ranges -------------------------------------------------------------------

Result<Located<AstExpr>> ValueParser::parse_unicode_range() {
  const uint32_t start = lexer_.cursor();
  if (!TOVIN_TRY(scan_ident_char('u', false))) return error_here("Expected \"u\".");
  TOVIN_TRY(expect_char('+'));
  uint32_t length = 0;
  while (next_is_hex_digit()) {
    lexer_.next();
    ++length;
  }
  bool wildcard = false;
  while (lexer_.next_is('?')) {
    lexer_.next();
    ++length;
    wildcard = true;
  }
  if (length == 0) return error_here("Expected hex digit or \"?\".");
  if (length > 6) return SassError::from_text("Expected at most 6 digits.", lexer_.span_from(start));
  if (wildcard) {
    SourceSpan span = lexer_.span_from(start);
    return Located<AstExpr>{unquoted_string(Interpolation::new_plain(arena(), lexer_.raw_text(start)), span), span};
  }
  if (scan_char('-')) {
    const uint32_t second = lexer_.cursor();
    uint32_t count = 0;
    while (next_is_hex_digit()) {
      lexer_.next();
      ++count;
    }
    if (count == 0) return error_here("Expected hex digit.");
    if (count > 6) return SassError::from_text("Expected at most 6 digits.", lexer_.span_from(second));
  }
  if (looking_at_interpolated_identifier_body()) return error_here("Expected end of identifier.");
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{unquoted_string(Interpolation::new_plain(arena(), lexer_.raw_text(start)), span), span};
}

}  // namespace tovin
