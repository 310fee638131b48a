// The indented syntax's forms of the top level, child blocks, statement ends, the child-block
// test, the @else chain and the two comment statements. A newline ends a statement; a block
// is the run of following lines indented deeper than its header line. Every statement leaves
// the newline that ends it for the block or the top level to commit.
#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstBody> StylesheetParser::parse_indented_top_level() {
  ScratchList<AstStmt> body(scratch_.statements);
  while (!lexer_.at_end()) {
    const uint32_t c = lexer_.peek();
    if (c == '\n') {
      // Blank lines at the start of the document.
      TOVIN_TRY(indented_.commit_indentation(lexer_));
      if (indented_.current_indentation() != 0) {
        return error_here("Indenting at the beginning of the document is illegal.");
      }
      continue;
    }
    if (c == '$') {
      body.push_back(TOVIN_TRY(parse_variable_declaration()));
    } else if (c == '/' && lexer_.peek_n(1) == '*') {
      body.push_back(stmt(TOVIN_TRY(parse_indented_loud_comment())));
    } else if (c == '/' && lexer_.peek_n(1) == '/') {
      body.push_back(TOVIN_TRY(parse_indented_silent_comment()));
    } else if (c == '@' && next_matches("@charset")) {
      // Dropped, as in SCSS; it takes no block.
      TOVIN_TRY(expect_char('@'));
      TOVIN_TRY(expect_identifier("charset"));
      TOVIN_TRY(whitespace());
      TOVIN_TRY(parse_plain_string());
      TOVIN_TRY(whitespace());
      if (TOVIN_TRY(indented_.read_indentation(lexer_)) > 0) return error_here("Nothing may be indented here");
    } else {
      body.push_back(TOVIN_TRY(parse_statement()));
    }
    TOVIN_TRY(indented_.commit_indentation(lexer_));
  }
  return finish_body(body, arena());
}

Result<AstBody> StylesheetParser::parse_indented_children(ChildParser child) {
  const uint32_t parent = indented_.current_indentation();
  uint32_t block = 0;  // the first child's indentation, which every child must keep
  ScratchList<AstStmt> children(scratch_.statements);
  while (true) {
    const uint32_t next = TOVIN_TRY(indented_.read_indentation(lexer_));
    if (next <= parent) break;
    TOVIN_TRY(indented_.commit_indentation(lexer_));
    if (block == 0) {
      block = next;
    } else if (next != block) {
      // "spaces" whatever the document is indented with.
      return error_here("Inconsistent indentation, expected " + std::to_string(block) + " spaces.");
    }

    const uint32_t c = lexer_.peek();
    if (c == '$') {
      children.push_back(TOVIN_TRY(parse_variable_declaration()));
    } else if (c == '/' && lexer_.peek_n(1) == '*') {
      children.push_back(stmt(TOVIN_TRY(parse_indented_loud_comment())));
    } else if (c == '/' && lexer_.peek_n(1) == '/') {
      children.push_back(TOVIN_TRY(parse_indented_silent_comment()));
    } else {
      children.push_back(TOVIN_TRY((this->*child)()));
    }
  }
  indented_.end_block(parent);
  return finish_body(children, arena());
}

Status StylesheetParser::expect_indented_statement_separator() {
  // Blanks and comments after a statement are part of its line, as in SCSS before a ";".
  TOVIN_TRY(whitespace());
  if (!lexer_.at_end() && lexer_.peek() != '\n') return IndentedParser::expect_newline(lexer_);
  if (TOVIN_TRY(indented_.read_indentation(lexer_)) > indented_.current_indentation()) {
    return error_here("Nothing may be indented here");
  }
  return ok_status();
}

Result<bool> StylesheetParser::looking_at_indented_children() {
  if (!lexer_.at_end() && lexer_.peek() != '\n') return false;
  return TOVIN_TRY(indented_.read_indentation(lexer_)) > indented_.current_indentation();
}

Result<bool> StylesheetParser::scan_indented_else() {
  // After a clause's block the @if line's indentation is the current one again; an @else
  // belongs to the chain only on a line of that indentation.
  const uint32_t if_indentation = indented_.current_indentation();
  if (TOVIN_TRY(indented_.read_indentation(lexer_)) != if_indentation) return false;
  const IndentedParser before_state = indented_;
  const uint32_t before = lexer_.cursor();
  TOVIN_TRY(indented_.commit_indentation(lexer_));
  if (scan_char('@') && TOVIN_TRY(scan_identifier("else"))) return true;
  indented_ = before_state;
  lexer_.set_cursor(before);
  return false;
}

