// Blocks of children, statement ends, and the raw-text readers shared by the statement
// parsers.
//
// The block loop of parse_children() hands children to the lean readers (shortcuts) beside
// parse_statement(), while lean_paths_allowed() holds (lean_paths_ from shortcuts_on() or the
// tests' set_lean_paths(), and no speculative operand read under way) in SCSS:
// read_plain_class_rules() for plain `.name {` rules, read_lean_children() and
// try_lean_statement() (lean_statements.cpp) for declarations and plain selectors,
// read_lean_interpolated_statement() for names that hold interpolation. Each reads what the
// full readers build or gives up with nothing consumed, and the child goes to parse_statement();
// lean_refused_at_ remembers where they gave up, so that parse_declaration_or_style_rule() does
// not ask them again (it only feeds them). A long block is kept in the stack's storage
// (keep_statements()) instead of copied, while lean_paths_ is on. Compared by
// compiler/tests/parse/lean_paths_test.cpp (DeclarationsMatchTheFullReaders,
// SelectorsMatchTheFullReaders, InterpolatedNamesMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp
// and the differential test (compiler/tests/differential/).
#include <string>
#include <utility>

#include "parse/lean_scan.h"
#include "parse/stylesheet_parser.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

// A block this long that fills the statement stack is kept in the stack's storage: a copy
// would hold the block twice at its end (the stack stays as large until the parse ends), and
// the block that holds most of a file (a mixin around it) ends when the tree is nearly whole.
constexpr size_t kLongBlock = (size_t{8} << 10) / sizeof(AstStmt);

}  // namespace

// Out of the block loop, so that what it calls is inlined here as at the top level. A run of
// such rules (a mixin's body of them, say) is read here to its end: the loop's dispatch and
// this call are paid once for the run, not once for each rule. Nothing the loop tested before
// the call changes while a rule is read.
Result<bool> StylesheetParser::read_plain_class_rules(ScratchList<AstStmt>& children) {
  const std::string_view text = lexer_.text();
  do {
    const uint32_t start = lexer_.cursor();
    const uint32_t end = plain_class_selector_end(text, start);
    if (end == start) {
      // A class name that goes on with an interpolation (`.col-#{$key} {`), which
      // try_lean_statement() refuses as well: to the reader of such names at once.
      if (!interpolation_follows_plain_name(text, start + 1) || !TOVIN_TRY(read_lean_interpolated_statement(children))) {
        return false;
      }
      continue;
    }
    flags_.clear(ParserFlags::kUseAllowed);
    const Interpolation selector = plain_source_text(text.substr(start, end - start));
    lexer_.set_cursor(end);
    lean_refused_at_ = kNoPosition;
    children.push_back(TOVIN_TRY(finish_style_rule(selector, start)));
  } while (lexer_.peek() == '.');
  return true;
}

Result<bool> StylesheetParser::read_lean_interpolated_statement(ScratchList<AstStmt>& children) {
  if (lexer_.cursor() == lean_refused_at_) return false;
  std::optional<AstStmt> lean = TOVIN_TRY(try_lean_interpolated_statement());
  if (!lean) {
    // Where both lean readers gave up: parse_declaration_or_style_rule() does not ask them again.
    lean_refused_at_ = lexer_.cursor();
    return false;
  }
  lean_refused_at_ = kNoPosition;
  children.push_back(*lean);
  return true;
}

Result<AstBody> StylesheetParser::parse_children(ChildParser child, uint32_t* block_end) {
  // Every block nests; hostile input ends in an error, not in a deep stack.
  auto guard = TOVIN_TRY(enter_nesting());
  if (is_indented()) {
    AstBody body = TOVIN_TRY(parse_indented_children(child));
    if (block_end) {
      *block_end = lexer_.cursor();
      whitespace_without_comments();
    }
    return body;
  }

  if (!lexer_.next_is('{')) return expected_char_error('{');
  // The "{" and the whitespace after it in one move.
  lexer_.set_cursor(any_whitespace_end(lexer_.text(), lexer_.cursor() + 1));
  ScratchList<AstStmt> children(scratch_.statements);
  while (true) {
    switch (lexer_.peek()) {
      case '$':
        children.push_back(TOVIN_TRY(parse_variable_declaration()));
        continue;
      case '/':
        if (lexer_.peek_n(1) == '*') {
          children.push_back(stmt(TOVIN_TRY(parse_loud_comment())));
          whitespace_without_comments();
          continue;
        }
        if (lexer_.peek_n(1) == '/') {
          children.push_back(TOVIN_TRY(parse_silent_comment()));
          whitespace_without_comments();
          continue;
        }
        break;
      case ';':
        lexer_.next();
        whitespace_without_comments();
        continue;
      case '.':
        // The common `.name {` where declarations are allowed, as the lean path of
        // parse_statement() reads it.
        if (child == &StylesheetParser::parse_statement && flags_.any(ParserFlags::kDeclarationAllowed) &&
            lean_paths_allowed() && syntax() == InputSyntax::Scss) {
          if (TOVIN_TRY(read_plain_class_rules(children))) continue;
        }
        break;
      case '}':
        if (block_end) {
          // The "}" and the whitespace after it in one move.
          *block_end = lexer_.cursor() + 1;
          lexer_.set_cursor(any_whitespace_end(lexer_.text(), *block_end));
        } else {
          lexer_.next();
        }
        return finish_block(children);
      case kEndOfInput:
        return error_here("expected \"}\".");
      default:
        if (child == &StylesheetParser::parse_statement) {
          const uint32_t c = lexer_.peek();
          // Only a name may start what it reads.
          if ((c < 0x80 && byte_runs::has_class(static_cast<unsigned char>(c), byte_runs::kNameStart)) || c == '-') {
            if (read_lean_children(children)) continue;
          }
          // What parse_statement() reaches where declarations are allowed, without the
          // layers in between.
          if (c != '@' && flags_.any(ParserFlags::kDeclarationAllowed)) {
            if (std::optional<AstStmt> lean = TOVIN_TRY(try_lean_statement())) {
              lean_refused_at_ = kNoPosition;
              children.push_back(*lean);
              continue;
            }
            if (TOVIN_TRY(read_lean_interpolated_statement(children))) continue;
          }
        }
        break;
    }
    Result<AstStmt> statement = (this->*child)();
    lean_refused_at_ = kNoPosition;
    children.push_back(TOVIN_TRY(std::move(statement)));
  }
}

