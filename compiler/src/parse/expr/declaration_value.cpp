// Values read as almost raw text: declaration values with interpolation and url() bodies.
//
// Lean paths (shortcuts) of parse_interpolated_declaration_value(), taken only while
// lean_paths_ is on (shortcuts_on(), or the tests' set_lean_paths()): a value of plain text
// and one "#{$name}" that ends it (read_plain_interpolated_value(), beside the whole loop),
// and within the loop, runs of bytes written as they are, of digits and of plain names, and an
// interpolation that ends its identifier, each beside the loop's reading of one character or
// of parse_interpolated_identifier(). Where they find anything else, nothing is consumed and
// the loop reads it. Compared by compiler/tests/parse/lean_paths_test.cpp
// (RawValuesMatchTheFullReaders, TextAroundOneVariableInterpolationMatchesTheFullReader),
// fuzz/lean_parse_fuzz.cpp and the differential test (compiler/tests/differential/).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parse/expr/value_parser.h"
#include "parse/lean_scan.h"
#include "utils/utf8.h"

namespace tovin {

namespace {

// Bytes the reader below writes as they are wherever they stand: each alone (a "single"), or
// as part of a name or a run of digits, "%" and ".". A blank is one as well when no
// whitespace follows it. "u" is left out (it may start "url(").
constexpr bool is_raw_single(unsigned char b) {
  switch (b) {
    case '!': case '$': case '&': case '*': case '+': case ',': case '<': case '=': case '>': case '?': case '@':
    case '^': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

// The end of the run of such bytes at `at`. Where the run stops at a byte that a name may
// read on with (an escape, a non-ASCII character) or at a "u", the end is put back to after
// its last single, so that the reader takes up that name from its start.
uint32_t raw_literal_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  uint32_t safe = at;
  while (at < size) {
    const unsigned char b = p[at];
    if ((byte_runs::has_class(b, byte_runs::kName) && (b | 0x20) != 'u') || b == '%' || b == '.') {
      ++at;
    } else if (is_raw_single(b)) {
      safe = ++at;
    } else if ((b == ' ' || b == '\t') && at + 1 < size && !byte_runs::has_class(p[at + 1], byte_runs::kAnyWhitespace)) {
      safe = ++at;
    } else {
      break;
    }
  }
  if (at < size && (p[at] == '\\' || p[at] >= 0x80 || (p[at] | 0x20) == 'u')) return safe;
  return at;
}

}  // namespace

std::optional<Interpolation> ValueParser::read_plain_interpolated_value(bool allow_semicolon, bool allow_colon) {
  // A blank alone or a run of bytes written as they are, then "#{$name}" that no name goes on
  // after, then what ends the value.
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  const uint32_t start = lexer_.cursor();
  if (start >= size) return std::nullopt;
  // A longer run of blanks shrinks, and blanks before other bytes join them in a copy.
  const uint32_t run_end = text[start] == ' ' || text[start] == '\t' ? start + 1 : raw_literal_end(text, start);
  const uint32_t end = plain_variable_interpolation_end(run_end);
  if (end == run_end || end >= size) return std::nullopt;
  const char after = text[end];
  if (!(after == ')' || after == ']' || after == '}' || (after == ';' && !allow_semicolon) ||
        (after == ':' && !allow_colon))) {
    return std::nullopt;
  }
  const InterpolationPart variable = plain_variable_interpolation_part(run_end, end);
  lexer_.set_cursor(end);
  if (run_end == start) return Interpolation{InterpolationParts::single(variable)};
  const InterpolationPart parts[] = {InterpolationPart::text(arena(), source_text(text.substr(start, run_end - start))),
                                     variable};
  return Interpolation{InterpolationParts::copy(arena(), parts, 2)};
}

Result<Interpolation> ValueParser::parse_interpolated_declaration_value(bool allow_semicolon, bool allow_empty,
                                                                        bool allow_colon) {
  if (lean_paths_) {
    if (std::optional<Interpolation> plain = read_plain_interpolated_value(allow_semicolon, allow_colon)) return *plain;
  }
  InterpolationBuffer buffer = new_buffer();
  std::vector<uint32_t> brackets;  // the closing brackets expected, innermost last
  bool wrote_newline = false;
  bool wrote_any = false;
  const bool indented = is_indented();

  auto add_char = [&](uint32_t c) {
    buffer.add_char(c);
    wrote_any = true;
  };
  auto add_text = [&](std::string_view text) {
    buffer.add_string(text);
    wrote_any = true;
  };
  // The source bytes from start to end, as they are: a view of them where the tree keeps them.
  auto add_source = [&](uint32_t start, uint32_t end) {
    buffer.add_kept_text(source_text(lexer_.text().substr(start, end - start)));
    wrote_any = true;
  };
  auto add_parts = [&](const Interpolation& parts) {
    if (!parts.contents.empty()) wrote_any = true;
    buffer.add_interpolation(parts);
  };

  while (true) {
    const uint32_t c = lexer_.peek();
    if (c == ' ' || c == '\t') {
      const uint32_t after = lexer_.peek_n(1);
      const uint32_t at = lexer_.cursor();
      lexer_.next();
      // A run of blanks shrinks to its last one, except right after a newline.
      if ((indented || !wrote_newline) && is_whitespace(after)) continue;
      add_source(at, at + 1);
      continue;
    }
    if (c == '\n' || c == kEndOfInput) {
      if (indented || c == kEndOfInput) {
        // A newline ends the value in the indented syntax; so does the end of input.
        if (!brackets.empty()) TOVIN_TRY(expect_char(brackets.back()));
        break;
      }
      if (lexer_.peek_previous() != '\n') add_char('\n');
      lexer_.next();
      wrote_newline = true;
      continue;
    }
    wrote_newline = false;
    switch (c) {
      case '"':
      case '\'': {
        Located<StringExpr> s = TOVIN_TRY(parse_quoted_string());
        // A quoted string always writes its quotes.
        s.node.append_as_interpolation(buffer, false);
        wrote_any = true;
        continue;
      }
      case '#':
        if (lexer_.peek_n(1) == '{') {
          if (lean_paths_) {
            // The identifier that the interpolation starts, without a buffer of its own when
            // it ends with the interpolation: its one part as the identifier would hold it.
            Interpolation head = TOVIN_TRY(parse_single_interpolation());
            if (!continues_interpolated_identifier()) {
              if (buffer.empty()) {
                add_parts(head);
              } else {
                buffer.add_part(head.contents[0]);
                wrote_any = true;
              }
              continue;
            }
            add_parts(TOVIN_TRY(finish_interpolated_identifier(head)));
            continue;
          }
          add_parts(TOVIN_TRY(parse_interpolated_identifier()));
        } else {
          lexer_.next();
          add_char('#');
        }
        continue;
      case '(':
      case '[':
      case '{':
        lexer_.next();
        add_char(c);
        brackets.push_back(c == '(' ? ')' : c == '[' ? ']' : '}');
        continue;
      case ')':
      case ']':
      case '}': {
        if (brackets.empty()) break;
        add_char(c);
        uint32_t expected = brackets.back();
        brackets.pop_back();
        TOVIN_TRY(expect_char(expected));
        continue;
      }
      case '/':
        if (lexer_.peek_n(1) == '*') {
          add_text(TOVIN_TRY(loud_comment_text()));
        } else {
          lexer_.next();
          add_char('/');
        }
        continue;
      case ':':
        if (!allow_colon && brackets.empty()) break;
        lexer_.next();
        add_char(':');
        continue;
      case ';':
        if (!allow_semicolon && brackets.empty()) break;
        lexer_.next();
        add_char(';');
        continue;
      case 'u':
      case 'U': {
        const uint32_t before = lexer_.cursor();
        if (TOVIN_TRY(scan_identifier("url", false))) {
          std::optional<Interpolation> contents = TOVIN_TRY(try_url_contents());
          if (contents) {
            add_parts(*contents);
            continue;
          }
          lexer_.set_cursor(before);
        }
        lexer_.next();
        add_char(c);
        continue;
      }
      case '\\': {
        std::string escape;
        TOVIN_TRY(parse_escape_into(escape, true));
        add_text(escape);
        continue;
      }
      default:
        if (lean_paths_) {
          // A run of bytes written as they are: taken at once.
          const uint32_t start = lexer_.cursor();
          const uint32_t end = raw_literal_end(lexer_.text(), start);
          if (end != start) {
            add_source(start, end);
            lexer_.set_cursor(end);
            continue;
          }
        }
        if (lean_paths_ && (is_ascii_digit(c) || c == '%' || c == '.')) {
          // Each of these is written as it is: the run at once.
          const std::string_view text = lexer_.text();
          uint32_t end = lexer_.cursor();
          while (end < text.size() && (is_ascii_digit(text[end]) || text[end] == '%' || text[end] == '.')) ++end;
          add_source(lexer_.cursor(), end);
          lexer_.set_cursor(end);
        } else if (looking_at_identifier()) {
          // A plain name is its bytes.
          const uint32_t start = lexer_.cursor();
          const uint32_t end = lean_paths_ ? plain_name_end(lexer_.text(), start) : start;
          if (end != start) {
            add_source(start, end);
            lexer_.set_cursor(end);
          } else {
            add_text(TOVIN_TRY(parse_identifier(false, false)));
          }
        } else {
          lexer_.next();
          add_char(c);
        }
        continue;
    }
    break;  // a character that ends the value
  }

  if (!allow_empty && !wrote_any) return error_here("Expected token.");
  return buffer.finish();
}

Result<std::optional<Interpolation>> ValueParser::try_url_contents() {
  const uint32_t start = lexer_.cursor();
  if (!scan_char('(')) return std::optional<Interpolation>();
  whitespace_without_comments();

  InterpolationBuffer text = new_buffer();
  text.add_string("url(");
  while (true) {
    const RunEnd end = TOVIN_TRY(url_body_run(/*comments=*/false, /*interpolation=*/true, text));
    if (end == RunEnd::Closed) return std::optional<Interpolation>(text.finish());
    if (end == RunEnd::NotPlain) break;
    text.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
  }
  lexer_.set_cursor(start);
  return std::optional<Interpolation>();
}

}  // namespace tovin
