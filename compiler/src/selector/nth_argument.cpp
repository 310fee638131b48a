// The An+B argument of the nth pseudos.
#include "selector/selector_parser.h"
#include "utils/chars.h"

namespace tovin {
namespace {

void append_digits(Lexer& lexer, std::string& out) {
  while (is_ascii_digit(lexer.peek())) out += static_cast<char>(lexer.next());
}

}  // namespace

// Returns the argument without its whitespace: "2n + 1" collects "2", "n", "+", "1" and gives
// "2n+1".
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
  // No whitespace is skipped after this sign, so "+ n" fails below, while "+n" and "-3" pass.
  if (c == '+' || c == '-') {
    text += static_cast<char>(lexer_.next());
  }
  if (lexer_.at_end()) return error_at_span("expected more input.");

  if (!is_ascii_digit(lexer_.peek())) {
    if (!TOVIN_TRY(scan_ident_char('n', false))) return error_here("Expected \"n\".");
  } else {
    append_digits(lexer_, text);
    // Skipped before looking for the n, so "2 n" reads as "2n"; a plain "2" returns with the
    // whitespace after it consumed.
    TOVIN_TRY(whitespace());
    if (!TOVIN_TRY(scan_ident_char('n', false))) return text;
  }

  text += 'n';
  TOVIN_TRY(whitespace());
  c = lexer_.peek();
  if (c != '+' && c != '-') return text;
  text += static_cast<char>(lexer_.next());
  TOVIN_TRY(whitespace());
  // Once a sign is taken, digits must follow: "n+" is an error, not "n".
  if (!is_ascii_digit(lexer_.peek())) return error_at_span("Expected a number.");
  append_digits(lexer_, text);
  return text;
}

}  // namespace tovin