AstBody StylesheetParser::finish_block(ScratchList<AstStmt>& children) {
  // A long block is kept where it was read (see kLongBlock); a short one is not worth the
  // allocation and the regrowth of the stack after it.
  const size_t n = children.size();
  if (lean_paths_ && n >= kLongBlock && children.fills_stack()) return keep_statements(children);
  AstBody body = AstBody::copy(arena(), children.begin(), n);
  children.clear();
  return body;
}

Result<StylesheetParser::ChildrenWithSpan> StylesheetParser::with_children(ChildParser child) {
  const uint32_t start = lexer_.cursor();
  uint32_t end = start;
  AstBody children = TOVIN_TRY(parse_children(child, &end));
  return ChildrenWithSpan{children, block_span_between(start, end)};
}

Status StylesheetParser::expect_statement_separator() {
  if (is_indented()) return expect_indented_statement_separator();
  whitespace_without_comments();
  uint32_t c = lexer_.peek();
  if (c == ';' || c == '}' || c == kEndOfInput) return ok_status();
  return error_here("expected \";\".");
}

Result<bool> StylesheetParser::looking_at_children() {
  if (is_indented()) return looking_at_indented_children();
  return lexer_.next_is('{');
}

bool StylesheetParser::at_end_of_statement() const {
  uint32_t c = lexer_.peek();
  if (is_indented()) return c == '\n' || c == kEndOfInput;
  return c == ';' || c == '{' || c == '}' || c == kEndOfInput;
}

Result<Interpolation> StylesheetParser::almost_any_value(bool omit_comments) {
  InterpolationBuffer buffer = new_buffer();
  TOVIN_TRY(almost_any_value_into(buffer, omit_comments));
  return buffer.finish();
}

Status StylesheetParser::almost_any_value_into(InterpolationBuffer& buffer, bool omit_comments) {
  // Plain text goes straight into the buffer's open text part.
  while (true) {
    uint32_t c = lexer_.peek();
    switch (c) {
      case '!':
      case ';':
      case '{':
      case '}':
      case kEndOfInput:
        return ok_status();
      case '\n':
        if (is_indented()) return ok_status();
        buffer.text() += static_cast<char>(lexer_.next());
        break;
      case '\\': {
        std::string& text = buffer.text();
        text += static_cast<char>(lexer_.next());
        if (lexer_.at_end()) return error_here("expected more input.");
        append_utf8(text, lexer_.next());
        break;
      }
      case '"':
      case '\'': {
        Located<StringExpr> string = TOVIN_TRY(parse_quoted_string());
        string.node.append_as_interpolation(buffer, false);
        break;
      }
      case '#':
        if (lexer_.peek_n(1) == '{') {
          buffer.add_interpolation(TOVIN_TRY(parse_interpolated_identifier()));
        } else {
          buffer.text() += static_cast<char>(lexer_.next());
        }
        break;
      case '/': {
        uint32_t comment_start = lexer_.cursor();
        if (TOVIN_TRY(scan_comment())) {
          if (!omit_comments) lexer_.append_raw_text(buffer.text(), comment_start);
        } else {
          buffer.text() += static_cast<char>(lexer_.next());
        }
        break;
      }
      case 'u':
      case 'U': {
        uint32_t before_url = lexer_.cursor();
        if (TOVIN_TRY(scan_identifier("url"))) {
          std::optional<Interpolation> contents = TOVIN_TRY(try_url_contents());
          if (contents) {
            buffer.add_interpolation(*contents);
            break;
          }
        }
        lexer_.set_cursor(before_url);
        buffer.text() += static_cast<char>(lexer_.next());
        break;
      }
      default:
        if (looking_at_identifier()) {
          std::string identifier = TOVIN_TRY(parse_identifier());
          buffer.text() += identifier;
        } else {
          append_utf8(buffer.text(), lexer_.next());
        }
        break;
    }
  }
}

}  // namespace tovin
