#include "parse/base.h"

#include <vector>

#include "error/sass_error.h"
#include "utils/utf8.h"

namespace tovin {

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool is_scalar_value(uint32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

// Calls f for every code point of a (well-formed) UTF-8 literal until f returns false;
// reports whether f accepted them all.
template <class F>
bool for_each_code_point(std::string_view text, F&& f) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    uint32_t cp;
    uint32_t len = decode_utf8(p, end, cp);
    if (len == 0) {  // not reachable with the literals the parsers pass
      cp = *p;
      len = 1;
    }
    if (!f(cp)) return false;
    p += len;
  }
  return true;
}

}  // namespace

ErrorPtr ParserBase::expected_char_error(uint32_t ch) const {
  std::string message = "expected \"";
  append_utf8(message, ch);
  message += "\".";
  return SassError::from_message(std::move(message), lexer_.current_span());
}

Result<bool> ParserBase::scan_comment() {
  if (lexer_.peek() != '/') return false;
  uint32_t second = lexer_.peek_n(1);
  if (second == '/') {
    if (syntax_ == InputSyntax::Css) return error_here("Silent comments aren't allowed in plain CSS.");
    lexer_.next();
    lexer_.next();
    // Up to the line break (a CR or FF reads as one), found in the bytes: no byte of a
    // multi-byte character is one.
    const std::string_view source = lexer_.text();
    lexer_.set_cursor(byte_runs::line_break(reinterpret_cast<const unsigned char*>(source.data()), lexer_.cursor(),
                                            static_cast<uint32_t>(source.size())));
    return true;
  }
  if (second == '*') {
    TOVIN_TRY(skip_loud_comment());
    return true;
  }
  return false;
}

Status ParserBase::skip_loud_comment() {
  if (syntax_ == InputSyntax::Indented) return skip_indented_loud_comment();
  TOVIN_TRY(expect_char('/'));
  TOVIN_TRY(expect_char('*'));
  while (true) {
    uint32_t c = lexer_.next();
    if (c == kEndOfInput) return error_here("expected more input.");
    if (c != '*') continue;
    while (lexer_.next_is('*')) lexer_.next();
    if (scan_char('/')) return ok_status();
  }
}

// In the indented syntax a loud comment inside a line must close on that line.
Status ParserBase::skip_indented_loud_comment() {
  TOVIN_TRY(expect_char('/'));
  TOVIN_TRY(expect_char('*'));
  while (true) {
    uint32_t c = lexer_.next();
    if (c == '\n' || c == kEndOfInput) {
      // The last character read: the newline, or the last one of the text.
      return SassError::from_text("expected */.", lexer_.prev_span());
    }
    if (c != '*') continue;
    while (lexer_.next_is('*')) lexer_.next();
    if (scan_char('/')) return ok_status();
  }
}

Status ParserBase::whitespace_and_comments() {
  while (true) {
    if (lexer_.peek() != '/') return ok_status();
    if (!TOVIN_TRY(scan_comment())) return ok_status();
    whitespace_without_comments();
  }
}

Result<std::string> ParserBase::loud_comment_text() {
  uint32_t start = lexer_.cursor();
  TOVIN_TRY(skip_loud_comment());
  return lexer_.raw_text(start);
}

Result<std::string> ParserBase::parse_identifier(bool normalize, bool unit) {
  std::string text;
  if (scan_char('-')) {
    text += '-';
    if (scan_char('-')) {
      text += '-';
      TOVIN_TRY(identifier_body(text, normalize, unit));
      return text;
    }
  }
  uint32_t c = lexer_.peek();
  if (c == '_' && normalize) {
    lexer_.next();
    text += '-';
  } else if (is_name_start(c)) {
    lexer_.next();
    append_utf8(text, c);
  } else if (c == '\\') {
    TOVIN_TRY(parse_escape_into(text, true));
  } else {
    return error_here("Expected identifier.");
  }
  TOVIN_TRY(identifier_body(text, normalize, unit));
  return text;
}

