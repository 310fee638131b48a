#pragma once
// The character-level readers that every parser shares (ParserBase).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "source/input_syntax.h"
#include "error/result.h"
#include "lexer/byte_runs.h"
#include "lexer/lexer.h"
#include "utils/chars.h"
#include "utils/shortcuts.h"
#include "utils/utf8.h"

namespace tovin {

// The character-level operations shared by the statement, expression, query and selector
// parsers, over a Lexer that the parser owns. Only whitespace and comments depend on the
// syntax:
//   SCSS      whitespace is tab, newline, space; "//" and "/* */" comments.
//   plain CSS as SCSS, but "//" is an error.
//   indented  whitespace is tab and space (a newline ends a statement); a "/* */" comment
//             must close on its line.
// The query and selector parsers use the SCSS rules.
//
// Every operation that can fail returns its error as a value; the cursor is left where the
// failure happened.
class ParserBase {
 public:
  ParserBase(Lexer lexer, InputSyntax syntax) : lexer_(std::move(lexer)), syntax_(syntax) {}

  Lexer& lexer() { return lexer_; }
  const Lexer& lexer() const { return lexer_; }
  // Puts another lexer in place for a sub-parse and returns the one it replaces, to be put
  // back the same way afterwards.
  Lexer exchange_lexer(Lexer other) { return std::exchange(lexer_, std::move(other)); }

  InputSyntax syntax() const { return syntax_; }
  bool is_plain_css() const { return syntax_ == InputSyntax::Css; }
  bool is_indented() const { return syntax_ == InputSyntax::Indented; }

  // Single characters.
  bool scan_char(uint32_t ch) {
    if (!lexer_.next_is(ch)) return false;
    lexer_.next();
    return true;
  }
  // 'expected "x".' at the current character.
  Status expect_char(uint32_t ch) {
    if (scan_char(ch)) return ok_status();
    return expected_char_error(ch);
  }

  // Whitespace and comments, by syntax.
  void whitespace_without_comments() { lexer_.skip_whitespace(syntax_ != InputSyntax::Indented); }
  // Past the character at the cursor, an ASCII byte that is no line break (a "," or "("), and
  // the whitespace after it: next() and whitespace_without_comments() in one move.
  void skip_char_and_whitespace() {
    const std::string_view text = lexer_.text();
    const uint8_t classes = syntax_ != InputSyntax::Indented ? byte_runs::kAnyWhitespace : byte_runs::kBlank;
    lexer_.set_cursor(byte_runs::whitespace_end(reinterpret_cast<const unsigned char*>(text.data()), lexer_.cursor() + 1,
                                                static_cast<uint32_t>(text.size()), classes));
  }
  // Skips one comment at the cursor, if one starts there; reports whether it did.
  Result<bool> scan_comment();
  // Skips the "/* ... */" comment at the cursor (which is at its "/").
  Status skip_loud_comment();
  // Skips whitespace and comments.
  Status whitespace() {
    // Mostly no comment follows.
    whitespace_without_comments();
    if (lexer_.peek() != '/') return ok_status();
    return whitespace_and_comments();
  }
  // Skips the "/* ... */" comment at the cursor and returns its text, delimiters included.
  Result<std::string> loud_comment_text();

  // Identifiers, escapes applied. normalize turns "_" into "-"; unit stops before a "-"
  // that is followed by ".", a digit or the end (so the unit of 1px-2 is px).
  Result<std::string> parse_identifier(bool normalize = false, bool unit = false);
  // Appends name characters and escapes to buffer.
  Status identifier_body(std::string& buffer, bool normalize = false, bool unit = false);

  // One backslash escape as the text it contributes to an identifier.
  Result<std::string> parse_escape(bool identifier_start);
  Status parse_escape_into(std::string& out, bool identifier_start);
  // One backslash escape as the code point it denotes (U+FFFD for null, surrogates, values
  // above U+10FFFE and a backslash at the end).
  Result<uint32_t> escape_char();