namespace {

// The end of the run of bytes at `at` that holds none of `stops` and no line break. Line
// breaks are ASCII, so such a run is the text of its characters as they are.
uint32_t indented_run_end(std::string_view text, uint32_t at, std::string_view stops) {
  for (; at < text.size(); ++at) {
    const char b = text[at];
    if (b == '\n' || b == '\r' || b == '\f' || stops.find(b) != std::string_view::npos) break;
  }
  return at;
}

// Appends the characters up to the newline or the end of input.
void indented_append_rest_of_line(Lexer& lexer, std::string& out) {
  const uint32_t start = lexer.cursor();
  const uint32_t end = indented_run_end(lexer.text(), start, {});
  out.append(lexer.text().substr(start, end - start));
  lexer.set_cursor(end);
}

}  // namespace

Result<AstStmt> StylesheetParser::parse_indented_silent_comment() {
  const uint32_t start = lexer_.cursor();
  const uint32_t indentation = indented_.current_indentation();
  std::string& text = scratch_.text;
  text.clear();
  while (true) {
    // A "//" or "///" line, at the comment's own indentation.
    const std::string_view prefix = lexer_.peek_n(2) == '/' ? "///" : "//";
    for (size_t i = 0; i < prefix.size(); ++i) lexer_.next();
    text += prefix;
    indented_append_rest_of_line(lexer_, text);
    text += '\n';

    // Deeper lines belong to the comment, under the same prefix; indentation beyond the
    // prefix's width is kept as spaces.
    uint32_t next = TOVIN_TRY(indented_.read_indentation(lexer_));
    while (next > indentation) {
      TOVIN_TRY(indented_.commit_indentation(lexer_));
      text += prefix;
      const uint32_t beyond = next - indentation;
      if (beyond > prefix.size()) text.append(beyond - prefix.size(), ' ');
      indented_append_rest_of_line(lexer_, text);
      text += '\n';
      next = TOVIN_TRY(indented_.read_indentation(lexer_));
    }

    // A "//" line directly after, at the same indentation, goes on with the comment.
    if (next < indentation || indented_.blank_lines_before_next() != 0) break;
    const IndentedParser before_state = indented_;
    const uint32_t before = lexer_.cursor();
    TOVIN_TRY(indented_.commit_indentation(lexer_));
    if (next_matches("//")) continue;
    indented_ = before_state;
    lexer_.set_cursor(before);
    break;
  }
  indented_.end_block(indentation);
  return stmt(AstSilentComment{store_text(text), lexer_.span_from(start)});
}

Result<AstLoudComment> StylesheetParser::parse_indented_loud_comment() {
  const uint32_t start = lexer_.cursor();
  const uint32_t indentation = indented_.current_indentation();
  TOVIN_TRY(expect_char('/'));
  TOVIN_TRY(expect_char('*'));
  InterpolationBuffer text = new_buffer();
  text.add_string("/*");

  const uint32_t blanks = lexer_.cursor();
  whitespace_without_comments();
  if (lexer_.peek() == '\n') {
    // The text begins on the next line, whatever its indentation.
    TOVIN_TRY(indented_.commit_indentation(lexer_));
    text.add_char(' ');
  } else {
    lexer_.append_raw_text(text.text(), blanks);
  }

  // The comment's lines: the first, then every deeper one, each behind " * ".
  bool has_expression = false;
  while (true) {
    const uint32_t current = indented_.current_indentation();
    if (current > indentation + 3) text.text().append(current - indentation - 3, ' ');
    while (!lexer_.at_end() && lexer_.peek() != '\n') {
      if (lexer_.peek() == '#' && lexer_.peek_n(1) == '{') {
        text.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
        has_expression = true;
      } else if (lexer_.peek() == '#') {
        text.add_char(lexer_.next());
      } else {
        const uint32_t run = lexer_.cursor();
        const uint32_t end = indented_run_end(lexer_.text(), run, "#");
        text.add_string(lexer_.text().substr(run, end - run));
        lexer_.set_cursor(end);
      }
    }
    const uint32_t next = TOVIN_TRY(indented_.read_indentation(lexer_));
    if (next <= indentation) break;
    for (uint32_t i = indented_.blank_lines_before_next(); i > 0; --i) text.add_string("\n *");
    TOVIN_TRY(indented_.commit_indentation(lexer_));
    text.add_string("\n * ");
  }

  std::string_view trailing = text.trailing_plain_text();
  const size_t last = trailing.find_last_not_of(" \t\n");
  trailing = last == std::string_view::npos ? std::string_view() : trailing.substr(0, last + 1);
  // The closing "*/" may not be the star of the opening "/*": "/*/" is not closed.
  const bool closed = trailing.ends_with("*/") && (has_expression || trailing.size() >= 4);
  if (!closed) text.add_string(" */");

  indented_.end_block(indentation);
  return AstLoudComment{text.finish(), lexer_.span_from(start)};
}

}  // namespace tovin