Status ParserBase::identifier_body(std::string& buffer, bool normalize, bool unit) {
  while (true) {
    // A run of name characters is copied from the source at once: they are never line
    // breaks, so their bytes are their text.
    const uint32_t run = lexer_.cursor();
    uint32_t c;
    while (true) {
      c = lexer_.peek();
      if (!is_name(c) || (c == '_' && normalize)) break;
      if (c == '-' && unit) {
        uint32_t after = lexer_.peek_n(1);
        if (after == '.' || is_ascii_digit(after) || after == kEndOfInput) break;
      }
      lexer_.next();
    }
    buffer.append(lexer_.text().substr(run, lexer_.cursor() - run));

    if (c == '_' && normalize) {
      lexer_.next();
      buffer += '-';
    } else if (c == '\\') {
      TOVIN_TRY(parse_escape_into(buffer, false));
    } else {
      return ok_status();
    }
  }
}

Result<std::string> ParserBase::parse_escape(bool identifier_start) {
  std::string text;
  TOVIN_TRY(parse_escape_into(text, identifier_start));
  return text;
}

Status ParserBase::parse_escape_into(std::string& out, bool identifier_start) {
  uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('\\'));
  uint32_t first = lexer_.peek();
  if (first == '\n') return error_here("Expected escape sequence.");
  if (first == kEndOfInput) return error_here("Expected expression.");

  uint32_t value = 0;
  if (is_hex_digit(first)) {
    for (int i = 0; i < 6 && is_hex_digit(lexer_.peek()); ++i) value = (value << 4) | hex_char_value(lexer_.next());
    if (is_whitespace(lexer_.peek())) lexer_.next();
  } else {
    value = lexer_.next();
  }
  if (!is_scalar_value(value)) {
    return SassError::from_text("Invalid Unicode code point.", lexer_.span_from(start));
  }

  bool plain = identifier_start ? is_name_start(value) : is_name(value);
  if (plain) {
    append_utf8(out, value);
  } else if (value <= 0x1F || value == 0x7F || (identifier_start && is_ascii_digit(value))) {
    out += '\\';
    append_lower_hex(out, value);
    out += ' ';
  } else {
    out += '\\';
    append_utf8(out, value);
  }
  return ok_status();
}

Result<uint32_t> ParserBase::escape_char() {
  TOVIN_TRY(expect_char('\\'));
  uint32_t first = lexer_.peek();
  if (first == '\n') return error_here("Expected escape sequence.");
  if (first == kEndOfInput) return kReplacementCharacter;
  if (!is_hex_digit(first)) return lexer_.next();

  uint32_t value = 0;
  for (int i = 0; i < 6 && is_hex_digit(lexer_.peek()); ++i) value = (value << 4) | hex_char_value(lexer_.next());
  if (is_css_whitespace(lexer_.peek())) lexer_.next();
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value >= 0x10FFFF) return kReplacementCharacter;
  return value;
}

Result<bool> ParserBase::scan_ident_char(uint32_t ch, bool case_sensitive) {
  uint32_t c = lexer_.peek();
  if (c == kEndOfInput) return false;
  if (chars_match(case_sensitive, c, ch)) {
    lexer_.next();
    return true;
  }
  if (c == '\\') {
    uint32_t start = lexer_.cursor();
    uint32_t escaped = TOVIN_TRY(escape_char());
    if (chars_match(case_sensitive, escaped, ch)) return true;
    lexer_.set_cursor(start);
  }
  return false;
}

