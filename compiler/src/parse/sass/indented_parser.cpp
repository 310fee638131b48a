/*
 * Measures the indentation of the line after the cursor in two steps. read_indentation() looks
 * ahead and leaves the cursor where it was, so that callers can decide whether a block goes on or
 * ends; commit_indentation() then moves to that line and makes its indentation the current one.
 * The first indented line fixes tabs or spaces for the later ones.
 */
#include "parse/sass/indented_parser.h"

#include <string_view>

#include "error/sass_error.h"
#include "lexer/lexer.h"

namespace tovin {

Result<uint32_t> IndentedParser::read_indentation(Lexer& lexer) {
  const uint32_t start = lexer.cursor();
  // Callers often ask again at the same cursor before committing; the kept answer saves a second
  // scan.
  if (has_next_ && next_read_at_ == start) return next_;

  auto keep = [&](uint32_t indentation, uint32_t end, uint32_t blank_lines) {
    has_next_ = true;
    next_read_at_ = start;
    next_ = indentation;
    next_end_ = end;
    next_blank_lines_ = blank_lines;
    lexer.set_cursor(start);
    return indentation;
  };

  if (lexer.at_end()) return keep(0, start, 0);
  if (lexer.peek() != '\n') return SassError::from_text("Expected newline.", lexer.current_span());
  lexer.next();

  // Tabs and spaces are one byte each: the run is counted in the bytes.
  const std::string_view text = lexer.text();
  // For "\n\n  b" the first run is empty and counts as one blank line, and the second gives
  // indentation 2 with the end at "b".
  uint32_t blank_lines = 0;
  uint32_t count;
  bool has_tab;
  bool has_space;
  while (true) {
    const uint32_t run_start = lexer.cursor();
    uint32_t at = run_start;
    has_tab = false;
    has_space = false;
    for (; at < text.size(); ++at) {
      if (text[at] == ' ') {
        has_space = true;
      } else if (text[at] == '\t') {
        has_tab = true;
      } else {
        break;
      }
    }
    count = at - run_start;
    lexer.set_cursor(at);
    // Trailing blanks before the end of input count as indentation 0, so they close the open
    // blocks.
    if (lexer.at_end()) return keep(0, lexer.cursor(), blank_lines);
    if (lexer.peek() != '\n') break;
    // A blank line, or one of only tabs and spaces: the next line decides.
    lexer.next();
    ++blank_lines;
  }

  const char* mismatch = nullptr;
  if (has_tab && has_space) {
    mismatch = "Tabs and spaces may not be mixed.";
  } else if (has_tab && kind_ == Kind::Spaces) {
    mismatch = "Expected spaces, was tabs.";
  } else if (has_space && kind_ == Kind::Tabs) {
    mismatch = "Expected tabs, was spaces.";
  }
  if (mismatch) {
    ErrorPtr error = SassError::from_text(mismatch, lexer.span_from(start));
    lexer.set_cursor(start);
    return error;
  }
  // An unindented line decides nothing. Mixed runs were refused above, so one flag is enough to
  // tell.
  if (count != 0 && kind_ == Kind::Undecided) kind_ = has_space ? Kind::Spaces : Kind::Tabs;
  return keep(count, lexer.cursor(), blank_lines);
}

Result<uint32_t> IndentedParser::commit_indentation(Lexer& lexer) {
  const uint32_t indentation = TOVIN_TRY(read_indentation(lexer));
  current_ = indentation;
  lexer.set_cursor(next_end_);
  has_next_ = false;
  return indentation;
}

// The statement separator calls this only when no newline is next, so there it just picks the
// error.
Status IndentedParser::expect_newline(Lexer& lexer) {
  switch (lexer.peek()) {
    case '\n':
      lexer.next();
      return ok_status();
    case ';':
      return SassError::from_text("semicolons aren't allowed in the indented syntax.", lexer.current_span());
    default:
      return SassError::from_text("expected newline.", lexer.current_span());
  }
}

}  // namespace tovin