  // Keyword matching. scan_ident_char consumes the next character, or an escape denoting
  // it, when it matches ch.
  Result<bool> scan_ident_char(uint32_t ch, bool case_sensitive);
  // Consumes the keyword when it forms a whole identifier (escapes allowed, ASCII letters
  // folded unless case_sensitive); on a mismatch nothing is consumed.
  Result<bool> scan_identifier(std::string_view keyword, bool case_sensitive = false);
  // As scan_identifier, case-insensitively, but a mismatch is the error 'Expected "kw".'
  // spanning from where the attempt began (the cursor is not restored).
  Status expect_identifier(std::string_view keyword);
  // The next characters spell the literal exactly; nothing is consumed.
  bool next_matches(std::string_view literal) const;

  // Lookahead tests; none consumes anything.
  // Inlined: the statement readers ask it of nearly every statement.
  bool looking_at_identifier() const {
    const uint32_t c = lexer_.peek();
    if (is_name_start(c) || c == '\\') return true;
    if (c != '-') return false;
    const uint32_t after = lexer_.peek_n(1);
    return is_name_start(after) || after == '\\' || after == '-';
  }
  bool looking_at_identifier_body() const {
    uint32_t c = lexer_.peek();
    return is_name(c) || c == '\\';
  }
  bool looking_at_interpolated_identifier() const;
  bool looking_at_interpolated_identifier_body() const;
  bool looking_at_expression() const;

  // Hexadecimal digits (colours).
  Result<uint32_t> expect_hex_digit();
  bool next_is_hex_digit() const { return is_hex_digit(lexer_.peek()); }

  // ---- Quoted strings and url( bodies ------------------------------------------------------
  // The readers below give what they read to an `Out`: add_char(c) takes a character,
  // add_string(s) a run of them, text() the text to append an escape to. An
  // InterpolationBuffer is one; TextSink and SkipSink adapt a std::string and nothing.
  struct TextSink {
    std::string& out;
    void add_char(uint32_t c) { append_utf8(out, c); }
    void add_string(std::string_view run) { out += run; }
    std::string& text() { return out; }
  };
  struct SkipSink {
    void add_char(uint32_t) {}
    void add_string(std::string_view) {}
  };
  // What ended a run of a quoted string or of a url( body.
  enum class RunEnd : uint8_t {
    Closed,         // past the closing quote or ")" (a body's ")" given to out)
    Interpolation,  // at "#{", when the reader was asked to stop there
    NotPlain,       // at what a plain url( body cannot hold
  };

  // Reads a quoted string from after its opening quote, giving out each character of its
  // content with escapes resolved (a backslash before a newline continues the line). Ends past
  // the closing quote, or with `interpolation` at "#{". A newline or the end is
  // "Expected <quote>.".
  template <class Out>
  Result<RunEnd> quoted_string_run(uint32_t quote, bool interpolation, Out& out);
  // A quoted string without interpolation, at its opening quote: its content. Anything but a
  // quote there is "Expected string." after that character.
  Result<std::string> parse_plain_string();
  // The quoted string at the cursor, read as parse_plain_string does, appended as written
  // (quotes and escapes included).
  Status scan_quoted_string(std::string& out);

  // Reads a url( body from after the whitespace that follows "(", giving out "!", "#", "%",
  // "&", "*" to "~" and every non-ASCII character as they are and escapes as text (not at an
  // identifier start). Whitespace (and comments, when `comments`) must be followed by ")".
  // Ends past the ")", with `interpolation` at "#{", or at anything else (NotPlain).
  template <class Out>
  Result<RunEnd> url_body_run(bool comments, bool interpolation, Out& out);
  // At "u" or "U": when "url(" follows as a whole identifier (any case, escapes allowed) and a
  // plain body, appends "url(" + body + ")" with the body's whitespace trimmed; else the cursor
  // goes back and nothing is appended. Whitespace after "(" skips comments; `comments_in_body`
  // says whether whitespace inside the body does.
  Result<bool> scan_plain_url(std::string& out, bool comments_in_body);