Result<bool> ParserBase::scan_identifier(std::string_view keyword, bool case_sensitive) {
  if (!looking_at_identifier()) return false;
  uint32_t start = lexer_.cursor();
  if (lean_paths_) {
    // Shortcut of the code-point comparison below (scan_ident_char() for each character of
    // the keyword), while lean_paths_ is on: where the source's bytes are plain ASCII up to a
    // mismatch or the keyword's end, they are the characters it compares; at an escape or a
    // non-ASCII character (which may not match as a byte) it gives way to that comparison,
    // having consumed nothing. Compared with it by compiler/tests/parse/lean_paths_test.cpp
    // (keywords: "and", "or", "in", "else", "!default" and the like, with escapes) and the
    // differential test (compiler/tests/differential/).
    const std::string_view text = lexer_.text();
    size_t i = 0;
    for (; i < keyword.size() && start + i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[start + i]);
      if (b == '\\' || b >= 0x80 || static_cast<unsigned char>(keyword[i]) >= 0x80) break;
      if (!chars_match(case_sensitive, b, static_cast<unsigned char>(keyword[i]))) return false;
    }
    if (i == keyword.size()) {
      lexer_.set_cursor(start + static_cast<uint32_t>(i));
      if (!looking_at_identifier_body()) return true;
      lexer_.set_cursor(start);
      return false;
    }
    if (start + i >= text.size()) return false;
  }
  ErrorPtr error;
  bool matched = for_each_code_point(keyword, [&](uint32_t k) {
    Result<bool> r = scan_ident_char(k, case_sensitive);
    if (!r.ok()) {
      error = std::move(r).take_error();
      return false;
    }
    return r.value();
  });
  if (error) return error;
  if (matched && !looking_at_identifier_body()) return true;
  lexer_.set_cursor(start);
  return false;
}

Status ParserBase::expect_identifier(std::string_view keyword) {
  uint32_t start = lexer_.cursor();
  if (lean_paths_) {
    // Shortcut of the code-point comparison below, as in scan_identifier(): the keyword as
    // plain ASCII bytes that end there is what it accepts; for anything else (a mismatch, an
    // escape, a non-ASCII byte) it reads and reports, from the same cursor. Same tests.
    const std::string_view text = lexer_.text();
    size_t i = 0;
    for (; i < keyword.size() && start + i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[start + i]);
      const auto k = static_cast<unsigned char>(keyword[i]);
      if (b >= 0x80 || k >= 0x80 || !chars_match(false, b, k)) break;
    }
    if (i == keyword.size()) {
      lexer_.set_cursor(start + static_cast<uint32_t>(i));
      if (!looking_at_identifier_body()) return ok_status();
      lexer_.set_cursor(start);
    }
  }
  ErrorPtr error;
  bool matched = for_each_code_point(keyword, [&](uint32_t k) {
    Result<bool> r = scan_ident_char(k, false);
    if (!r.ok()) {
      error = std::move(r).take_error();
      return false;
    }
    return r.value();
  });
  if (error) return error;
  if (matched && !looking_at_identifier_body()) return ok_status();
  std::string message = "Expected \"";
  message += keyword;
  message += "\".";
  return SassError::from_message(std::move(message), lexer_.span_from(start));
}

bool ParserBase::next_matches(std::string_view literal) const {
  uint32_t i = 0;
  return for_each_code_point(literal, [&](uint32_t cp) { return lexer_.peek_n(i++) == cp; });
}

bool ParserBase::looking_at_interpolated_identifier() const {
  uint32_t c = lexer_.peek();
  if (is_name_start(c) || c == '\\') return true;
  if (c == '#') return lexer_.peek_n(1) == '{';
  if (c != '-') return false;
  uint32_t after = lexer_.peek_n(1);
  if (after == '#') return lexer_.peek_n(2) == '{';
  return is_name_start(after) || after == '\\' || after == '-';
}

bool ParserBase::looking_at_interpolated_identifier_body() const {
  uint32_t c = lexer_.peek();
  if (is_name(c) || c == '\\') return true;
  return c == '#' && lexer_.peek_n(1) == '{';
}

bool ParserBase::looking_at_expression() const {
  uint32_t c = lexer_.peek();
  switch (c) {
    case '"': case '#': case '$': case '&': case '\'': case '(': case '+': case '-': case '/':
    case '[': case '\\':
      return true;
    case '!': {
      uint32_t after = lexer_.peek_n(1);
      return after == kEndOfInput || is_css_whitespace(after) || after == 'i' || after == 'I';
    }
    case '.':
      return lexer_.peek_n(1) != '.';
    case kEndOfInput:
      return false;
    default:
      return is_name_start(c) || is_ascii_digit(c);
  }
}

Result<uint32_t> ParserBase::expect_hex_digit() {
  uint32_t c = lexer_.peek();
  if (!is_hex_digit(c)) return error_here("Expected hex digit.");
  lexer_.next();
  return hex_char_value(c);
}

