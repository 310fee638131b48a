// The arguments of pseudo selectors that are not selectors: An+B, raw declaration values and
// the quoted strings inside them and inside attribute selectors.
#include <vector>

#include "selector/selector_parser.h"
#include "utils/chars.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

bool is_url_body_char(uint32_t c) {
  // The range from '*' to '~' takes in letters, digits and the backslash, which try_url_contents
  // handles before asking here. Quotes, parentheses, '$' and blanks are left out, and the end
  // marker is excluded by name so that it does not pass as non-ASCII text.
  return c == '!' || c == '#' || c == '%' || c == '&' || (c >= '*' && c <= '~') || (c >= 0x80 && c != kEndOfInput);
}

void append_digits(Lexer& lexer, std::string& out) {
  while (is_ascii_digit(lexer.peek())) out += static_cast<char>(lexer.next());
}

}  // namespace

// Returns the text in a compact form, dropping blanks between the parts: "2n + 1" gives "2n+1".
// Blanks after the last part read may be consumed too, so the caller finds the cursor past them.
Result<std::string> SelectorParser::parse_a_n_plus_b() {
  std::string text;
  uint32_t c = lexer_.peek();
  if (c == 'e' || c == 'E') {
    TOVIN_TRY(expect_identifier("even"));
    return std::string("even");
  }
  if (c == 'o' || c == 'O') {
    TOVIN_TRY(expect_identifier("odd"));
    return std::string("odd");
  }
  if (c == '+' || c == '-') {
    text += static_cast<char>(lexer_.next());
  }
  if (lexer_.at_end()) return error_at_span("expected more input.");

  // Without digits the "n" must follow the sign directly, since no blanks are skipped here: "-n"
  // is read, "- n" is an error.
  if (!is_ascii_digit(lexer_.peek())) {
    if (!TOVIN_TRY(scan_ident_char('n', false))) return error_here("Expected \"n\".");
  } else {
    append_digits(lexer_, text);
    TOVIN_TRY(whitespace());
    // Digits alone are a whole argument: "5" returns here.
    if (!TOVIN_TRY(scan_ident_char('n', false))) return text;
  }

  text += 'n';
  TOVIN_TRY(whitespace());
  c = lexer_.peek();
  if (c != '+' && c != '-') return text;
  text += static_cast<char>(lexer_.next());
  TOVIN_TRY(whitespace());
  if (!is_ascii_digit(lexer_.peek())) return error_at_span("Expected a number.");
  append_digits(lexer_, text);
  return text;
}

// Reads up to a closing bracket or ";" that no open bracket covers, or to the end of the text, and
// leaves that character unread for the caller.
Result<std::string> SelectorParser::parse_declaration_value() {
  std::string buffer;
  // The closing brackets still expected, innermost last. Kept here rather than on the call
  // stack, so deeply nested brackets cost memory, not stack.
  std::vector<uint32_t> brackets;
  // Stays true through the blanks after a newline, because those cases use continue and skip the
  // reset at the loop's end.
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
        // Blanks after a newline are kept but further newlines are not: "a", newline, space,
        // newline, "b" gives "a", newline, space, "b".
        if (!wrote_newline) buffer += '\n';
        wrote_newline = true;
        continue;
      case '"':
      case '\'': {
        uint32_t start = lexer_.cursor();
        // The call checks the string and moves the cursor; its decoded text is dropped, as the raw
        // text with quotes and escapes goes into the buffer.
        TOVIN_TRY(parse_plain_string());
        lexer_.append_raw_text(buffer, start);
        break;
      }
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
        if (brackets.empty()) return buffer;
        uint32_t expected = brackets.back();
        brackets.pop_back();
        buffer += static_cast<char>(c);
        // For "(]" this fails, so a buffer that already holds the wrong bracket is not returned.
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
        if (brackets.empty()) return buffer;
        lexer_.next();
        buffer += ';';
        break;
      case 'u':
      case 'U':
        // On false the cursor is back at the "u", so just that letter is taken and the loop goes
        // on from the next one.
        if (!TOVIN_TRY(try_url_contents(buffer))) {
          lexer_.next();
          append_utf8(buffer, c);
        }
        break;
      case '\\':
        TOVIN_TRY(parse_escape_into(buffer, true));
        break;
      case kEndOfInput:
        if (brackets.empty()) return buffer;
        // At the end of the text the missing bracket cannot match, so this returns the error and
        // ends the loop.
        TOVIN_TRY(expect_char(brackets.back()));
        break;
      default:
        // Taking the identifier whole keeps the "url(" inside "curl(" from being read as a URL.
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

// On true the URL is in `out` and the cursor is past its ")". On false the cursor is restored and
// `out` is untouched, because the text is gathered in `url` first.
Result<bool> SelectorParser::try_url_contents(std::string& out) {
  uint32_t start = lexer_.cursor();
  auto give_up = [&]() {
    lexer_.set_cursor(start);
    return false;
  };
  for (uint32_t letter : {'u', 'r', 'l'}) {
    if (!TOVIN_TRY(scan_ident_char(letter, false))) return give_up();
  }
  if (is_name(lexer_.peek()) || !scan_char('(')) return give_up();
  TOVIN_TRY(whitespace());

  std::string url = "url(";
  while (true) {
    uint32_t c = lexer_.peek();
    if (c == ')') {
      lexer_.next();
      url += ')';
      out += url;
      return true;
    }
    if (is_whitespace(c)) {
      whitespace_without_comments();
      // Blanks may stand just before the ")": "url( a.png )" gives "url(a.png)", while "url(a b)"
      // is given up.
      if (!lexer_.next_is(')')) return give_up();
    } else if (c == '\\') {
      TOVIN_TRY(parse_escape_into(url, false));
    } else if (is_url_body_char(c)) {
      lexer_.next();
      append_utf8(url, c);
    } else {
      // A quoted URL or the end of the text lands here. The caller then reads url("a") piece by
      // piece, as letters, a bracket and a string.
      return give_up();
    }
  }
}

// Returns the decoded text without its quotes; the other kind of quote inside is an ordinary
// character.
Result<std::string> SelectorParser::parse_plain_string() {
  uint32_t quote = lexer_.peek();
  if (quote != '"' && quote != '\'') return error_here("Expected string.");
  lexer_.next();
  std::string text;
  while (true) {
    uint32_t c = lexer_.peek();
    if (c == quote) {
      lexer_.next();
      return text;
    }
    if (c == '\n' || c == kEndOfInput) return unterminated_string(quote);
    if (c == '\\') {
      // A backslash before a newline continues the string on the next line, and neither character
      // is kept.
      if (lexer_.peek_n(1) == '\n') {
        lexer_.next();
        lexer_.next();
        continue;
      }
      append_utf8(text, TOVIN_TRY(escape_char()));
      continue;
    }
    lexer_.next();
    append_utf8(text, c);
  }
}

}  // namespace tovin