  // A declaration value without interpolation, appended to out up to the ")", "]", "}" or ";"
  // that no bracket of its own opened (or the end): runs of blanks collapsed to their last
  // character (a newline and what follows it kept), comments and quoted strings as written,
  // url( bodies trimmed. Brackets nest without recursion, so deep nesting costs no stack.
  Status plain_declaration_value(std::string& out, bool comments_in_urls);

 protected:
  // 'expected "x".' at the current character.
  ErrorPtr expected_char_error(uint32_t ch) const;
  // The message at the current character.
  ErrorPtr error_here(std::string_view message) const;
  // "Expected " and the quote at the cursor: a quoted string cut short by a newline or the end.
  ErrorPtr unterminated_string(uint32_t quote) const;

  Lexer lexer_;
  InputSyntax syntax_;
  // Whether the parser's shortcuts run: its lean paths (which read plain constructs straight
  // from the source bytes beside the full readers) and its caches that only save work. Set
  // from shortcuts_on() when the parser is made, which holds for the whole compile; off, the
  // full readers read everything. ValueParser::set_lean_paths() sets it for the tests that
  // compare the two.
  bool lean_paths_ = shortcuts_on();

 private:
  Status skip_indented_loud_comment();
  // whitespace() from a "/" on.
  Status whitespace_and_comments();
};

template <class Out>
Result<ParserBase::RunEnd> ParserBase::quoted_string_run(uint32_t quote, bool interpolation, Out& out) {
  const std::string_view source = lexer_.text();
  while (true) {
    // The bytes up to one that ends the string, starts an escape, an interpolation or a line
    // break are its characters as they are (the source is well-formed UTF-8): one run.
    const uint32_t run = lexer_.cursor();
    const uint32_t at = byte_runs::string_stop(reinterpret_cast<const unsigned char*>(source.data()), run,
                                               static_cast<uint32_t>(source.size()), static_cast<unsigned char>(quote));
    if (at != run) {
      out.add_string(source.substr(run, at - run));
      lexer_.set_cursor(at);
    }
    const uint32_t c = lexer_.peek();
    if (c == quote) {
      lexer_.next();
      return RunEnd::Closed;
    }
    if (c == '\n' || c == kEndOfInput) return unterminated_string(quote);
    if (c == '\\') {
      if (lexer_.peek_n(1) == '\n') {
        // A line continuation.
        lexer_.next();
        lexer_.next();
      } else {
        out.add_char(TOVIN_TRY(escape_char()));
      }
      continue;
    }
    if (c == '#' && interpolation && lexer_.peek_n(1) == '{') return RunEnd::Interpolation;
    lexer_.next();
    out.add_char(c);
  }
}

template <class Out>
Result<ParserBase::RunEnd> ParserBase::url_body_run(bool comments, bool interpolation, Out& out) {
  while (true) {
    const uint32_t c = lexer_.peek();
    if (c == ')') {
      lexer_.next();
      out.add_char(')');
      return RunEnd::Closed;
    }
    if (c == '\\') {
      TOVIN_TRY(parse_escape_into(out.text(), false));
    } else if (c == '#' && interpolation && lexer_.peek_n(1) == '{') {
      return RunEnd::Interpolation;
    } else if (c == '!' || c == '#' || c == '%' || c == '&' || (c >= '*' && c <= '~') ||
               (c >= 0x80 && c != kEndOfInput)) {
      lexer_.next();
      out.add_char(c);
    } else if (is_whitespace(c)) {
      if (comments) {
        TOVIN_TRY(whitespace());
      } else {
        whitespace_without_comments();
      }
      if (!lexer_.next_is(')')) return RunEnd::NotPlain;
    } else {
      return RunEnd::NotPlain;
    }
  }
}

}  // namespace tovin