Result<std::string> ParserBase::parse_plain_string() {
  const uint32_t quote = lexer_.next();
  if (quote != '"' && quote != '\'') return error_here("Expected string.");
  std::string text;
  TextSink out{text};
  TOVIN_TRY(quoted_string_run(quote, false, out));
  return text;
}

Status ParserBase::scan_quoted_string(std::string& out) {
  const uint32_t start = lexer_.cursor();
  const uint32_t quote = lexer_.next();
  SkipSink skip;
  TOVIN_TRY(quoted_string_run(quote, false, skip));
  lexer_.append_raw_text(out, start);
  return ok_status();
}

Result<bool> ParserBase::scan_plain_url(std::string& out, bool comments_in_body) {
  const uint32_t start = lexer_.cursor();
  if (TOVIN_TRY(scan_identifier("url")) && scan_char('(')) {
    TOVIN_TRY(whitespace());
    std::string url = "url(";
    TextSink body{url};
    if (TOVIN_TRY(url_body_run(comments_in_body, false, body)) == RunEnd::Closed) {
      out += url;
      return true;
    }
  }
  lexer_.set_cursor(start);
  return false;
}

Status ParserBase::plain_declaration_value(std::string& buffer, bool comments_in_urls) {
  // The closing brackets still expected, innermost last. Kept here rather than on the call
  // stack, so deeply nested brackets cost memory, not stack.
  std::vector<uint32_t> brackets;
  bool wrote_newline = false;
  while (true) {
    uint32_t c = lexer_.peek();
    switch (c) {
      case ' ':
      case '\t':
        // Runs of blanks collapse to their last character, except after a newline.
        lexer_.next();
        if (wrote_newline || !is_css_whitespace(lexer_.peek())) append_utf8(buffer, c);
        continue;
      case '\n':
        lexer_.next();
        if (!wrote_newline) buffer += '\n';
        wrote_newline = true;
        continue;
      case '"':
      case '\'':
        TOVIN_TRY(scan_quoted_string(buffer));
        break;
      case '#':
        // Interpolation has been evaluated away: "#{" here reads as an identifier that cannot
        // start.
        if (lexer_.peek_n(1) == '{') return error_here("Expected identifier.");
        lexer_.next();
        buffer += '#';
        break;
      case '(':
      case '[':
      case '{':
        lexer_.next();
        buffer += static_cast<char>(c);
        brackets.push_back(c == '(' ? ')' : c == '[' ? ']' : '}');
        break;
      case ')':
      case ']':
      case '}': {
        if (brackets.empty()) return ok_status();
        uint32_t expected = brackets.back();
        brackets.pop_back();
        buffer += static_cast<char>(c);
        TOVIN_TRY(expect_char(expected));
        break;
      }
      case '/':
        if (lexer_.peek_n(1) == '*') {
          buffer += TOVIN_TRY(loud_comment_text());
        } else {
          lexer_.next();
          buffer += '/';
        }
        break;
      case ';':
        if (brackets.empty()) return ok_status();
        lexer_.next();
        buffer += ';';
        break;
      case 'u':
      case 'U':
        if (!TOVIN_TRY(scan_plain_url(buffer, comments_in_urls))) {
          lexer_.next();
          append_utf8(buffer, c);
        }
        break;
      case '\\':
        TOVIN_TRY(parse_escape_into(buffer, true));
        break;
      case kEndOfInput:
        if (brackets.empty()) return ok_status();
        return expect_char(brackets.back());
      default:
        if (looking_at_identifier()) {
          buffer += TOVIN_TRY(parse_identifier());
        } else {
          lexer_.next();
          append_utf8(buffer, c);
        }
        break;
    }
    wrote_newline = false;
  }
}

ErrorPtr ParserBase::error_here(std::string_view message) const {
  return SassError::from_text(message, lexer_.current_span());
}

ErrorPtr ParserBase::unterminated_string(uint32_t quote) const {
  std::string message = "Expected ";
  append_utf8(message, quote);
  message += '.';
  return SassError::from_message(std::move(message), lexer_.current_span());
}

}  // namespace tovin
